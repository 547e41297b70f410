// A picture for a person to look at: the polling client's button panel across the top
// of a window (eleven buttons with glyphs and two- or three-line captions), speed
// buttons in their states and styles, and labels (bevelled, turned, multi-line, links).
#include <gtest/gtest.h>

#include <memory>

#include "controls/ZEVButtonPanel.h"
#include "controls/ZEVLabel.h"
#include "controls/ZEVSpeedButton.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Menus.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using LabelsAndButtonsSnapshot = ControlsTest;

// Gives the caller a new 20 by 20 bitmap on a fuchsia ground. Only whether Shape is even matters:
// 0 gives a disk, 1 a square, 2 a disk again, so neighbours on the panel differ in shape as well
// as in colour.
std::unique_ptr<TBitmap> PanelGlyph(TColor Colour, int Shape) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(20, 20);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 20, 20});
    c->Brush()->SetColor(Colour);
    c->Pen()->SetColor(clBlack);
    if (Shape % 2 == 0) c->Ellipse(2, 2, 18, 18);
    else c->Rectangle(3, 3, 17, 17);
    return b;
}

TEST_F(LabelsAndButtonsSnapshot, ClientButtonPanelSpeedButtonsAndLabels) {
    TForm* form = ShownForm(1113, 330);
    // ShownForm set the outer size; this makes the inside of the window 1113 wide, whatever the
    // frame takes.
    form->SetClientWidth(1113);
    auto* panel = new TZEVButtonPanel(form);
    panel->SetParent(form);
    panel->SetAlign(alTop);
    panel->SetButtonWidth(100);
    panel->SetButtonHeight(50);
    const char* captions[] = {"Настройки\r\nопроса", "Начать\r\nопрос", "Остановить\r\nопрос",
                              "Получить\r\nархив", "Очистить\r\nмассив", "Сохранить\r\nв архив",
                              "Открыть\r\nфайл\r\nархива", "Печать\r\nграфиков", "Сохранить в\r\nграфический\r\nфайл",
                              "Сохранить в\r\nтекстовый\r\nфайл", "Экспорт\r\nв Excel"};
    const TColor colours[] = {clYellow, clLime, clRed, clAqua, clSilver, clBlue, clOlive, clGray, clTeal, clWhite,
                              clGreen};
    for (int i = 0; i < 11; ++i) {
        // AddButton answers the index of the new item, by which the item itself is then fetched.
        TZEVSpecialButton* item = panel->Buttons()->GetItem(panel->AddButton());
        item->SetCaption(captions[i]);
        auto glyph = PanelGlyph(colours[i], i);
        item->SetGlyph(glyph.get());
        item->Layout()->SetAlignText2Glyph(taRight);
        item->Btn()->SetMultiLine(true);
    }
    panel->Buttons()->GetItem(2)->SetEnabled(false);
    panel->Buttons()->GetItem(4)->SetEnabled(false);
    // One row: eleven buttons of 100 take 1100 of the 1113 pixels, and the height is the 50 given
    // to a button and one more.
    EXPECT_EQ(panel->Height(), 51);

    // Speed buttons: normal, hot, held, disabled, latched, split, explorer style.
    auto glyph = PanelGlyph(clLime, 0);
    TZEVSpeedButton* buttons[7];
    for (int i = 0; i < 7; ++i) {
        // The lefts run from 20 to 380 in steps of 60, so the last button ends at 411, clear of
        // the wide one at 460.
        auto* b = Place<TZEVSpeedButton>(form, 20 + i * 60, 70, 31, 30);
        b->SetGlyph(glyph.get());
        buttons[i] = b;
    }
    app.MouseMove(form->Handle(), Centre(buttons[1]->BoundsRect()));
    buttons[3]->SetEnabled(false);
    buttons[4]->SetGroupIndex(1);
    buttons[4]->SetPressed(true);
    auto* menu = new TPopupMenu(form);
    buttons[5]->SetDropDownMenu(menu);
    buttons[5]->SetDropDownCombo(true);
    buttons[6]->SetButtonStyle(ubsExplorer);
    auto* wide = Place<TZEVSpeedButton>(form, 460, 70, 120, 30);
    wide->SetCaption("Подключить");
    wide->SetGlyph(glyph.get());
    wide->SetButtonStyle(ubsFlat);

    // Labels.
    auto* plain = Place<TZEVLabel>(form, 20, 130, 5, 5);
    plain->SetCaption("Адрес устройства:");
    auto* bevelled = Place<TZEVLabel>(form, 20, 160, 5, 5);
    bevelled->Bevel()->SetStyleOuter(bvLowered);
    bevelled->SetTransparent(false);
    bevelled->SetCaption("Измерений: 1234");
    auto* multi = Place<TZEVLabel>(form, 220, 130, 5, 5);
    multi->SetMultiLine(true);
    // Turned off before the bounds are set, so that the 150 by 60 box given next stays and the
    // caption has a fixed width to wrap in.
    multi->SetAutoSize(false);
    multi->SetBounds(220, 130, 150, 60);
    multi->SetAlignment(agCenter);
    multi->SetCaption("Время последнего измерения по всем устройствам");
    auto* turned = Place<TZEVLabel>(form, 400, 130, 5, 5);
    turned->Font()->SetName("Arial");
    turned->Font()->SetSize(12);
    turned->FontFX()->SetAngle(90);
    turned->SetCaption("Влажность, %");
    auto* link = Place<TZEVSimpleLabel>(form, 460, 130, 5, 5);
    link->SetCaption("info@example.org");
    link->SetJumpMode(jmInternet);
    auto* visited = Place<TZEVSimpleLabel>(form, 460, 155, 5, 5);
    visited->SetCaption("www.example.org");
    visited->SetJumpMode(jmInternet);
    // Follows the link from code and not by a click, so that the picture holds a link already used
    // beside the untouched one above.
    visited->Execute();
    auto* shaded = Place<TZEVSimpleLabel>(form, 460, 180, 5, 5);
    shaded->Font3D()->SetStyle(tdRaised);
    shaded->Font()->SetSize(14);
    shaded->SetCaption("Клиент");
    auto* off = Place<TZEVLabel>(form, 20, 200, 5, 5);
    off->SetCaption("Нет связи");
    off->SetEnabled(false);

    // The press goes to the form's window, as BoundsRect is given in the coordinates of the
    // parent, here the form. Button 2 starts at 140, 70 and is 31 by 30, so its centre is near
    // 155, 85.
    app.MouseDown(form->Handle(), Centre(buttons[2]->BoundsRect()));
    app.MouseMove(form->Handle(), Centre(buttons[2]->BoundsRect()));
    EXPECT_EQ(buttons[2]->State(), zev_button::bsDown);
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("labels-speed-buttons-button-panel.png")));
    // Released only after the picture, which is to show the button held down.
    app.MouseUp(form->Handle(), Centre(buttons[2]->BoundsRect()));
}

}  // namespace
