// The client's measurement table: a record's row and points, the column widths, the
// filter, the statistics labels, the growing table and the replay of an archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// The fixture brings the chart headers, which go before the control library's.
#include "tests/app/client/ClientDisplayFixture.h"

#include "app/Main.h"
#include "app/WaitMsg.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVTrackBar.h"
#include "controls/base/ZEVDrawEdge.h"
#include "grid/editors/VivIdov.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"
#include "tests/support/Snapshots.h"

namespace {

// Single bits of a sample's status, combined with OR. The tests write a failed device's status
// directly as 0x80.
constexpr Cardinal Heating = 1, SensorError = 4, RHRelay = 16, TRelay = 64;
constexpr Cardinal RHRegulation = ClientRHRegulation, TRegulation = ClientTRegulation;
constexpr Cardinal Blue = ClientBlue, Red = ClientRed;

// Returning a marker for a cell without a comment keeps it apart from a cell whose comment is
// empty.
String CellComment(TRedIzevozUvuv* Grid, Integer Col, Integer Row) {
    String text;
    return Grid->IsComment(Col, Row, text) ? text : String("<none>");
}

// Asks the grid's colour handler directly, without drawing anything. The handler takes the row
// before the column, the reverse of the order used here. The font starts out black, so a handler
// that leaves it alone gives black.
TColor CellFont(TRedIzevozUvuv* Grid, Integer Col, Integer Row) {
    TFont font;
    font.SetColor(clBlack);
    Grid->OnGetCellColor(Grid, Row, Col, {}, nullptr, &font);
    return font.Color();
}

}  // namespace

// Adds one sample for each of two devices at the same time and checks what comes of it in the
// table row, the cell colours, the comments and the chart points. The first device regulates both
// values and the second regulates none, which covers both ways of filling the relay and set point
// cells.
TEST(ClientTable, ARecordFillsItsRowAndTheDevicesPoints) {
    ClientDisplay d;
    d.Apply({{2, Blue, 1, 55.5f, 30.0f, 30.0f, 20.0f, 0, 1}, {3, Red, 1, 60.0f, 40.0f, 25.0f, 15.0f}});
    d.client->ResetClientTable();
    const TDateTime at = ClientDay + 0.5 + 7 * ClientMinute;  // 12:07:00
    // The first device regulates both values; its temperature is above its band.
    d.client->ClientAddMeasurement(0, {38.6f, 35.0f, RHRegulation | TRegulation | TRelay | Heating}, at, "");
    // The second regulates nothing and reports a sensor error.
    d.client->ClientAddMeasurement(1, {41.25f, 21.0f, SensorError}, at, "");

    EXPECT_EQ(d.grid->Cells(0, 1), "09.12.2025 12:07:00");
    // The twelve cells of a device in order: humidity with its regulation, relay, upper and lower
    // set point, the same five for temperature, then heating and sensor error.
    const std::vector<String> first{"38,6", "Вкл.", "Выкл.", "55,5", "30,0", "35,0",
                                    "Вкл.", "Вкл.", "30,0", "20,0", "Вкл.", "Нет"};
    // Without regulation the relay and both set points read "----", although the device has set
    // points. One decimal is shown, so 41.25 becomes "41,3".
    const std::vector<String> second{"41,3", "Выкл.", "----", "----", "----", "21,0",
                                     "Выкл.", "----", "----", "----", "Выкл.", "Да"};
    for (Integer k = 0; k < 12; ++k) {
        EXPECT_EQ(d.Cell(0, k, 1), first[k]) << "k " << k;
        EXPECT_EQ(d.Cell(1, k, 1), second[k]) << "k " << k;
    }
    for (Integer col = 1; col <= 24; ++col) {
        // Column 0 holds the time, so column 13 is the second device's first cell: entry 1, k 0.
        const Integer entry = (col - 1) / 12, k = (col - 1) % 12;
        EXPECT_EQ(CellComment(d.grid, col, 1), d.client->ColumnHints[col - 1]) << col;
        const Cardinal colour = entry == 0 ? Blue : Red;
        const Cardinal expected = entry == 0 && k == 7 ? 0x00C08040 : colour;  // the out-of-band relay darkened
        EXPECT_EQ(Cardinal(d.grid->Colors(col, 1)), expected) << col;
        // The text colour is the complement of the background, so it follows the darkened cell
        // too: 0xFFFFFF - 0xC08040 = 0x3F7FBF.
        EXPECT_EQ(Cardinal(CellFont(d.grid, col, 1)), 0xFFFFFF - expected) << col;
    }
    EXPECT_EQ(d.client->ColumnHints[0], d.client->DeviceNames[0] + ": Значение RH,%");
    EXPECT_EQ(d.client->ColumnHints[23], d.client->DeviceNames[1] + ": Ошибка датчика");

    ASSERT_EQ(d.T(0)->Count(), 1);
    EXPECT_DOUBLE_EQ(d.T(0)->XValues()->Value(0), at);
    // At 35.0 the temperature exceeds its upper set point 30.0, and the chart point takes the same
    // darkened colour as the relay cell.
    EXPECT_EQ(Cardinal(d.T(0)->GetValueColor(0)), 0x00C08040u);
    EXPECT_EQ(Cardinal(d.RH(0)->GetValueColor(0)), Blue) << "38.6 lies inside its band";
    EXPECT_EQ(d.T(0)->XLabel(0), "Режим нагрева: Вкл.\rОшибка датчика: Нет");
    EXPECT_EQ(d.RH(1)->XLabel(0), "Режим нагрева: Выкл.\rОшибка датчика: Да");
    // Two samples of one time share row 1, so the next free row is 2.
    EXPECT_EQ(d.client->NextClientRow, 2);
}

