// The classic look side by side with the platform's: the question mark's hook, the
// checkered track of scroll bars, and the hard-edged text of the bitmap-era faces in
// the default quality. Snapshots are written for a person to compare.
#include <gtest/gtest.h>

#include "platform/gfx/Gdi.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ProgressBars.h"
#include "platform/ui/dialogs/MessageBoxForms.h"
#include "platform/ui/dialogs/MessageIcons.h"
#include "platform/win/Painting.h"
#include "platform/win/ScrollBars.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

constexpr std::uint32_t Face = 0xD4D0C8, Light = 0xFFFFFF, Blue = 0x0000FF;

// The pixels of a window's client area on its top-level surface (0x00RRGGBB).
struct TClientPixels {
    TPaintTarget T;
    explicit TClientPixels(HWND Window) { GetPaintTarget(Window, &T); }
    std::uint32_t At(int X, int Y) const { return T.Surface->At(T.Origin.X + X, T.Origin.Y + Y) & 0xFFFFFF; }
};

int Count(const TPixelSurface& s, TRect box, std::uint32_t colour) {
    int n = 0;
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x) n += (s.At(x, y) & 0xFFFFFF) == colour;
    return n;
}

}  // namespace

TEST(ClassicLook, TheQuestionMarksHookRunsOverTheTopAndDownTheRight) {
    TPixelSurface icon(MessageIconSize, MessageIconSize, 0xFFFFFFFFu);
    HDC dc = CreateSurfaceDC(&icon);
    DrawMessageIcon(dc, 0, 0, MB_ICONQUESTION);
    DeleteDC(dc);
    EXPECT_GT(Count(icon, Rect(12, 3, 20, 8), Blue), 6);   // the top of the hook
    EXPECT_GT(Count(icon, Rect(19, 8, 24, 14), Blue), 6);  // its right side
    EXPECT_EQ(Count(icon, Rect(8, 13, 15, 18), Blue), 0);  // nothing lower left, where the stem is not
    EXPECT_GT(Count(icon, Rect(15, 16, 18, 21), Blue), 10);  // the stem under the hook

    HeadlessApp app;
    TMessageBoxRequest box;
    box.Text = "Сохранить изменения в настройках прибора?";
    box.Caption = "Конфигуратор";
    box.Flags = MB_YESNO | MB_ICONQUESTION;
    TForm* form = CreateMessageBoxForm(box);
    form->Show();
    app.RunUntilIdle();
    app.SaveToPNG(form, SnapshotPath("message-box-question.png"));
    // The text in the default font is hard-edged: every pixel of it is the text colour or
    // the form's face.
    auto* text = dynamic_cast<TLabel*>(form->FindComponent("Message"));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->Font()->Name(), "MS Sans Serif");
    TClientPixels p(form->Handle());
    int ink = 0, fringe = 0;
    const TRect r = text->BoundsRect();
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const std::uint32_t c = p.At(x, y);
            ink += c == 0x000000;
            fringe += c != 0x000000 && c != Face;
        }
    EXPECT_GT(ink, 50);
    EXPECT_EQ(fringe, 0);
    delete form;
}

TEST(ClassicLook, ScrollBarTracksAreTheCheckerOfFaceAndHighlight) {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 200);
    auto* bar = new TScrollBar(form);
    bar->SetParent(form);
    bar->SetBounds(10, 10, 200, 17);
    bar->SetParams(0, 0, 100);
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 40, 120, 80);
    for (int i = 0; i < 20; ++i) list->Items()->Add("Канал " + std::to_string(i + 1));
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(150, 40, 10, 10);
    label->SetCaption("Скорость обмена");
    form->Show();
    app.RunUntilIdle();
    app.SaveToPNG(form, SnapshotPath("classic-look.png"));

    // The control's track right of its thumb (at the start) and the list's own bar below
    // its thumb: neighbours alternate between face and highlight.
    TClientPixels barPixels(bar->Handle()), formPixels(form->Handle());
    for (int x = 120; x < 124; ++x) {
        EXPECT_EQ(barPixels.At(x, 8) ^ barPixels.At(x + 1, 8), Face ^ Light) << x;
        EXPECT_EQ(barPixels.At(x, 8) ^ barPixels.At(x, 9), Face ^ Light) << x;
    }
    ASSERT_FALSE(IsRectEmpty(ScrollBarRect(list->Handle(), SB_VERT)));
    TRect track = ScrollBarRect(list->Handle(), SB_VERT);  // window coordinates of the list
    TPoint at{track.Left + 8, track.Bottom - 17 - 6};
    TRect window;
    GetWindowRect(list->Handle(), &window);
    at = {window.Left + at.X, window.Top + at.Y};
    ScreenToClient(form->Handle(), &at);
    const std::uint32_t a = formPixels.At(at.X, at.Y), b = formPixels.At(at.X + 1, at.Y);
    EXPECT_TRUE((a == Face && b == Light) || (a == Light && b == Face)) << std::hex << a << " " << b;

    // The label in the default font: ink in the text colour only, no grey fringe.
    int ink = 0, fringe = 0;
    const TRect r = label->BoundsRect();
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            ink += formPixels.At(x, y) == 0x000000;
            fringe += formPixels.At(x, y) != 0x000000 && formPixels.At(x, y) != Face;
        }
    EXPECT_GT(ink, 30);
    EXPECT_EQ(fringe, 0);
}
