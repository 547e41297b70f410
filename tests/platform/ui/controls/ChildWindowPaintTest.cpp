// Child windows keep their pixels when the windows around them repaint: a parent that
// clips its children draws around them, one that does not draws under them and they
// paint again after it; a window scrolled out of its parent draws nowhere.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Panels.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/Painting.h"
#include "tests/platform/ui/controls/WindowPixels.h"
#include "tests/support/HeadlessApp.h"

namespace {

// A panel whose window paints under its children (no WS_CLIPCHILDREN).
class TUnclippedPanel : public TPanel {
public:
    using TPanel::TPanel;

protected:
    void CreateParams(TCreateParams& Params) override {
        TPanel::CreateParams(Params);
        Params.Style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
    }
};

bool Holds(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

// A panel holding an edit, a list box and a group box with an edit of its own.
struct TPanelForm {
    TForm* Form;
    TPanel* Panel;
    TEdit* Edit;
    TListBox* List;
    TGroupBox* Group;
    TEdit* Inner;

    TPanelForm(HeadlessApp& app, bool clipChildren) {
        Form = app.CreateForm<TForm>();
        Form->SetBounds(100, 100, 400, 300);
        Panel = clipChildren ? new TPanel(Form) : new TUnclippedPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(10, 10, 300, 200);
        Edit = new TEdit(Form);
        Edit->SetParent(Panel);
        Edit->SetBounds(10, 10, 150, 21);
        Edit->SetText("Прибор");
        List = new TListBox(Form);
        List->SetParent(Panel);
        List->SetBounds(10, 40, 150, 80);
        for (const char* s : {"КВР-01", "ЗУВ-03", "Ярен-М"}) List->Items()->Add(s);
        List->SetItemIndex(1);
        Group = new TGroupBox(Form);
        Group->SetParent(Panel);
        Group->SetBounds(170, 10, 120, 60);
        Group->SetCaption("Сеть");
        Inner = new TEdit(Form);
        Inner->SetParent(Group);
        Inner->SetBounds(8, 20, 100, 21);
        Inner->SetText("127.0.0.1");
        Form->Show();
        app.RunUntilIdle();
    }
};

class ChildWindowsSurviveRepaints : public ::testing::TestWithParam<bool> {};

TEST_P(ChildWindowsSurviveRepaints, AnEditAndAListKeepTheirPixelsWhateverAroundThemRepaints) {
    HeadlessApp app;
    TPanelForm f(app, GetParam());
    const std::vector<std::uint32_t> edit = WindowPixels(f.Edit->Handle()), list = WindowPixels(f.List->Handle()),
                                     inner = WindowPixels(f.Inner->Handle());
    ASSERT_TRUE(Holds(edit, 0xFFFFFF));  // the white interior
    ASSERT_TRUE(Holds(edit, 0x404040));  // the sunken edge
    ASSERT_TRUE(Holds(list, 0x0A246A));  // the selected row
    ASSERT_TRUE(Holds(inner, 0xFFFFFF));
    const std::pair<const char*, std::function<void()>> repaints[] = {
        {"the panel", [&] { f.Panel->Invalidate(); }},
        {"the form", [&] { f.Form->Invalidate(); }},
        {"the form and all its children",
         [&] { RedrawWindow(f.Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }},
    };
    for (const auto& [what, repaint] : repaints) {
        SCOPED_TRACE(what);
        repaint();
        app.RunUntilIdle();
        EXPECT_EQ(WindowPixels(f.Edit->Handle()), edit);
        EXPECT_EQ(WindowPixels(f.List->Handle()), list);
        EXPECT_EQ(WindowPixels(f.Inner->Handle()), inner);  // inside a group box that clips it
    }
}

// An edit that counts the paints of its frame.
class TFrameCountingEdit : public TEdit {
public:
    using TEdit::TEdit;
    int FramePaints = 0;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_NCPAINT) ++FramePaints;
        TEdit::WndProc(Message);
    }
};

// Asked to paint again with all its children, a parent that clips them leaves their
// frames as they are: it never drew over them. One that paints under them has them
// drawn again.
TEST(ChildWindows, AClippingParentsRepaintLeavesItsChildrensFramesAlone) {
    for (const bool clip : {true, false}) {
        SCOPED_TRACE(clip ? "clipped" : "unclipped");
        HeadlessApp app;
        auto* form = app.CreateForm<TForm>();
        form->SetBounds(100, 100, 400, 300);
        TPanel* panel = clip ? new TPanel(form) : new TUnclippedPanel(form);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 300, 200);
        auto* edit = new TFrameCountingEdit(form);
        edit->SetParent(panel);
        edit->SetBounds(10, 10, 150, 21);
        edit->SetText("Прибор");
        form->Show();
        app.RunUntilIdle();
        const std::vector<std::uint32_t> before = WindowPixels(edit->Handle());
        ASSERT_TRUE(Holds(before, 0x404040));  // the sunken edge
        edit->FramePaints = 0;
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_EQ(edit->FramePaints, clip ? 0 : 1);
        EXPECT_EQ(WindowPixels(edit->Handle()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(ClipChildren, ChildWindowsSurviveRepaints, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Clipped" : "Unclipped"; });

TEST(ChildWindows, AWindowOutsideItsParentDrawsNothingAndOverlappingSiblingsKeepTheirOrder) {
    HeadlessApp app;
    TPanelForm f(app, true);
    // The list moves over the edit's lower half: above the edit, it keeps its pixels when
    // the edit repaints.
    f.List->SetBounds(10, 20, 150, 80);
    app.RunUntilIdle();
    const std::vector<std::uint32_t> list = WindowPixels(f.List->Handle());
    f.Edit->Invalidate();
    app.RunUntilIdle();
    EXPECT_EQ(WindowPixels(f.List->Handle()), list);

    // An edit moved wholly out of the panel (right of it, over the form) paints into
    // nothing: the form there keeps its own colour.
    f.Edit->SetBounds(305, 10, 60, 21);
    f.Edit->Invalidate();
    app.RunUntilIdle();
    TRect shown;
    GetWindowRect(f.Edit->Handle(), &shown);
    TPoint at = shown.TopLeft();
    ScreenToClient(f.Form->Handle(), &at);
    const TPixelSurface& surface = *WindowSurface(f.Form->Handle());
    int foreign = 0;
    for (int y = at.Y; y < at.Y + shown.Height(); ++y)
        for (int x = at.X; x < at.X + shown.Width(); ++x) foreign += (surface.At(x, y) & 0xFFFFFF) != 0xD4D0C8;
    EXPECT_EQ(foreign, 0);
}

}  // namespace
