// The parameter grid's sensor type list, 17 entries of which it shows 8, dropped open in
// a real window under a window manager: the X server's presses on its bar step it
// (held, as long as the clock runs), page it and drag its thumb while the list stays
// open, its wheel scrolls it, and a row past the eighth, clicked, is the row's value:
// the row under the pointer, also when the wheel brought it there after the last move.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "grid/editors/VerAvurEditorSet.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "tests/app/ParameterGridFixture.h"
#include "tests/app/x11/ProgramX11Fixture.h"
#include "tests/support/ScrollBarPoints.h"
#include "tests/support/Snapshots.h"

namespace {

class ChoiceListX11 : public ProgramX11Test<ParameterGridWindow> {
protected:
    void SetUp() override {
        StartBench([] { return std::make_unique<ParameterGridWindow>(); },
                   [](ParameterGridWindow& B) -> HeadlessApp& { return B.w.app; });
    }

    // The pointer to a point of a window's client area, by its place on the screen,
    // which the program keeps as the server does.
    std::vector<std::string> To(HWND Window, TPoint At) {
        ClientToScreen(Window, &At);
        return {"mousemove", std::to_string(At.X), std::to_string(At.Y)};
    }
    void Press(HWND Window, TPoint At, const char* What) {
        std::vector<std::string> args = To(Window, At);
        args.insert(args.end(), {What, "1"});
        ThroughManager(args);
    }
    void Click(HWND Window, TPoint At) { Press(Window, At, "click"); }

    // The dropped list beside the form: a top-level window of its own.
    HWND DroppedList() {
        HWND list = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            if ((GetWindowLong(h, GWL_STYLE) & WS_POPUP) != 0 && IsWindowVisible(h) && h != Bench->form->Handle()) list = h;
            return true;
        });
        return list;
    }
};

TEST_F(ChoiceListX11, TheSensorTypeListScrollsByItsBarAndWheelAndTakesTheRowUnderThePointer) {
    REQUIRE_TOOL("xwd");
    ParameterGridWindow& g = *Bench;
    TRedIzevozUvuv* grid = g.grid;
    const Integer row = g.Row("Тип датчика");
    ASSERT_GE(row, 0);
    ASSERT_EQ(g.form->SensorTypeList->Count(), 17);
    grid->ScrollInView(3, row);
    ThroughManager({"sleep", "0"});

    // A click on the value cell opens the choice editor, one on the editor drops its list.
    Click(grid->Handle(), Centre(grid->CellRect(3, row)));
    TGridCombo* combo = GridComboEditor(grid);
    ASSERT_TRUE(combo->Visible());
    const int chosen = combo->ItemIndex();
    Click(combo->Handle(), {combo->Width() / 2, combo->Height() / 2});
    ASSERT_TRUE(combo->DroppedDown());
    const HWND list = DroppedList();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(IsRectEmpty(ScrollBarRect(list, SB_VERT)));
    auto top = [&] { return static_cast<int>(SendMessage(combo->Handle(), CB_GETTOPINDEX, 0, 0)); };
    auto openAsItWas = [&] { return combo->DroppedDown() && combo->ItemIndex() == chosen && GetCapture() == list; };
    EXPECT_EQ(top(), std::max(chosen - 7, 0)) << "the list drops with the chosen entry on its last row";

    // A click at the foot of the track pages to the end; the thumb dragged from the foot
    // to the head brings the first rows back.
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    Click(list, ScrollBarPoint(list, SB_VERT, -arrow - 2));
    EXPECT_EQ(top(), 9);
    EXPECT_TRUE(openAsItWas()) << "the track closed the list or changed the choice";
    Press(list, ScrollBarPoint(list, SB_VERT, -arrow - 4), "mousedown");
    ThroughManager(To(list, ScrollBarPoint(list, SB_VERT, arrow / 2)));
    ThroughManager({"mouseup", "1"});
    EXPECT_EQ(top(), 0);
    EXPECT_TRUE(openAsItWas()) << "the thumb closed the list or changed the choice";

    // The down arrow held while the clock runs past the delay and two beats.
    Press(list, ScrollArrowPoint(list, SB_VERT, false), "mousedown");
    g.w.app.Advance(ScrollRepeatDelay + 2 * ScrollRepeatInterval);
    ThroughManager({"mouseup", "1"});
    EXPECT_EQ(top(), 4);
    EXPECT_TRUE(openAsItWas()) << "the arrow closed the list or changed the choice";

    // Paged to the end again, the list shows its last rows on the server as it drew them.
    Click(list, ScrollBarPoint(list, SB_VERT, -arrow - 2));
    ASSERT_EQ(top(), 9);
    EXPECT_EQ(DifferingPixels(list), 0);
    RunTool({"xwd", "-silent", "-id", std::to_string(Backend->NativeWindow(list)), "-out",
             SnapshotPath("choice-list-scrolled.xwd")});

    // The pointer on the last row highlights the seventeenth entry; a notch of the wheel
    // away from the user brings three rows back, and a click with no move in between
    // takes the fourteenth entry, now under the pointer. Enter ends the edit with it.
    const int rowHeight = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    ThroughManager(To(list, {20, 7 * rowHeight + rowHeight / 2}));
    ThroughManager({"click", "4"});
    EXPECT_EQ(top(), 6);
    EXPECT_TRUE(openAsItWas()) << "the wheel closed the list or changed the choice";
    ThroughManager({"click", "1"});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 13);
    ThroughManager({"key", "Return"});
    EXPECT_EQ(g.Param("Тип датчика").Int->Value, 13);
    EXPECT_EQ(grid->Cells(3, row), g.form->SensorTypeList->Strings(13));
}

}  // namespace
