// Pictures for a person to look at: a window built as the configurator builds its
// windows (group boxes, simple panels, push buttons with glyphs and a two-line caption,
// small dock buttons), and the push button in all fourteen styles, each normal, under
// the mouse, pressed, disabled and focused.
#include <gtest/gtest.h>

#include <memory>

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
    EXPECT_EQ(clicks, 1);
    app.RunUntilIdle();
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("configurator-controls.png")));
}

TEST_F(ControlsSnapshot, EveryButtonStyleInEveryState) {
    enum Look { Normal, Hot, Pressed, Disabled, Focused, LookCount };
    constexpr int W = 75, H = 25, Cell = 80;
    TForm* form = ShownForm(300, 120);
    auto* other = Place<TZEVButton>(form, 150, 60, 75, 25);
    auto glyph = DiskGlyph(clRed);
    auto sheet = std::make_unique<TBitmap>();
    sheet->SetSize(14 * Cell, LookCount * 30);
    sheet->Canvas()->Brush()->SetColor(clWhite);
    sheet->Canvas()->FillRect({0, 0, sheet->Width(), sheet->Height()});
    for (int s = ubsWin31; s <= ubsWin40Ext; ++s)
        for (int look = Normal; look < LookCount; ++look) {
            auto* b = Place<TZEVButton>(form, 20, 20, W, H);
            b->SetButtonStyle(static_cast<TZEVUserButtonStyle>(s));
            b->SetCaption("Кнопка");
            b->SetGlyph(glyph.get());
            app.Focus(other);
            app.MouseMove(form->Handle(), {280, 110});
            if (look == Hot) app.MouseMove(b->Handle(), {5, 5});
            if (look == Pressed) SendMessage(b->Handle(), BM_SETSTATE, 1, 0);
            if (look == Disabled) b->SetEnabled(false);
            if (look == Focused) app.Focus(b);
            app.RunUntilIdle();
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const std::uint32_t p = app.Pixel(b->Handle(), x, y);
                    sheet->Canvas()->SetPixels(s * Cell + 2 + x, look * 30 + 2 + y,
                                               static_cast<TColor>(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)));
                }
            delete b;
        }
    SaveSurfaceToPNG(sheet->Surface(), SnapshotPath("button-styles.png"));
}

}  // namespace
