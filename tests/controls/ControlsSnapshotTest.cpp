// Pictures for a person to look at: a window built as the configurator builds its
// windows (group boxes, simple panels, push buttons with glyphs and a two-line caption,
// small dock buttons), and the push button in all fourteen styles, each normal, under
// the mouse, pressed, disabled and focused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ZEVButton.h"
#include "controls/ZEVDockButton.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVSimplePanel.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/CodecPng.h"
#include "platform/win/Windows.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using ControlsSnapshot = ControlsTest;

// Gives the caller a new 16 by 16 bitmap to keep: a fuchsia square with a black-edged disk of the
// given colour on it. Fuchsia is full red and full blue, so in the second test, which counts
// strong red with little blue, the ground cannot pass for the disk.
std::unique_ptr<TBitmap> DiskGlyph(TColor Colour) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(16, 16);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 16, 16});
    c->Brush()->SetColor(Colour);
    c->Pen()->SetColor(clBlack);
    c->Ellipse(2, 2, 14, 14);
    return b;
}

TEST_F(ControlsSnapshot, AConfiguratorWindow) {
    TForm* form = ShownForm(560, 330);
    auto* bottom = Place<TZEVSimplePanel>(form, 0, 0, 560, 44);
    bottom->SetAlign(alBottom);
    auto* left = Place<TZEVSimplePanel>(form, 0, 0, 8, 100);
    left->SetAlign(alLeft);
    auto* port = Place<TZEVGroupBox>(form, 16, 8, 250, 130);
    port->SetCaption("Связь с прибором");
    port->CaptionFont()->SetName("MS Sans Serif");
    port->CaptionFont()->SetHeight(-11);
    auto* archive = Place<TZEVGroupBox>(form, 280, 8, 260, 130);
    archive->SetCaption("Архив");
    archive->SetEnabled(false);
    auto glyph = DiskGlyph(clLime);
    int clicks = 0;
    auto* read = Place<TZEVButton>(port, 12, 24, 100, 25);
    read->SetCaption("Читать");
    read->SetGlyph(glyph.get());
    // Counts by reference to a local, so the button must not be clicked once the test body has
    // ended.
    read->OnClick = [&](TObject*) { ++clicks; };
    auto* all = Place<TZEVButton>(port, 12, 60, 75, 40);
    all->SetCaption("Весь\r\nархив");
    auto* file = Place<TZEVSimplePanel>(port, 120, 24, 96, 21);
    file->Bevel()->SetMode(bmWindows);
    auto* browse = Place<TZEVDockButton>(port, 218, 24, 22, 22);
    (void)file;
    auto* stop = Place<TZEVButton>(archive, 12, 24, 75, 25);
    stop->SetCaption("Стоп");
    stop->SetEnabled(false);
    auto* ok = Place<TZEVButton>(bottom, 380, 10, 75, 25);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = Place<TZEVButton>(bottom, 465, 10, 75, 25);
    cancel->SetCaption("Отмена");
    cancel->SetModalResult(mrCancel);
    app.Click(read);
    app.Click(browse);
    // Only the read button counts its clicks; the click on the dock button leaves the number at
    // one.
    EXPECT_EQ(clicks, 1);
    app.RunUntilIdle();
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("configurator-controls.png")));
}

TEST_F(ControlsSnapshot, EveryButtonStyleInEveryState) {
    enum Look { Normal, Hot, Pressed, Disabled, Focused, LookCount };
    constexpr int W = 75, H = 25, Cell = 80;
    TForm* form = ShownForm(300, 120);
    // Holds the focus while another look is painted, so the button under test has it only for
    // Focused.
    auto* other = Place<TZEVButton>(form, 150, 60, 75, 25);
    auto glyph = DiskGlyph(clRed);
    struct Face {
        std::vector<std::uint32_t> pixels;
        int red = 0, ink = 0;
    };
    // Indexed by the style's own ordinal, hence the one more than the last style's.
    Face faces[ubsWin40Ext + 1][LookCount];
    auto sheet = std::make_unique<TBitmap>();
    // One column for each style and one row for each look: 14 x 80 by 5 x 30, or 1120 by 150
    // pixels.
    sheet->SetSize(14 * Cell, LookCount * 30);
    sheet->Canvas()->Brush()->SetColor(clWhite);
    sheet->Canvas()->FillRect({0, 0, sheet->Width(), sheet->Height()});
    for (int s = ubsWin31; s <= ubsWin40Ext; ++s)
        for (int look = Normal; look < LookCount; ++look) {
            // A new button for each picture, so no mouse, pressed or disabled state is carried
            // over from the one before; it is deleted before the next takes its place at 20, 20.
            auto* b = Place<TZEVButton>(form, 20, 20, W, H);
            b->SetButtonStyle(static_cast<TZEVUserButtonStyle>(s));
            b->SetCaption("Кнопка");
            b->SetGlyph(glyph.get());
            app.Focus(other);
            // Away from both buttons, which end at x 225 and y 85. Without it the mouse could stay
            // where the last Hot look put it.
            app.MouseMove(form->Handle(), {280, 110});
            if (look == Hot) app.MouseMove(b->Handle(), {5, 5});
            // Presses the face by message, without the mouse, so the look is not mixed with that
            // of a hovering mouse.
            if (look == Pressed) SendMessage(b->Handle(), BM_SETSTATE, 1, 0);
            if (look == Disabled) b->SetEnabled(false);
            if (look == Focused) app.Focus(b);
            app.RunUntilIdle();
            Face& face = faces[s][look];
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const std::uint32_t p = app.Pixel(b->Handle(), x, y) & 0xFFFFFF;
                    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
                    face.pixels.push_back(p);
                    face.red += r > 0xC0 && g < 0x40 && bl < 0x40;
                    // The caption's place, clear of the frame and the glyph.
                    if (x >= 26 && x < W - 4 && y >= 5 && y < H - 5) face.ink += r < 0x60 && g < 0x60 && bl < 0x60;
                    // Pixels come as 0xRRGGBB while RGB puts red in the lowest byte, so they are
                    // taken apart and packed again. Style 2 in look 1 starts at 162, 32.
                    sheet->Canvas()->SetPixels(s * Cell + 2 + x, look * 30 + 2 + y, static_cast<TColor>(RGB(r, g, bl)));
                }
            delete b;
        }
    SaveSurfaceToPNG(sheet->Surface(), SnapshotPath("button-styles.png"));
    // The combo style shows only its arrow. Every other style shows its caption in dark
    // ink and its red glyph when hot or pressed, neither when disabled; pressing changes
    // every face.
    for (int s = ubsWin31; s <= ubsWin40Ext; ++s) {
        SCOPED_TRACE("style " + std::to_string(s));
        const Face* f = faces[s];
        EXPECT_NE(f[Pressed].pixels, f[Normal].pixels);
        EXPECT_EQ(f[Disabled].red, 0);
        if (s == ubsCombo) continue;
        EXPECT_NE(f[Disabled].pixels, f[Normal].pixels);
        for (int look : {Normal, Hot, Pressed, Focused}) EXPECT_GT(f[look].ink, 20) << "look " << look;
        // With 100 dark pixels in the normal face, the disabled one may have 24 at most: a few are
        // allowed, a dark caption is not.
        EXPECT_LT(f[Disabled].ink, f[Normal].ink / 4);
        for (int look : {Hot, Pressed}) EXPECT_GT(f[look].red, 30) << "look " << look;
    }
}

}  // namespace
