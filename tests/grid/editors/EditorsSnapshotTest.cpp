// A form with every editor of this folder, written as a PNG for a person to look at, with
// a few pixels checked: the arrow glyphs, the flat underline and the unit text.
#include "grid/editors/RUZCombo.h"
#include "grid/editors/RuzEdit.h"
#include "grid/editors/RuzSpin.h"
#include "grid/editors/VivIdov.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Themes.h"
#include "platform/rtl/DateTime.h"
#include "tests/grid/editors/SpinFixture.h"
#include "tests/support/Snapshots.h"

namespace {

// Paints a headless form full of editors, saves it as a PNG and probes single pixels, while two
// theme tests count drawing calls instead of pixels. The form and the first spin edit come from
// the fixture, and each test sets properties on them or adds editors parented to the form. The
// theme tests put a repaint between installing and removing a recording theme, then search its log
// for draws of the class list "spin".
struct EditorsForm : SpinFixture<TVivIdovEdit> {};

// Each of the three colour bytes must be below 0x40, so their order does not matter. Navy,
// 0x000080, does not count as dark because one byte is 0x80.
bool IsDark(std::uint32_t Pixel) { return (Pixel & 0xFF) < 0x40 && ((Pixel >> 8) & 0xFF) < 0x40 && ((Pixel >> 16) & 0xFF) < 0x40; }

TEST_F(EditorsForm, ShowsTheSpinEditsTheButtonEditsAndTheFlatCombo) {
    form->SetBounds(0, 0, 420, 260);
    form->SetColor(clBtnFace);
    spin->SetSpinType(sptFloat);
    spin->SetFloatValue(12.5);
    spin->SetLabelCaption("Уставка, %");
    spin->SetLabelPosition(lpTopLeft);
    spin->SetBounds(20, 40, 120, 24);

    auto* time = new TVivIdovEdit(form);
    time->SetParent(form);
    time->SetBounds(160, 40, 100, 24);
    time->SetSpinType(sptTime);
    time->SetTimeValue(EncodeTime(7, 5, 9, 0));
    time->SetFlat(true);
    time->SetFlatLineColor(clNavy);
    time->SetLabelCaption("Время");
    time->SetLabelPosition(lpLeftCenter);
    // The spin edit beside it ends at 20 + 120 = 140, so a left edge of 220 leaves 80 pixels for
    // the label on the left, where 160 would leave 20.
    time->SetLeft(220);

    auto* grid = new TRuzSpinEdit(form);
    grid->SetParent(form);
    grid->SetBounds(20, 90, 120, 24);
    grid->SetSpinType(sptDate);
    grid->SetDateValue(EncodeDate(2024, 2, 29));

    auto* horizontal = new TRuzSpinEdit(form);
    horizontal->SetParent(form);
    horizontal->SetBounds(160, 90, 120, 24);
    horizontal->SetDirection(spHorizontal);
    horizontal->SetValue(42);

    auto* dots = new TRuzEditBtn(form);
    dots->SetParent(form);
    dots->SetBounds(20, 140, 120, 24);
    dots->SetButtonCaption("...");
    dots->SetText("Файл.txt");

    auto* units = new TRuzUnitEditBtn(form);
    units->SetParent(form);
    units->SetBounds(160, 140, 120, 24);
    units->Units()->Add("кг");
    units->SetUnitID("кг");
    units->SetText("12");

    auto* combo = new TRUZComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(20, 190, 140, 24);
    combo->Items()->Add("Чтение");
    combo->Items()->Add("Запись");
    combo->SetItemIndex(0);

    auto* etched = new TRUZComboBox(form);
    etched->SetParent(form);
    etched->SetBounds(180, 190, 140, 24);
    etched->SetEtched(true);
    etched->SetEnabled(false);
    app.RunUntilIdle();

    ASSERT_TRUE(app.SaveToPNG(form, SnapshotPath("editors.png")));

    // The up arrow's triangle is dark at its middle.
    auto* up = spin->Button()->UpButton();
    // BoundsRect is relative to the button's parent, so the centre goes through the screen to the
    // form, whose handle the pixels are read from.
    const TPoint mid = form->ScreenToClient(up->Parent()->ClientToScreen(Centre(up->BoundsRect())));
    bool arrow = false;
    for (int dy = -2; dy <= 2; ++dy) arrow = arrow || IsDark(app.Pixel(form->Handle(), mid.X, mid.Y + dy));
    EXPECT_TRUE(arrow);
    // The flat time edit's underline in its line colour at its bottom row.
    EXPECT_EQ(app.Pixel(time->Handle(), 10, time->Height() - 1) & 0xFFFFFF, 0x000080u);  // navy as 0xRRGGBB
    // The unit text is drawn left of the button.
    bool unitInk = false;
    // The strip is 20 columns wide and stops 3 short of the button. With a client width of 120 and
    // a button of 16, for example, it covers columns 81 to 100.
    const int unitLeft = units->ClientWidth() - units->Button()->Width() - 20 - 3;
    for (int x = unitLeft; x < unitLeft + 20; ++x)
        for (int y = 4; y < units->ClientHeight() - 2; ++y) unitInk = unitInk || IsDark(app.Pixel(units->Handle(), x, y));
    EXPECT_TRUE(unitInk);
}

TEST_F(EditorsForm, ThemedArrowsAskForTheSpinParts) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    auto* grid = new TRuzSpinEdit(form);
    grid->SetParent(form);
    grid->SetBounds(20, 90, 120, 24);
    grid->SetIsWinXP(true);
    app.RunUntilIdle();
    grid->Button()->Repaint();
    // The recorder holds the address of the local log, so it is removed before the log goes out of
    // scope.
    RemoveRecordingTheme();
    int up = 0, down = 0;
    for (const TThemeDraw& d : log) {
        if (d.ClassList != "spin") continue;
        if (d.Part == 1 && d.State == 1) ++up;
        if (d.Part == 2 && d.State == 1) ++down;
    }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
}

TEST_F(EditorsForm, TheStandAloneEditsArrowsAreThemedWhileAThemeIsActive) {
    std::vector<TThemeDraw> log;
    // The log is captured by reference, so each call counts the draws recorded up to that moment.
    auto spinParts = [&] {
        return std::count_if(log.begin(), log.end(), [](const TThemeDraw& d) { return d.ClassList == "spin"; });
    };
    spin->Button()->Repaint();
    EXPECT_EQ(spinParts(), 0);
    InstallRecordingTheme(&log);
    spin->Button()->Repaint();
    RemoveRecordingTheme();
    EXPECT_GT(spinParts(), 0);
}

}  // namespace
