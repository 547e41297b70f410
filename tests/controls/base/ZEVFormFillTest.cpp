// The form fill (a picture or an owner-drawn background under a form's controls) and
// the form styler, whose painting the window manager's title bars leave to its
// messages.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "controls/base/ZEVFormFill.h"
#include "controls/base/ZEVFormStyler.h"
#include "controls/base/ZEVImageList.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/win/MessageQueue.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

class FormFill : public ControlLibraryTest {
protected:
    TForm* form = nullptr;
    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(100, 100, 300, 200);
        form->SetColor(clRed);
        form->SetCaption("Form caption");
        form->Show();
        app.RunUntilIdle();
    }
    std::uint32_t At(int X, int Y) {
        form->Invalidate();
        app.RunUntilIdle();
        return app.Pixel(form->Handle(), X, Y) & 0xFFFFFF;
    }
    String Text() {
        char buffer[64] = "untouched";
        const LRESULT n = SendMessage(form->Handle(), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        return String(buffer, static_cast<size_t>(n));
    }
    LRESULT Length() { return SendMessage(form->Handle(), WM_GETTEXTLENGTH, 0, 0); }
};

TEST_F(FormFill, WithoutAValidPictureTheFormErasesItsOwnBackground) {
    auto* back = new TZEVBack(form);
    back->Init();
    EXPECT_EQ(back->PaintMode(), pcControl);
    EXPECT_EQ(At(150, 100), 0xFF0000u);  // the form's own red

    // The owner-draw path: the face colour first (DefaultFill), then the event.
    TRect painted;
    back->OnPaint = [&](TObject*, TCanvas* Canvas, const TRect& Dest) {
        painted = Dest;
        Canvas->Brush()->SetColor(clBlue);
        Canvas->FillRect({0, 0, 20, 20});
    };
    back->SetPaintMode(pcOwnerDraw);
    EXPECT_EQ(At(5, 5), 0x0000FFu);
    EXPECT_EQ(At(150, 100), 0xFF0000u);
    EXPECT_EQ(painted, (TRect{0, 0, form->ClientWidth(), form->ClientHeight()}));

    // A TZEVBack with no picture falls back on that path as well.
    back->SetPaintMode(pcControl);
    back->OnPaint = nullptr;
    EXPECT_EQ(At(5, 5), 0xFF0000u);

    // Disabled, it lets the form paint.
    back->SetPaintMode(pcOwnerDraw);
    back->OnPaint = [](TObject*, TCanvas* Canvas, const TRect& Dest) {
        Canvas->Brush()->SetColor(clLime);
        Canvas->FillRect(Dest);
    };
    EXPECT_EQ(At(150, 100), 0x00FF00u);
    back->SetEnabled(false);
    EXPECT_EQ(At(150, 100), 0xFF0000u);
}

TEST_F(FormFill, APictureOfTheImageListFillsTheClientArea) {
    auto* list = new TZEVImageList(form);
    list->Add();
    auto tile = WhiteBitmap(16, 16, clYellow);
    list->Item(0)->Add(tile.get(), nullptr);
    auto* back = new TZEVBack(form);
    back->Init();
    back->SetImageList(list);
    EXPECT_FALSE(back->IMLEmpty());
    EXPECT_EQ(At(150, 100), 0xFFFF00u);  // tiled over the whole form
    back->SetIndex(0, 3);                // no such picture
    EXPECT_EQ(At(150, 100), 0xFF0000u);
    back->SetIndex(0, 0);
    delete list;  // the fill hears of it and lets the form paint again
    EXPECT_EQ(back->ImageList(), nullptr);
    EXPECT_EQ(At(150, 100), 0xFF0000u);
}

TEST_F(FormFill, TheStylerKeepsTheCaptionAndTheFormReportsOneBlank) {
    auto* styler = new TZEVFormStyler(form);
    EXPECT_TRUE(styler->SystemGradient());  // the platform draws its own captions
    styler->SetOptions({fsAdjustRect, fsUseDefaultFont});
    styler->Init();
    EXPECT_EQ(styler->Caption(), "Form caption");
    EXPECT_EQ(Text(), " ");
    EXPECT_EQ(Length(), 1);
    // A buffer of one byte gets only the terminating zero.
    char one[1] = {'x'};
    EXPECT_EQ(SendMessage(form->Handle(), WM_GETTEXT, 1, reinterpret_cast<LPARAM>(one)), 0);
    EXPECT_EQ(one[0], '\0');
    // The window manager's title bar is left alone: nothing is painted over the client.
    styler->SetOptions({fsAdjustRect, fsUseDefaultFont, fsInactiveGradient});
    EXPECT_EQ(At(2, 2), 0xFF0000u);

    styler->SetEnabled(false);
    EXPECT_EQ(form->Caption(), "Form caption");
    EXPECT_EQ(Text(), "Form caption");
    EXPECT_EQ(Length(), 12);
}

TEST_F(FormFill, WithTheFormsCaptionTheStylerPassesTheTextOn) {
    auto* styler = new TZEVFormStyler(form);
    styler->Init();
    EXPECT_TRUE(styler->Options().contains(fsUseFormCaption));
    EXPECT_EQ(Text(), "Form caption");
    EXPECT_EQ(Length(), 12);
    styler->SetPaintMode(pcNone);
    EXPECT_EQ(Text(), "Form caption");
}

}  // namespace
