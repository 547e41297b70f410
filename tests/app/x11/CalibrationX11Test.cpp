// The calibration window of the whole configurator in a real window under a window
// manager, against a simulated ЗУВ-03.E: while a point's result waits in the wait box for
// OK, the window stays disabled, also once the engine has gone idle, and the window
// manager's close command leaves it open; OK gives it back.
#include <memory>
#include <string>
#include <vector>

#include "app/WaitMsg.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "tests/app/CalibrationFixture.h"
#include "tests/app/x11/WindowManagerRequests.h"
#include "tests/platform/backend/x11/X11Fixture.h"

namespace {

constexpr Integer TransmitterModel = 5;  // ЗУВ-03.E

class CalibrationX11 : public X11ManagedTest {
protected:
    void SetUp() override {
        X11ManagedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UseApplication([this] {
            Bench = std::make_unique<CalibrationBench>(
                std::vector<std::string>{"--tcp", "127.0.0.1:0", "--instrument", "zuv-03.e", "--still", "--pin",
                                         "In18=44.5"},
                TransmitterModel);
            return &Bench->c.app;
        });
    }
    void TearDown() override {
        Bench.reset();  // its windows go while the backend still shows them
        X11ManagedTest::TearDown();
    }

    // A click in the middle of a control of a window.
    void ClickOn(TWinControl* Form, TControl* Control) {
        const TPoint at = Form->ScreenToClient(Control->ClientToScreen({Control->Width() / 2, Control->Height() / 2}));
        ThroughManager({"mousemove", "--window", std::to_string(X(Form)), std::to_string(at.X), std::to_string(at.Y),
                        "click", "1"});
    }

    std::unique_ptr<CalibrationBench> Bench;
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

}  // namespace