// The texts of the set points and the points' labels are kept from row to row: a
// changed set point, decimal separator, state or word shows in the next row as it is
// made anew.
TEST(ClientTable, KeptTextsFollowWhatTheyAreMadeOf) {
    ClientDisplay d;
    d.Apply({{2, Blue, 1, 55.5f, 30.0f, 30.0f, 20.0f}});
    d.client->ResetClientTable();
    // The slot is changed in place, so the next sample meets new set points without an apply that
    // would rebuild everything.
    TClientPollSlot& slot = *d.client->PollList[0];
    // The word list and the decimal separator are shared by the whole program. Both are changed
    // below and have to be put back for the tests that follow.
    TStringList& offOn = *Main_Form->OffOnList;
    const char separator = DecimalSeparator;
    const String on = offOn.Strings(1);
    // NaN does not equal itself, while 0.0 and -0.0 compare equal. A kept text that is looked up
    // by comparing floats has to cope with both.
    const Single nan = std::numeric_limits<Single>::quiet_NaN();
    struct Step {
        Single rhUpper, tLower;
        char separator;
        Cardinal bits;
        const char* on;
    };
    // The second step repeats the first, so texts kept from the row before can serve again. The
    // later ones change a set point, the separator, a state or the word. In the last step 19.96
    // rounds to "20,0", the same text as the 20.0 at the start.
    const Step steps[] = {
        {55.5f, 20.0f, ',', 0, "Вкл."},
        {55.5f, 20.0f, ',', 0, "Вкл."},
        {56.0f, 20.0f, ',', Heating, "Вкл."},
        {56.0f, 20.0f, '.', Heating, "Вкл."},
        {0.0f, -0.0f, '.', Heating, "Да!"},
        {-0.0f, 0.0f, '.', SensorError, "Да!"},
        {nan, nan, '.', Heating | SensorError, "Вкл."},
        {nan, 19.96f, ',', Heating | SensorError, "Вкл."},
    };
    Integer row = 1;
    for (const Step& step : steps) {
        slot.RHUpper = step.rhUpper;
        slot.TLower = step.tLower;
        DecimalSeparator = step.separator;
        offOn.SetStrings(1, step.on);
        // Regulation stays on throughout, because the set point cells would read "----" without
        // it.
        const Cardinal status = RHRegulation | TRegulation | step.bits;
        d.client->ClientAddMeasurement(0, {40.0f, 20.0f, status}, ClientDay + row * ClientMinute, "");
        // The expected text is formatted afresh in each step with the separator then in force, so
        // a stale kept text cannot match by accident.
        EXPECT_EQ(d.Cell(0, 3, row), FloatToStrF(step.rhUpper, ffFixed, 5, 1)) << "row " << row;
        // The lower humidity set point stays at 30.0 in all steps, so its text changes with the
        // separator alone.
        EXPECT_EQ(d.Cell(0, 4, row), FloatToStrF(30.0f, ffFixed, 5, 1)) << "row " << row;
        EXPECT_EQ(d.Cell(0, 9, row), FloatToStrF(step.tLower, ffFixed, 5, 1)) << "row " << row;
        // Only the heating word is taken from the changed list entry; the sensor error keeps its
        // own "Да" and "Нет".
        const String label = String("Режим нагрева: ") + (step.bits & Heating ? step.on : "Выкл.") +
                             "\rОшибка датчика: " + (step.bits & SensorError ? "Да" : "Нет");
        // Row 1 belongs to point 0, because row 0 is the header.
        EXPECT_EQ(d.T(0)->XLabel(row - 1), label) << "row " << row;
        EXPECT_EQ(d.RH(0)->XLabel(row - 1), label) << "row " << row;
        ++row;
    }
    // The checks above are EXPECTs, which do not leave the test, so a failed one still gets here
    // and the shared values are restored.
    offOn.SetStrings(1, on);
    DecimalSeparator = separator;
}

TEST(ClientTable, AFailedDeviceReadsLinkErrorInEveryCell) {
    ClientDisplay d;
    d.Apply({{2, Blue}});
    d.client->ResetClientTable();
    // The cells show a short text, while the whole message goes into the labels of the chart
    // points.
    d.client->ClientAddMeasurement(0, {0, 0, 0x80}, ClientDay, "Ошибка связи: Modbus over TCP/IP: Таймаут данных");
    for (Integer k = 0; k < 12; ++k) EXPECT_EQ(d.Cell(0, k, 1), "Ошибка связи") << k;
    EXPECT_EQ(d.RH(0)->XLabel(0), "Ошибка связи: Modbus over TCP/IP: Таймаут данных");
}

// One setup and the twelve widths it should give: mode is the block's ClientMode, regulation the
// state of the check box, and shown the visibility of the first device.
struct WidthCase {
    const char* name;
    Byte mode;
    bool regulation;
    Byte shown;
    std::vector<Integer> widths;
};

class ClientColumnWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ClientColumnWidths, FollowTheModeTheRegulationBoxAndVisibility) {
    const WidthCase& c = GetParam();
    ClientDisplay d;
    d.Apply({{2, Blue, c.shown}, {3, Red}}, c.mode);
    d.client->RELREGView_ZEVCheckBox->SetChecked(c.regulation);
    // Called directly, so the result does not depend on what ticking the box sets off.
    d.client->UpdateClientColumnWidths();
    for (Integer k = 0; k < 12; ++k) EXPECT_EQ(d.grid->ColWidths(1 + k), c.widths[k]) << "k " << k;
    // Column 18 is the second device's temperature. It has a width in each of the modes tested, so
    // it shows that hiding the first device leaves its neighbour alone.
    EXPECT_EQ(d.grid->ColWidths(13 + 5), 50) << "the other device keeps its own";
}

