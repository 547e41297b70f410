/*
 * Checks a chart's view options: their defaults, how setters treat values, the ratio worked out
 * from the angle, and copying. The fixture ties a panel and the two event handlers to one log of
 * strings, so comparing a single vector proves both what happened and in which order. Tests empty
 * that log before the step they care about, because setters used as preparation write to it too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/charts/canvas/StreamedText.h"
#include "charts/canvas/DiaView3DOptions.h"
#include "platform/ui/Controls.h"

namespace {

// A panel that notes its repaints in the log the view's events also write to.
class LoggingPanel : public TWinControl {
public:
    // Only a reference is kept, so the vector must outlive the panel.
    explicit LoggingPanel(std::vector<String>& Log) : TWinControl(nullptr), FLog(Log) {}
    void Invalidate() override { FLog.push_back("repaint"); }

private:
    std::vector<String>& FLog;
};

class View3DOptions : public ::testing::Test {
protected:
    View3DOptions() {
        options.OnScrolled = [this](bool horizontal) { log.push_back(horizontal ? "scrolled across" : "scrolled down"); };
        options.OnChangedZoom = [this](Integer zoom) {
            // Records the announced value beside the one still stored: "zoom 120 over 100" can
            // only appear if the event fires before the new zoom is kept.
            log.push_back("zoom " + std::to_string(zoom) + " over " + std::to_string(options.Zoom()));
        };
    }
    // Keep this order of members: the panel binds to the log and the options take the panel's
    // address, so each must exist before the next is built.
    std::vector<String> log;
    LoggingPanel panel{log};
    TView3DOptions options{&panel};
};

TEST_F(View3DOptions, Defaults) {
    EXPECT_EQ(options.Elevation(), 345);
    EXPECT_EQ(options.Rotation(), 345);
    EXPECT_EQ(options.Perspective(), 15);
    EXPECT_EQ(options.OrthoAngle(), 45);
    EXPECT_TRUE(options.Orthogonal());
    EXPECT_EQ(options.Zoom(), 100);
    EXPECT_EQ(options.FontZoom(), 100);
    EXPECT_EQ(options.Tilt(), 0);
    EXPECT_EQ(options.HorizOffset(), 0);
    EXPECT_EQ(options.VertOffset(), 0);
    EXPECT_TRUE(options.ZoomText());
    EXPECT_EQ(StreamedProperties(&options), "");   // nothing differs from the defaults
}

TEST_F(View3DOptions, PerspectiveHasACeilingButNoFloor) {
    // 150 is cut to 100, while -5 passes unchanged. Setting -5 again must log nothing.
    options.SetPerspective(150);
    EXPECT_EQ(options.Perspective(), 100);
    options.SetPerspective(-5);
    EXPECT_EQ(options.Perspective(), -5);
    log.clear();
    options.SetPerspective(-5);
    EXPECT_TRUE(log.empty());
}

TEST_F(View3DOptions, ZoomIsAnnouncedRoundedBeforeItChanges) {
    options.SetZoom(120.4);
    EXPECT_EQ(log, (std::vector<String>{"zoom 120 over 100", "repaint"}));
    EXPECT_EQ(options.Zoom(), 120);
    EXPECT_DOUBLE_EQ(options.ZoomFloat(), 120.4);
    log.clear();
    options.SetZoom(120.4);
    options.SetZoomInteger(120);   // 120 is not 120.4: a change
    // Only the second call shows up, since the first repeats the stored 120.4. The text says 120
    // twice because the old 120.4 also reads back as 120.
    EXPECT_EQ(log, (std::vector<String>{"zoom 120 over 120", "repaint"}));
}

TEST_F(View3DOptions, OffsetsRepaintAndThenReportTheScroll) {
    options.SetHorizOffset(10);
    options.SetVertOffset(-4);
    // Repeats the value already held, so the log stays at four entries, not six.
    options.SetHorizOffset(10);
    EXPECT_EQ(log, (std::vector<String>{"repaint", "scrolled across", "repaint", "scrolled down"}));
}

TEST_F(View3DOptions, EveryOtherSetterRepaintsOnlyOnAChange) {
    using Setter = std::function<void()>;
    // Each value must differ from its default, such as 40 against 15 for the perspective, or the
    // first call would log nothing and the case would fail.
    const Setter changes[] = {
        [&] { options.SetElevationInteger(300); }, [&] { options.SetRotation(10.5); },
        [&] { options.SetFontZoom(90); },          [&] { options.SetOrthoAngle(120); },
        [&] { options.SetOrthogonal(false); },     [&] { options.SetTilt(5); },
        [&] { options.SetZoomText(false); },       [&] { options.SetPerspective(40); },
    };
    for (const Setter& change : changes) {
        log.clear();
        // Called twice on purpose: the first call changes the value and repaints, the second finds
        // it equal and stays silent.
        change();
        change();
        EXPECT_EQ(log, (std::vector<String>{"repaint"}));
    }
    EXPECT_EQ(options.Rotation(), 10);   // held as 10.5, read back rounded to even
}

TEST_F(View3DOptions, OrthoRatioMirrorsBeyondNinetyDegrees) {
    EXPECT_NEAR(options.CalcOrthoRatio(), 1.0, 1e-12);
    const double at45 = options.CalcOrthoRatio();
    options.SetOrthoAngle(135);
    // 135 degrees is taken as 180 - 135 = 45, so the result matches exactly.
    EXPECT_EQ(options.CalcOrthoRatio(), at45);
    options.SetOrthoAngle(60);
    // The ratio is the tangent of the angle, and tan 60 is the square root of 3.
    EXPECT_NEAR(options.CalcOrthoRatio(), std::sqrt(3.0), 1e-12);
    // The angle is still 60 here, but without the orthogonal view it no longer counts and the
    // ratio is 1.
    options.SetOrthogonal(false);
    EXPECT_EQ(options.CalcOrthoRatio(), 1.0);
}

TEST_F(View3DOptions, AssignCopiesEveryValueQuietly) {
    std::vector<String> otherLog;
    LoggingPanel otherPanel{otherLog};
    TView3DOptions source(&otherPanel);
    // None of these values is a default, so a field that Assign left out would show up below.
    source.SetElevation(10.25);
    source.SetFontZoom(80);
    source.SetHorizOffset(3);
    source.SetOrthogonal(false);
    source.SetOrthoAngle(30);
    source.SetPerspective(60);
    source.SetRotation(20.5);
    source.SetTilt(7);
    source.SetVertOffset(-9);
    source.SetZoom(150.5);
    source.SetZoomText(false);
    log.clear();
    options.Assign(&source);
    EXPECT_TRUE(log.empty());
    EXPECT_DOUBLE_EQ(options.ElevationFloat(), 10.25);
    EXPECT_EQ(options.FontZoom(), 80);
    EXPECT_EQ(options.HorizOffset(), 3);
    EXPECT_FALSE(options.Orthogonal());
    EXPECT_EQ(options.OrthoAngle(), 30);
    EXPECT_EQ(options.Perspective(), 60);
    EXPECT_DOUBLE_EQ(options.RotationFloat(), 20.5);
    EXPECT_EQ(options.Tilt(), 7);
    EXPECT_EQ(options.VertOffset(), -9);
    EXPECT_DOUBLE_EQ(options.ZoomFloat(), 150.5);
    EXPECT_FALSE(options.ZoomText());
    EXPECT_EQ(options.Parent(), &panel);   // the panel stays its own

    TPersistent other;
    options.Assign(&other);   // another kind of object leaves the options as they are
    EXPECT_EQ(options.Tilt(), 7);
}

}  // namespace
