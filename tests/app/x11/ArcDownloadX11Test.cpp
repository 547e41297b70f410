// The archive download dialog in a real window under a window manager, against a
// simulated networked instrument: when the success box comes, the server shows the last
// block's count and the full bar beside it, as the dialog last painted them.
#include <memory>
#include <string>
#include <vector>

#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'
#include "controls/ZEVProgress.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Painting.h"
#include "tests/app/client/DownloadFixture.h"
#include "tests/app/x11/ProgramX11Fixture.h"

namespace {

class ArcDownloadX11 : public ProgramX11Test<DownloadBench> {
protected:
    void SetUp() override {
        StartBench(
            [] {
                return std::make_unique<DownloadBench>(
                    DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=1,interval=120"));
            },
            [](DownloadBench& B) -> HeadlessApp& { return B.s.app; });
    }
};

// The pixels of a windowless control where the server's capture of its window differs
// from what the window last painted; -1 when they cannot be told.
int DifferingUnder(const TCapture& Capture, TControl* Control) {
    TPaintTarget t;
    if (!GetPaintTarget(Control->Parent()->Handle(), &t, false)) return -1;
    const TPixelSurface& s = *t.Surface;
    if (s.Width != Capture.Width || s.Height != Capture.Height) return -1;
    const TRect r = Control->BoundsRect();
    int differ = 0;
    for (int y = r.Top + t.Origin.Y; y < r.Bottom + t.Origin.Y; ++y)
        for (int x = r.Left + t.Origin.X; x < r.Right + t.Origin.X; ++x)
            if ((s.At(x, y) & 0xFFFFFF) != Capture.Pixels[static_cast<size_t>(y) * s.Width + x]) ++differ;
    return differ;
}

TEST_F(ArcDownloadX11, WhenTheSuccessBoxComesTheServerShowsTheLastCountAndTheFullBar) {
    REQUIRE_TOOL("xwd");
    TArcDownload_Form* w = Bench->w;
    // The server's picture of the dialog as the box comes, beside the dialog's own.
    bool captured = false;
    int label = -2, bar = -2;
    TMessageBoxPresenter presenter;
    presenter = SetMessageBoxPresenter([&](const TMessageBoxRequest& Box) {
        if (Box.Text == "Данные успешно получены") {
            TCapture shown;
            captured = CaptureWindow(X(w), &shown);
            label = DifferingUnder(shown, w->ArcDlProgress_Label);
            bar = DifferingUnder(shown, w->ArcDlProgress_ZEVProgress);
        }
        return presenter(Box);
    });
    TScopeExit restore([&] { SetMessageBoxPresenter(presenter); });
    Bench->s.app.AnswerNextBox(IDOK, "Данные успешно получены");
    Bench->Open([&] {
        ThroughManager({"sleep", "0"});
        ClickOn(w, w->ForAllArc_ZEVButton);
        ClickOn(w, w->StartArcDl_ZEVButton);
    });
    EXPECT_EQ(w->ArcDlProgress_Label->Caption(), "Получено 4 блоков из 4");
    EXPECT_EQ(w->ArcDlProgress_ZEVProgress->Position(), 100);
    ASSERT_TRUE(captured) << "the box did not come, or xwd could not read the dialog";
    EXPECT_EQ(label, 0) << "the last block's count is on the screen when the box comes";
    EXPECT_EQ(bar, 0) << "and so is the full bar beside it";
}

}  // namespace
