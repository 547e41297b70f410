#pragma once
// A whole program's windows in real windows under a window manager: the test's bench
// (the program started on a simulated instrument) drives the loop, and goes while the
// backend still shows its windows; clicks reach the windows through the window manager.
#include <functional>
#include <memory>
#include <string>

#include "tests/platform/backend/x11/X11Fixture.h"

template <class TBench>
class ProgramX11Test : public X11ManagedTest {
protected:
    // Sets the fixture up, then makes the bench with Make; App gives the bench's
    // application, which runs the loop from then on.
    void StartBench(const std::function<std::unique_ptr<TBench>()>& Make,
                    const std::function<HeadlessApp&(TBench&)>& App) {
        X11ManagedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UseApplication([&] {
            Bench = Make();
            return &App(*Bench);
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

    std::unique_ptr<TBench> Bench;
};