// Without regulation the humidity mode keeps columns 0, 5, 10 and 11, and the КВР mode keeps 5 and
// 11. The regulation box brings in the rest, in КВР mode just 6 to 9. A hidden device loses all
// twelve whatever the box says.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientColumnWidths,
    ::testing::Values(WidthCase{"Humidity", 0, false, 1, {50, 0, 0, 0, 0, 50, 0, 0, 0, 0, 50, 50}},
                      WidthCase{"HumidityRegulation", 0, true, 1, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}},
                      WidthCase{"Kvr", 1, false, 1, {0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 50}},
                      WidthCase{"KvrRegulation", 1, true, 1, {0, 0, 0, 0, 0, 50, 50, 50, 50, 50, 0, 50}},
                      WidthCase{"Hidden", 0, true, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// One filter setup with the humidity of each record and the indexes of the records that should
// stay. The bounds are 40 and 50 in all cases.
struct FilterCase {
    const char* name;
    Byte logic;                      // 0 inside, 1 outside
    Byte devsLogic;                  // 1 "И", 0 "ИЛИ"
    Byte secondShown;                // 2: one device only
    std::vector<std::pair<float, float>> humidity;  // per record: first, second device
    std::vector<Integer> kept;       // records left in the table, in order
};

class ClientTableFilter : public ::testing::TestWithParam<FilterCase> {};

// Feeds the records through ClientAddMeasurement with the filter already on and looks at which
// rows remain. A record that fails gives its row back, and the next one is written there.
TEST_P(ClientTableFilter, KeepsTheRecordsThatPass) {
    const FilterCase& c = GetParam();
    ClientDisplay d;
    std::vector<ClientDevice> devices{{2, Blue}};
    if (c.secondShown != 2) devices.push_back({3, Red, c.secondShown});
    d.Apply(devices, 0, [&](TZUVClientSettings& B) {
        B.TableFilterOn = 1;
        B.TableFilterParSel = 1;
        B.TableFilterLogic = c.logic;
        B.TableFilterDevsLogic = c.devsLogic;
        B.TableFilterDownBound = 40;
        B.TableFilterUpBound = 50;
    });
    d.client->ResetClientTable();
    for (std::size_t r = 0; r < c.humidity.size(); ++r) {
        // Both devices get the same time, so their samples make one record; the minute tells the
        // records apart in the table.
        const TDateTime at = ClientDay + r * ClientMinute;
        d.client->ClientAddMeasurement(0, {c.humidity[r].first, 20, 0}, at, "");
        if (devices.size() == 2) d.client->ClientAddMeasurement(1, {c.humidity[r].second, 20, 0}, at, "");
    }
    // Row 0 is the header, so with two records kept the next free row is 3.
    ASSERT_EQ(d.client->NextClientRow, Integer(c.kept.size()) + 1);
    // The time in each row identifies its record: for kept records 0 and 2, rows 1 and 2 have to
    // show minutes 0 and 2.
    for (std::size_t i = 0; i < c.kept.size(); ++i)
        EXPECT_EQ(d.grid->Cells(0, Integer(i) + 1), FormatDateTime("dd.mm.yyyy h:nn:ss", ClientDay + c.kept[i] * ClientMinute));
    for (Integer col = 0; col < d.grid->ColCount(); ++col)
        EXPECT_EQ(d.grid->Cells(col, Integer(c.kept.size()) + 1), "") << "the reused row is empty, column " << col;
}

// The bounds themselves pass in both directions: 40.0 and 50.0 stay whether the filter asks for
// inside or outside. With "И" both devices have to pass, with "ИЛИ" one is enough. In the last
// case the hidden second device's 60 does not matter, but the first device's 60 still drops the
// record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientTableFilter,
    ::testing::Values(FilterCase{"Inside", 0, 1, 2, {{50.0f, 0}, {50.1f, 0}, {40.0f, 0}, {39.9f, 0}}, {0, 2}},
                      FilterCase{"Outside", 0 + 1, 1, 2, {{50.0f, 0}, {45.0f, 0}, {40.0f, 0}}, {0, 2}},
                      FilterCase{"And", 0, 1, 1, {{45, 45}, {45, 60}, {60, 45}, {60, 60}}, {0}},
                      FilterCase{"Or", 0, 0, 1, {{45, 45}, {45, 60}, {60, 45}, {60, 60}}, {0, 1, 2}},
                      FilterCase{"HiddenNotTested", 0, 1, 0, {{45, 60}, {60, 45}}, {0}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// Takes the bounds through the edits and through the block itself. Humidity is held to 0..100,
// temperature to -50..100 and the КВР value to -1000..1000, and a bound outside its range moves to
// the nearest end.
TEST(ClientTableFilterBounds, AreHeldInTheRangeOfTheFilteredValue) {
    ClientDisplay d;
    d.Apply({{2, Blue}, {3, Red}}, 0, [](TZUVClientSettings& B) { B.TableFilterParSel = 1; });
    // A reference to the window's own block, so the values read below are the ones the edits have
    // written.
    TZUVClientSettings& b = d.client->ZUVClientSettings;
    d.client->TableFilterUpBound_VivIdovEdit->SetText("120");
    EXPECT_EQ(b.TableFilterUpBound, 100) << "typed 120 on humidity";
    // The clamped value goes back into the edit as well, so the field and the block agree.
    EXPECT_EQ(d.client->TableFilterUpBound_VivIdovEdit->GetValue(), 100);

    d.client->TableFilterDownBound_VivIdovEdit->SetText("-70");
    EXPECT_EQ(b.TableFilterDownBound, 0);
    b.TableFilterParSel = 0;  // temperature
    b.TableFilterDownBound = -70;
    // The value was put into the block without passing an edit, so here the clamping comes from
    // showing the state, which also sets the limits for the chosen parameter.
    d.client->ShowTableFilterState(b, false);
    EXPECT_EQ(b.TableFilterMin, -50);
    EXPECT_EQ(b.TableFilterMax, 100);
    EXPECT_EQ(b.TableFilterDownBound, -50);

    // Crossing bounds: the one edited last wins.
    d.client->TableFilterDownBound_VivIdovEdit->SetText("90");
    // The lower bound 90 still fitted under the upper bound 100. Setting the upper one to 60
    // crosses it and pulls the lower one down to 60.
    d.client->TableFilterUpBound_VivIdovEdit->SetText("60");
    EXPECT_EQ(b.TableFilterUpBound, 60);
    EXPECT_EQ(b.TableFilterDownBound, 60);

    d.Apply({{2, Blue}}, 1);
    EXPECT_EQ(d.client->ZUVClientSettings.TableFilterMax, 1000);
    EXPECT_EQ(d.client->ZUVClientSettings.TableFilterMin, -1000);
    EXPECT_FALSE(d.client->TableFilterZUVParSel_ZEVRadioGroup->Enabled()) << "КВР instruments have one value";
    EXPECT_FALSE(d.client->TableFilterDevsLogic_ZEVRadioGroup->Enabled()) << "one device";
}

TEST(ClientTableFilterBounds, TypingABoundKeepsTheCaretWhereTheTypingIs) {
    ClientDisplay d;
    d.Apply({{2, Blue}}, 0, [](TZUVClientSettings& B) { B.TableFilterParSel = 1; });
    d.client->Show();
    // The filter is on the second page, which has to be in front before its edit can take the
    // focus.
    dynamic_cast<TPageControl*>(d.client->FindComponent("ZUVClient_PageControl"))->SetActivePageIndex(1);
    d.app.App().ProcessMessages();
    TVivIdovEdit* edit = d.client->TableFilterUpBound_VivIdovEdit;
    d.app.Focus(edit);
    // With the whole text selected, the first key replaces it.
    edit->SelectAll();

    // Each keystroke sets the bound, and the window writes it back ("03" becomes "3").
    d.app.TypeText("0");
    d.app.KeyPress(VK_END);
    // After "0" the keys 3 and 7 give "03", rewritten as "3", and then "37". If the rewriting sent
    // the caret to the start, the 7 would land before the 3 and the result would be 73.
    d.app.TypeText("37");

    EXPECT_EQ(edit->Text(), "37");
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(d.client->ZUVClientSettings.TableFilterUpBound, 37);
}

// Switches the filter on and off by clicks over an archive of two records. The filter affects the
// table rows alone: the archive keeps both records, so switching it off brings the left-out row
// back.
TEST(ClientTableFilterButtons, SwitchTheFilterAndShowTheArchiveAgain) {
    ClientDisplay d;
    d.Apply({{2, Blue}}, 0, [](TZUVClientSettings& B) {
        B.TableFilterParSel = 1;
        B.TableFilterDownBound = 40;
        B.TableFilterUpBound = 50;
    });
    // Opened with the filter off, both records get a row.
    d.Open({{ClientDay, {{45, 20, 0}}}, {ClientDay + ClientMinute, {{55, 20, 0}}}});
    EXPECT_EQ(d.client->NextClientRow, 3);
    EXPECT_FALSE(d.client->TableFilterSwOff_ZEVButton->Enabled());
    d.client->Show();
    dynamic_cast<TPageControl*>(d.client->FindComponent("ZUVClient_PageControl"))->SetActivePageIndex(1);
    // The page has to be laid out and visible before a click can reach its buttons.
    d.app.App().ProcessMessages();

    d.app.Click(d.client->TableFilterSwOn_ZEVButton);
    EXPECT_EQ(d.client->ZUVClientSettings.TableFilterOn, 1);
    EXPECT_EQ(d.client->NextClientRow, 2) << "55 lies outside 40..50";
    EXPECT_FALSE(d.client->TableFilterSwOn_ZEVButton->Enabled());
    EXPECT_FALSE(d.client->TableFilterUpBound_VivIdovEdit->Enabled()) << "the bounds are fixed while filtering";
    EXPECT_EQ(d.RH(0)->Count(), 2) << "the charts keep every point";

    d.app.Click(d.client->TableFilterSwOff_ZEVButton);
    EXPECT_EQ(d.client->NextClientRow, 3);
    EXPECT_TRUE(d.client->TableFilterUpBound_VivIdovEdit->Enabled());
}

// Each bound's label, spin edit and track bar stand in an etched frame of its own on the
// filter: dark over light along its four sides, the filter's face inside.
TEST(ClientTableFilterFrames, EtchedFramesHoldEachBoundsControls) {
    ClientDisplay d;
    d.Apply({{2, Blue}});
    d.ShowTablePage();
    d.app.App().ProcessMessages();
    TZUVClient_Form& f = *d.client;
    const struct {
        TZEVDrawEdge* Frame;
        std::initializer_list<TControl*> Controls;
    } bounds[] = {
        {f.TableFilterDownBound_ZEVDrawEdge,
         {f.TableFilterDownBound_Label, f.TableFilterDownBound_VivIdovEdit, f.TableFilterDownBound_ZEVTrackBar}},
        {f.TableFilterUpBound_ZEVDrawEdge,
         {f.TableFilterUpBound_Label, f.TableFilterUpBound_VivIdovEdit, f.TableFilterUpBound_ZEVTrackBar}}};
    // The pixels are read from the group box's window, since the frame's bounds are given in the
    // coordinates of its parent.
    HWND box = f.TableFilter_ZEVGroupBox->Handle();
    for (const auto& b : bounds) {
        ASSERT_NE(b.Frame, nullptr);
        SCOPED_TRACE(b.Frame->Name());
        EXPECT_EQ(b.Frame->Parent(), f.TableFilter_ZEVGroupBox);
        EXPECT_EQ(b.Frame->Width(), 233);
        EXPECT_EQ(b.Frame->Height(), 55);
        const TRect r = b.Frame->BoundsRect();
        for (TControl* control : b.Controls) {
            const TRect c = control->BoundsRect();
            // The etched edge is two pixels wide, so a control has to stay more than one pixel
            // inside the frame's bounds on each side.
            EXPECT_TRUE(c.Left > r.Left + 1 && c.Top > r.Top + 1 && c.Right < r.Right - 1 && c.Bottom < r.Bottom - 1)
                << control->Name() << " inside the frame's edges";
        }
        // Takes coordinates relative to the frame's corner; the mask drops the top byte and leaves
        // the three colour channels.
        const auto at = [&](int X, int Y) { return d.app.Pixel(box, r.Left + X, r.Top + Y) & 0xFFFFFF; };
        // The frame is 233 by 55, so its pixels run to 232 and 54. The dark lines lie at 0 and at
        // 231 and 53, and the light ones are one pixel further right and down.
        for (auto [x, y] : {std::pair{0, 0}, {116, 0}, {0, 27}, {231, 53}, {116, 53}, {231, 27}})
            EXPECT_EQ(at(x, y), 0x808080u) << x << "," << y;
        for (auto [x, y] : {std::pair{1, 1}, {116, 1}, {1, 27}, {232, 54}, {116, 54}, {232, 27}})
            EXPECT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;
        // A point just within both edge lines shows the plain face colour.
        EXPECT_EQ(at(3, 3), 0xD4D0C8u);
    }
    EXPECT_LE(f.TableFilterDownBound_ZEVDrawEdge->Top() + 55, f.TableFilterUpBound_ZEVDrawEdge->Top())
        << "the frames lie apart";
}

TEST(ClientStatistics, CountTheRecordsAndThePeriodTheyCover) {
    ClientDisplay d;
    d.Apply({{2, Blue}});
    // With no archive at all, both labels read a bare "0".
    d.client->ClientArchive.reset();
    d.client->UpdateClientStatistics();
    EXPECT_EQ(d.client->MeasCount_Label->Caption(), "0");
    EXPECT_EQ(d.client->MeasTime_Label->Caption(), "0");

    // Two records 40 days and 3 hours apart and the pending one of a running poll.
    auto archive = NewClientArchive(3, 1);
    archive->Records[0].Time = ClientDay;
    // Times are counted in days, so 3.0 / 24 is three hours.
    archive->Records[1].Time = ClientDay + 40 + 3.0 / 24;
    d.client->ClientArchive = std::move(archive);
    d.client->ClientPolling = true;
    d.client->UpdateClientStatistics();
    // The count includes the pending record while a poll runs, but the period ends at the record
    // before it.
    EXPECT_EQ(d.client->MeasCount_Label->Caption(), "3");
    EXPECT_EQ(d.client->MeasTime_Label->Caption(), "40 суток  3:00:00");

    // Without a poll every record is a measurement; the period still ends at the one
    // before the last.
    d.client->ClientPolling = false;
    // The last record now has a time of its own, a day after the first 40, and still does not
    // lengthen the period.
    d.client->ClientArchive->Records[2].Time = ClientDay + 41;
    d.client->UpdateClientStatistics();
    EXPECT_EQ(d.client->MeasCount_Label->Caption(), "3");
    EXPECT_EQ(d.client->MeasTime_Label->Caption(), "40 суток  3:00:00");
}

TEST(ClientReplay, FillsTheGrowingTableBehindTheWaitBox) {
    ClientDisplay d;
    d.Apply({{2, Blue}, {3, Red}});
    String waitText;
    ASSERT_NE(WaitMsg_Form, nullptr);
    // The wait box is hidden again by the time Open returns, so its text has to be caught at the
    // moment it is shown.
    WaitMsg_Form->OnShow = [&](TObject*) { waitText = WaitMsg_Form->Msg_Label->Caption(); };
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    // 35 records are more than the 29 rows the table starts with, so it has to grow during the
    // replay. In record 3 the second device failed.
    for (Integer r = 0; r < 35; ++r)
        records.push_back({ClientDay + r * ClientMinute, {{40.0f + r * 0.1f, 20, 0}, {0, 0, r == 3 ? 0x80u : 0u}}});
    d.Open(records);
    // The handler refers to a local variable of this test, so it must not stay on the shared form.
    WaitMsg_Form->OnShow = nullptr;

    EXPECT_EQ(waitText, "Пожалуйста ждите...");
    EXPECT_TRUE(d.client->Enabled());
    EXPECT_FALSE(WaitMsg_Form->Visible());
    EXPECT_EQ(d.client->NextClientRow, 36);
    EXPECT_EQ(d.grid->RowCount(), 36) << "the table grows with the records past its first 29 rows";
    // Row 29 is the last of the original rows and row 30 the first added one; the added rows must
    // have the same height.
    for (Integer row : {1, 29, 30, 35}) EXPECT_EQ(d.grid->RowHeights(row), 50) << row;
    // Record 3 stands in row 4, below the header. The replayed samples carry a status but no
    // message, so cell and label both show the general text.
    EXPECT_EQ(d.Cell(1, 0, 4), "Ошибка связи");
    EXPECT_EQ(d.RH(1)->XLabel(3), "Ошибка связи");
    EXPECT_EQ(d.RH(0)->Count(), 35);
    // The first visible row plus the number of visible rows has to reach past row 35.
    EXPECT_GE(d.grid->TopRow() + d.grid->VisibleRowCount(), 36) << "the last row is in view";

    // Clearing takes the table back to its header and 29 rows and empties the series.
    d.client->ClearClientArchive(false);
    EXPECT_EQ(d.grid->RowCount(), 30);
    EXPECT_EQ(d.grid->Cells(1, 5), "");
    EXPECT_EQ(d.RH(0)->Count(), 0);
    // The rows past the cleared table are gone, not kept to show again as it grows.
    d.grid->SetRowCount(36);
    for (Integer row : {30, 35}) {
        EXPECT_EQ(d.grid->Cells(0, row), "") << row;
        EXPECT_EQ(d.Cell(0, 0, row), "") << row;
        EXPECT_FALSE(d.grid->HasCellProperties(1, row)) << row;
    }
}

TEST(ClientReplay, ClosingTheWindowDuringAReplayKeepsEveryRecordOfTheArchiveAndTable) {
    ClientDisplay d;
    d.Apply({{5, Blue}, {6, Red}});
    d.client->Show();
    // Messages left from showing the window are handled first, so that the close is what the
    // replay finds waiting.
    d.app.RunUntilIdle();
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    for (Integer r = 0; r < 3; ++r) records.push_back({ClientDay + r * ClientMinute, {{40.0f + r, 20, 0}, {50, 21, 0}}});
    // The close comes while the replay lets the pending messages through.
    PostMessage(d.client->Handle(), WM_CLOSE, 0, 0);
    d.Open(records);

    // The close is carried out, the main window is there, and the client is enabled again for the
    // next time it is shown.
    EXPECT_FALSE(d.client->Visible());
    EXPECT_TRUE(d.main->Visible());
    EXPECT_TRUE(d.client->Enabled());
    ASSERT_NE(d.client->ClientArchive, nullptr);
    EXPECT_EQ(d.client->ClientArchive->RecordCount, 3);
    // The record count and the length of the record list are separate values, so both are checked.
    EXPECT_EQ(d.client->ClientArchive->Records.size(), 3u);
    EXPECT_EQ(d.client->NextClientRow, 4);
    // Row 3 is the third record, with humidity 40 + 2.
    EXPECT_EQ(d.Cell(0, 0, 3), "42,0");
    EXPECT_EQ(d.RH(0)->Count(), 3);
    // The table's drawing, held off during the replay, is on again when the window comes back.
    EXPECT_EQ(d.grid->UpdateCount(), 0);
    d.client->Show();
    d.app.RunUntilIdle();
    // Windows turns off a window's drawing by clearing this style bit, so it has to be set again
    // once the update count is back at 0.
    EXPECT_NE(GetWindowLong(d.grid->Handle(), GWL_STYLE) & WS_VISIBLE, 0);
}

// A replay of an archive longer than the blocks it goes in fills the series and the table
// as the records fill them one by one through the row routine: points, labels and
// colours, cells, their colours and hints, and the rows the filter leaves out.
TEST(ClientReplay, ALongArchiveFillsSeriesAndTableAsItsRecordsOneByOne) {
    // Opens 700 records, takes a copy of all that is shown, then feeds the same records through
    // ClientAddMeasurement and compares the two copies. The second pass sets the standard, so a
    // change to the row routine has to be matched in the block-wise replay.
    ClientDisplay d;
    d.Apply({{2, Blue, 1, 55.5f, 45.0f, 30.0f, 20.0f, 0, 1}, {3, Red}, {4, Blue}}, 0, [](TZUVClientSettings& B) {
        B.TableFilterOn = 1;
        B.TableFilterParSel = 1;
        B.TableFilterDevsLogic = 1;
        B.TableFilterDownBound = 40;
        B.TableFilterUpBound = 60;
    });
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    // The values repeat with different periods, so the filter keeps records in an irregular
    // pattern. Record 10 has 40, 40 and 55 and stays; record 11 has 41, 39 and 65 and is left out.
    // Failed links, sensor errors, heating and regulation are spread over them with periods of
    // their own.
    for (Integer r = 0; r < 700; ++r) {
        const Cardinal regulated = r % 3 == 0 ? RHRegulation | TRegulation | (r % 2 ? TRelay : 0u) : 0u;
        records.push_back({ClientDay + r * ClientMinute,
                           {{30.0f + (r % 40), 18.0f + (r % 17), regulated | (r % 5 == 0 ? Heating : 0u)},
                            {50.0f - (r % 30), 22.0f, r % 97 == 5 ? 0x80u : (r % 7 == 0 ? SensorError : 0u)},
                            {35.0f + (r % 4) * 10, 20.0f + (r % 3), 0}}});
    }
    // A plain copy of what the series and table hold, since the second pass overwrites the
    // originals.
    struct Shown {
        std::vector<std::vector<double>> X, Y;
        std::vector<std::vector<Cardinal>> Colours;
        std::vector<std::vector<String>> Labels;
        std::vector<String> Cells;
        Integer Rows = 0;
    };
    auto shown = [&] {
        Shown s;
        // Two series per device, humidity before temperature, so index 0 is the first device's
        // humidity.
        for (Integer e = 0; e < 3; ++e)
            for (TLineSeries* series : {d.RH(e), d.T(e)}) {
                s.X.emplace_back();
                s.Y.emplace_back();
                s.Colours.emplace_back();
                s.Labels.emplace_back();
                for (Integer i = 0; i < series->Count(); ++i) {
                    s.X.back().push_back(series->XValues()->Value(i));
                    s.Y.back().push_back(series->YValues()->Value(i));
                    s.Colours.back().push_back(Cardinal(series->GetValueColor(i)));
                    s.Labels.back().push_back(series->XLabel(i));
                }
            }
        s.Rows = d.client->NextClientRow;
        // Runs from the header up to and including the next free row, so leftovers of a filtered
        // record in that row count as a difference. Text, colour and comment are joined, and one
        // comparison covers all three.
        for (Integer row = 0; row <= s.Rows; ++row)
            for (Integer col = 0; col < d.grid->ColCount(); ++col)
                s.Cells.push_back(d.grid->Cells(col, row) + "|" + IntToStr(Integer(d.grid->Colors(col, row))) + "|" +
                                  CellComment(d.grid, col, row));
        return s;
    };
    d.Open(records);
    const Shown replayed = shown();
    // The charts get all 700 points whatever the filter does.
    ASSERT_EQ(replayed.X[0].size(), records.size());
    // These two limits make sure the comparison covers both kept and left-out rows.
    ASSERT_GT(replayed.Rows, 30) << "the filter keeps some records";
    ASSERT_LT(replayed.Rows, 600) << "and leaves many out";

    // Table and series start again empty, so both passes begin from the same state.
    d.client->ResetClientTable();
    // The error text is passed in by hand here, because the replay makes the same text for a
    // status with 0x80.
    for (const auto& [time, samples] : records)
        for (Integer j = 0; j < 3; ++j)
            d.client->ClientAddMeasurement(j, samples[std::size_t(j)], time,
                                           samples[std::size_t(j)].Status & 0x80 ? "Ошибка связи" : "");
    const Shown oneByOne = shown();
    EXPECT_EQ(replayed.Rows, oneByOne.Rows);
    // Exact equality is meant: both ways have to store the very same numbers.
    EXPECT_EQ(replayed.X, oneByOne.X);
    EXPECT_EQ(replayed.Y, oneByOne.Y);
    EXPECT_EQ(replayed.Colours, oneByOne.Colours);
    EXPECT_EQ(replayed.Labels, oneByOne.Labels);
    // The sizes have to match first, because the loop indexes both lists together.
    ASSERT_EQ(replayed.Cells.size(), oneByOne.Cells.size());
    // Cells are compared singly so that a failure names its place. They were stored row by row,
    // with 1 + 3 * 12 = 37 columns, so entry 40 is column 3 of row 1.
    for (std::size_t i = 0; i < replayed.Cells.size(); ++i)
        ASSERT_EQ(replayed.Cells[i], oneByOne.Cells[i]) << "cell " << i % std::size_t(d.grid->ColCount()) << ", row "
                                                        << i / std::size_t(d.grid->ColCount());
}

// The table on screen draws once the replay is through: its drawing is held off only
// while the cells are written, and the cells show the devices' colours.
TEST(ClientReplay, TheTableOnScreenDrawsTheReplayedRowsWhenItEnds) {
    ClientDisplay d;
    d.Apply({{2, Blue}, {3, Red}});
    d.ShowTablePage();
    d.app.RunUntilIdle();
    // Reading pixels from the grid makes sense only if it is on screen before the replay starts.
    ASSERT_TRUE(IsWindowVisible(d.grid->Handle()));
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    for (Integer r = 0; r < 4; ++r) records.push_back({ClientDay + r * ClientMinute, {{40.0f + r, 20, 0}, {50, 21, 0}}});
    d.Open(records);

    EXPECT_EQ(d.grid->UpdateCount(), 0);
    EXPECT_TRUE(IsWindowVisible(d.grid->Handle()));
    d.app.RunUntilIdle();
    // Brings the device colour into the form in which the captured pixels are read, so the two can
    // be compared directly.
    auto painted = [](Cardinal Colour) { return ColorRefToPixel(ColorToRGB(static_cast<TColor>(Colour))) & 0xFFFFFF; };
    // The grid's current cell, the first device cell of row 1 beside the fixed time
    // column, is drawn as selected; the other cells show their device's colour.
    EXPECT_EQ(d.grid->Col(), 1);
    EXPECT_EQ(d.grid->Row(), 1);
    // The first and the last replayed row are enough to show that the whole range was drawn.
    for (Integer row : {1, 4})
        for (Integer entry : {0, 1}) {
            if (row == 1 && entry == 0) continue;
            // The first column of each device: 1 for the first and 13 for the second.
            const TRect r = d.grid->CellRect(12 * entry + 1, row);
            // An empty rectangle would mean that the cell is scrolled out of view and has no pixel
            // to read.
            ASSERT_FALSE(IsRectEmpty(r)) << row;
            // Low in the cell, clear of its text and of the comment's corner.
            EXPECT_EQ(d.app.Pixel(d.grid->Handle(), r.Left + 3, r.Bottom - 4) & 0xFFFFFF, painted(entry == 0 ? Blue : Red))
                << "row " << row << ", device " << entry;
        }
}

TEST(ClientTableSnapshot, ShowsTheHeaderHintsAndTheColouredRows) {
    ClientDisplay d;
    d.Apply({{2, Blue, 1, 55.5f, 45.0f, 30.0f, 20.0f}, {3, Red}});
    // The regulation columns are switched on so that the picture shows all twelve columns of each
    // device.
    d.client->RELREGView_ZEVCheckBox->SetChecked(true);
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    // Odd records have the temperature relay on, and record 5 is a failed link of the second
    // device, so the rows differ in colour and text.
    for (Integer r = 0; r < 8; ++r)
        records.push_back({ClientDay + r * ClientMinute,
                           {{40.0f + r, 18.0f + r * 2, RHRegulation | TRegulation | (r % 2 ? TRelay : 0u)},
                            {50.0f - r, 22.0f, r == 5 ? 0x80u : SensorError}}});
    d.Open(records);
    d.ShowTablePage();
    d.app.App().ProcessMessages();
    // The picture is saved for looking at; the checks below read the window's pixels and do not
    // compare it with a file.
    EXPECT_TRUE(d.app.SaveToPNG(d.client, SnapshotPath("client-table.png")));
    // Each device's cells in its own colour, row after row (the current cell aside), and
    // the header's hints in dark ink over the first device's columns.
    auto painted = [](Cardinal Colour) { return ColorRefToPixel(ColorToRGB(static_cast<TColor>(Colour))) & 0xFFFFFF; };
    const Integer perDevice = (d.grid->ColCount() - 1) / 2;
    int checked = 0;
    for (Integer row = 1; row < d.grid->RowCount(); ++row)
        for (Integer entry : {0, 1}) {
            const TRect r = d.grid->CellRect(perDevice * entry + 1, row);
            // Left out are cells outside the view, the whole row of the current cell and the empty
            // rows after the last record.
            if (IsRectEmpty(r) || row == d.grid->Row() || row > d.client->NextClientRow - 1) continue;
            ++checked;
            EXPECT_EQ(d.app.Pixel(d.grid->Handle(), r.Left + 3, r.Bottom - 4) & 0xFFFFFF, painted(entry == 0 ? Blue : Red))
                << "row " << row << ", device " << entry;
        }
    // Keeps the loop from passing with nearly everything skipped.
    EXPECT_GE(checked, 8);
    const TRect header = d.grid->CellRect(1, 0);
    // Counts the pixels whose three channels are all below 64, as the mask 0xC0 leaves just the
    // two top bits of each.
    int ink = 0;
    for (Integer y = header.Top; y < header.Bottom; ++y)
        for (Integer x = header.Left + 2; x < header.Right - 2; ++x)
            ink += (d.app.Pixel(d.grid->Handle(), x, y) & 0xC0C0C0) == 0;
    EXPECT_GT(ink, 20) << "the header's hint";
}

// The header's hints are broken into lines once and drawn from those lines after: a hint
// changed, or a header of another height, is broken again and shows as a header drawn
// first that way does.
TEST(ClientTableHeader, AChangedHintOrHeaderHeightIsBrokenIntoLinesAgain) {
    // Two long texts of different wording, so that each has to be broken into several lines and
    // the two look different when drawn.
    const String first = "Относительная влажность воздуха в помещении склада, процент";
    const String second = "Температура воздуха у датчика номер два, градусы Цельсия, среднее";
    // Brings either window to the same starting point, so the headers compared at the end differ
    // only in how they got there.
    auto shown = [](ClientDisplay& d, Integer HeaderHeight) {
        d.Apply({{2, ClientBlue}});
        d.ShowTablePage();
        d.grid->SetRowHeights(0, HeaderHeight);
        d.app.RunUntilIdle();
    };
    // Copies every pixel of a header cell, so two headers are equal only if the same lines are
    // broken and placed alike.
    auto header = [](ClientDisplay& d, Integer Col) {
        const TRect r = d.grid->CellRect(Col, 0);
        std::vector<std::uint32_t> pixels;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x) pixels.push_back(d.app.Pixel(d.grid->Handle(), x, y) & 0xFFFFFF);
        return pixels;
    };
    auto repaint = [](ClientDisplay& d) {
        // The hints are changed behind the grid's back, so it has to be told to draw again.
        d.grid->Invalidate();
        d.app.RunUntilIdle();
    };
    std::vector<std::uint32_t> relaid;
    {
        // This window is gone before the fresh one is made, and just the pixels are kept for the
        // comparison.
        ClientDisplay d;
        shown(d, 250);
        // If column 6 were out of view, its pixel list would be empty and the comparisons would
        // say little.
        ASSERT_FALSE(IsRectEmpty(d.grid->CellRect(6, 0)));
        d.client->ColumnHints[0] = first;
        d.client->ColumnHints[5] = second;
        repaint(d);
        // Establishes that different hints do look different, without which the equality after the
        // change would prove nothing.
        EXPECT_NE(header(d, 1), header(d, 6));
        // Column 1 has been drawn with the other text, so lines kept from that drawing would make
        // the two headers differ.
        d.client->ColumnHints[0] = second;
        repaint(d);
        EXPECT_EQ(header(d, 1), header(d, 6));
        // The text and the height change together here; the width of the lines broken for 250 no
        // longer suits a header of 120.
        d.client->ColumnHints[0] = first;
        d.grid->SetRowHeights(0, 120);
        repaint(d);
        relaid = header(d, 1);
    }
    ClientDisplay fresh;
    shown(fresh, 120);
    fresh.client->ColumnHints[0] = first;
    repaint(fresh);
    const std::vector<std::uint32_t> firstAt120 = header(fresh, 1);
    // A header changed into this state has to match, pixel for pixel, one that was drawn this way
    // from the beginning.
    EXPECT_EQ(relaid, firstAt120);
    // What the header shows: its text, dark on the header's light shade.
    auto dark = [](std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96; };
    // Rules out that two blank headers were found equal.
    EXPECT_GT(std::count_if(firstAt120.begin(), firstAt120.end(), dark), 50);
}

// The time column is the table's fixed column: an apply with nothing polled (the window's
// first one) leaves room for no fixed column, yet once devices are polled again the time
// stays in view however far the device columns are scrolled.
TEST(ClientTable, TheTimeColumnStaysInViewWhileTheDeviceColumnsScroll) {
    ClientDisplay d;
    // Reproduces the state with no devices, where the time column is the only one and cannot be a
    // fixed column.
    d.Apply({});
    std::vector<ClientDevice> devices;
    std::vector<TClientSample> samples;
    // Twenty devices give 1 + 20 * 12 = 241 columns, many more than fit in the window.
    for (Integer a = 2; a < 22; ++a) {
        devices.push_back({a, a % 2 ? Blue : Red});
        samples.push_back({40, 20, 0});
    }
    d.Apply(devices);
    d.ShowTablePage();
    d.app.RunUntilIdle();
    d.Open({{ClientDay, samples}, {ClientDay + ClientMinute, samples}});
    d.app.RunUntilIdle();

    EXPECT_EQ(d.grid->FixedCols(), 1);
    EXPECT_FALSE(IsRectEmpty(d.grid->CellRect(0, 1))) << "the replayed table opens with its time column";
    // Column 181 is the first one of the 16th device, which has 15 devices of twelve columns
    // before it.
    d.grid->SetLeftCol(12 * 15 + 1);
    d.app.RunUntilIdle();
    // The grid may settle on a column short of the one asked for, so the check asks just for a
    // clear scroll past ten devices.
    EXPECT_GT(d.grid->LeftCol(), 12 * 10) << "the device columns scrolled";
    const TRect time = d.grid->CellRect(0, 2);
    EXPECT_FALSE(IsRectEmpty(time)) << "scrolled to the 16th device, the rows still show their time";
    // The fixed column stays at the left edge instead of moving with the others.
    EXPECT_EQ(time.Left, 0);
    EXPECT_EQ(d.grid->Cells(0, 2), "09.12.2025 0:01:00");
}
