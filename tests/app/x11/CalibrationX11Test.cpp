// The calibration window of the whole configurator in a real window under a window
// manager, against a simulated ЗУВ-03.E: while a point's result waits in the wait box for
// OK, the window stays disabled, also once the engine has gone idle, and the window
// manager's close command leaves it open; OK gives it back, and has the keyboard as the
// result shows, so that Return or Space press it.
#include <memory>
#include <string>
#include <vector>

#include "app/WaitMsg.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "tests/app/CalibrationFixture.h"
#include "tests/app/x11/ProgramX11Fixture.h"
#include "tests/app/x11/WindowManagerRequests.h"

namespace {

constexpr Integer TransmitterModel = 5;  // ЗУВ-03.E

class CalibrationX11 : public ProgramX11Test<CalibrationBench> {
protected:
    void SetUp() override {
        StartBench(
            [] {
                return std::make_unique<CalibrationBench>(
                    std::vector<std::string>{"--tcp", "127.0.0.1:0", "--instrument", "zuv-03.e", "--still", "--pin",
                                             "In18=44.5"},
                    TransmitterModel);
            },
            [](CalibrationBench& B) -> HeadlessApp& { return B.c.app; });
    }
};

TEST_F(CalibrationX11, UnderItsResultTheWindowStaysDisabledAndTheManagersCloseLeavesItOpenUntilOk) {
    TAdjustment_Form* w = Bench->w;
    TMain_Form* m = Bench->c.main;
    String result;
    bool idle = false, disabledWhileIdle = false, keptOpen = false, shownByServer = false, enabledAfterOk = false;
    Bench->Open(m->ZUVAdj_MenuItem, [&] {
        ThroughManager({"sleep", "0"});
        Bench->Retype(w->SHTRH_VivIdovEdit, 20.0);
        ClickOn(w, w->SHTRHP1_Button);
        result = WaitMsg_Form->Msg_Label->Caption();
        // The engine goes idle once the last reply is in: it gives the menu commands back.
        for (int turn = 0; turn < 100000 && !m->Adj_MenuItem->Enabled(); ++turn) Bench->c.app.App().HandleMessage();
        idle = m->Adj_MenuItem->Enabled();
        disabledWhileIdle = !IsWindowEnabled(w->Handle());

        AskManagerToClose(w);
        keptOpen = w->ModalResult() == mrNone;
        shownByServer = ShownByServer(Dpy, X(w));

        ClickOn(WaitMsg_Form, WaitMsg_Form->Ok_Button);
        enabledAfterOk = w->Enabled() && !WaitMsg_Form->Visible();
    });
    EXPECT_EQ(result, "Значение в точке 1 успешно прописано");
    ASSERT_TRUE(idle) << "the engine did not go idle";
    EXPECT_TRUE(disabledWhileIdle) << "the window waits for the result's OK, however idle the engine is";
    EXPECT_TRUE(keptOpen) << "the window manager's close command closed the disabled window";
    EXPECT_TRUE(shownByServer);
    EXPECT_TRUE(enabledAfterOk);
}

// However the window under it stays disabled, the result's OK has the focus as the box
// shows the result: Return ends one procedure and Space the next, with no click or Tab.
TEST_F(CalibrationX11, TheResultsOkHasTheKeyboardSoReturnOrSpacePressesIt) {
    TAdjustment_Form* w = Bench->w;
    TMain_Form* m = Bench->c.main;
    const struct {
        TButton* point;
        const char* key;
    } procedures[] = {{w->SHTRHP1_Button, "Return"}, {w->SHTRHP2_Button, "space"}, {w->SHTTCP1_Button, "Return"}};
    std::vector<std::string> results;
    std::vector<bool> focused, ended;
    Bench->Open(m->ZUVAdj_MenuItem, [&] {
        ThroughManager({"sleep", "0"});
        for (const auto& p : procedures) {
            Bench->Retype(w->SHTRH_VivIdovEdit, 20.0);
            Bench->Retype(w->SHTTC_VivIdovEdit, 20.0);
            ClickOn(w, p.point);
            results.push_back(WaitMsg_Form->Msg_Label->Caption());
            focused.push_back(WaitMsg_Form->Ok_Button->Focused());
            ThroughManager({"key", p.key});
            ended.push_back(!WaitMsg_Form->Visible() && w->Enabled());
            if (WaitMsg_Form->Visible()) ClickOn(WaitMsg_Form, WaitMsg_Form->Ok_Button);
        }
    });
    EXPECT_EQ(results, (std::vector<std::string>{"Значение в точке 1 успешно прописано",
                                                 "Значение в точке 2 успешно прописано",
                                                 "Значение в точке 1 успешно прописано"}));
    EXPECT_EQ(focused, std::vector<bool>(3, true)) << "the result's OK has the focus";
    EXPECT_EQ(ended, std::vector<bool>(3, true)) << "Return, then Space, then Return pressed it";
}

}  // namespace
