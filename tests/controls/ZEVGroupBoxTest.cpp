// Group boxes and simple panels: where children are laid out beside the caption band,
// the inset frame and the caption as painted (enabled and disabled, on each side), the
// themed frame, the bitmap font a turned caption gives up, and the panel's grip space.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/ZEVGroupBox.h"
#include "controls/ZEVSimplePanel.h"
#include "platform/gfx/Themes.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using GroupBox = ControlsTest;

// The alignment is set before the caption, so the text is assigned to a box that already has its
// final side. The size, 185 by 105, is the one the tests' coordinates rely on.
TZEVGroupBox* Box(GroupBox& T, TWinControl* Parent, const String& Caption, TZEVGroupCaptionAlign Align) {
    auto* box = T.template Place<TZEVGroupBox>(Parent, 10, 10, 185, 105);
    box->SetAlignment(Align);
    box->SetCaption(Caption);
    return box;
}

TEST_F(GroupBox, ChildrenSitBesideTheCaptionBandAlsoWithoutACaption) {
    struct Case {
        const char* caption;
        TZEVGroupCaptionAlign align;
        bool left;
    };
    TForm* form = ShownForm();
    // The second case has no text but expects the same inset as the first, so an empty caption
    // must still reserve its band.
    for (const Case& c : {Case{"Порт", gcaTopLeft, false}, Case{"", gcaTopLeft, false}, Case{"Порт", gcaLeftTop, true}}) {
        // Made with new rather than Place, so the size, caption offset and bevel mode checked next
        // are the constructor's own defaults.
        auto* box = new TZEVGroupBox(form);
        box->SetParent(form);
        EXPECT_EQ(box->Width(), 185);
        EXPECT_EQ(box->Height(), 105);
        EXPECT_EQ(box->CaptionOffset(), 8);
        EXPECT_EQ(box->Bevel()->Mode(), bmWindows);
        box->SetAlignment(c.align);
        box->SetCaption(c.caption);
        auto* child = Place<TZEVSimplePanel>(box, 40, 40, 10, 10);
        // An alClient child fills whatever the box leaves free, so its bounds replace the 10 by 10
        // placed above and reveal the layout area.
        child->SetAlign(alClient);
        app.RunUntilIdle();
        const int h = box->GetCaptionHeight();
        EXPECT_GT(h, 8);
        // Two pixels stay free on each side, and the caption's side loses the band as well. If h
        // were 13, a top caption would give {2, 15, 183, 103} and a left one {15, 2, 183, 103}.
        const TRect expected = c.left ? TRect{h + 2, 2, 183, 103} : TRect{2, h + 2, 183, 103};
        EXPECT_EQ(child->BoundsRect(), expected) << c.caption;
        // The frame is drawn in the client area, not as the window's border.
        EXPECT_EQ(box->ClientRect(), (TRect{0, 0, 185, 105}));
        delete box;
    }
}

TEST_F(GroupBox, TheInsetFrameAndTheCaptionAsPainted) {
    TForm* form = ShownForm();
    auto* box = Box(*this, form, "Порт", gcaTopLeft);
    // A font of its own stops the caption font following the control's; switching that back copies it.
    EXPECT_TRUE(box->CaptionParentFont());
    box->CaptionFont()->SetName("Arial");
    EXPECT_FALSE(box->CaptionParentFont());
    box->SetCaptionParentFont(true);
    EXPECT_EQ(box->CaptionFont()->Name(), box->Font()->Name());
    EXPECT_TRUE(box->CaptionParentFont());
    box->CaptionFont()->SetName("MS Sans Serif");
    box->CaptionFont()->SetHeight(-11);
    app.RunUntilIdle();
    // The frame's top line runs through the middle of the caption band, not along the box's edge:
    // an h of 13 gives d = 5, so grey is expected at y = 5 and white at y = 6. The column x = 100
    // is meant to lie clear of the short caption.
    const int h = box->GetCaptionHeight(), d = h / 2 - 1;
    EXPECT_EQ(Rgb(box, 0, 60), 0x808080u);
    EXPECT_EQ(Rgb(box, 1, 60), 0xFFFFFFu);
    EXPECT_EQ(Rgb(box, 100, d), 0x808080u);
    EXPECT_EQ(Rgb(box, 100, d + 1), 0xFFFFFFu);
    app.SaveToPNG(box, SnapshotPath("group-box-enabled.png"));
    // Enabled the caption has black ink; disabled it is embossed, with white and grey ink.
    TRect band, frame;
    box->CaptionGeometry(band, frame);
    // Captures by reference and reads the pixels anew on each call, so the same area is compared
    // before and after disabling. Only the band's first 30 columns are scanned.
    auto inks = [&] {
        std::vector<std::uint32_t> seen;
        for (int y = band.Top; y < band.Bottom; ++y)
            for (int x = band.Left; x < band.Left + 30; ++x) seen.push_back(Rgb(box, x, y));
        return seen;
    };
    auto has = [](const std::vector<std::uint32_t>& v, std::uint32_t c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    const auto enabled = inks();
    EXPECT_TRUE(has(enabled, 0x000000));
    box->SetEnabled(false);
    const auto disabled = inks();
    // Finding no black shows that the embossed text replaces the normal one instead of being drawn
    // over it.
    EXPECT_FALSE(has(disabled, 0x000000));
    EXPECT_TRUE(has(disabled, 0xFFFFFF));
    EXPECT_TRUE(has(disabled, 0x808080));
    app.SaveToPNG(box, SnapshotPath("group-box-disabled.png"));
}

TEST_F(GroupBox, CaptionBandsOnEverySide) {
    struct Case {
        TZEVGroupCaptionAlign align;
        bool turnsFont;
        int bandTop;  // -1: not checked
    };
    const Case cases[] = {{gcaRightTop, true, 10}, {gcaLeftTop, true, 8}, {gcaRightCenter, true, 2},
                          {gcaTopLeft, false, 0},   {gcaBottomRight, false, -1}};
    TForm* form = ShownForm();
    for (const Case& c : cases) {
        auto* box = Place<TZEVGroupBox>(form, 10, 10, 185, 105);
        // The bitmap font is chosen before the alignment, so it is the change of side that must
        // swap it for Arial. Captions at the top or bottom are not turned and keep it.
        box->CaptionFont()->SetName("MS Sans Serif");
        box->CaptionFont()->SetHeight(-11);
        box->SetCaption("Порт");
        box->SetAlignment(c.align);
        EXPECT_EQ(box->CaptionFont()->Name(), c.turnsFont ? "Arial" : "MS Sans Serif") << int(c.align);
        TRect band, frame;
        box->CaptionGeometry(band, frame);
        if (c.bandTop >= 0) {
            EXPECT_EQ(band.Top, c.bandTop) << int(c.align);
        }
        app.RunUntilIdle();
        // The alignment's number in the file name keeps the cases from overwriting each other's
        // snapshot.
        app.SaveToPNG(box, SnapshotPath("group-box-side-" + std::to_string(int(c.align)) + ".png"));
        delete box;
    }
}

TEST_F(GroupBox, WithAThemeTheFrameIsTheThemesGroupBoxPart) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    TForm* form = ShownForm();
    for (bool enabled : {true, false}) {
        auto* box = Box(*this, form, "Порт", gcaTopLeft);
        box->SetEnabled(enabled);
        // Drops what was drawn while the box was made and enabled or disabled, so the checks see
        // only the repaint below.
        log.clear();
        box->Repaint();
        app.RunUntilIdle();
        bool found = false;
        for (const TThemeDraw& d : log)
            if (d.Part == 4) {
                found = true;
                EXPECT_EQ(d.ClassList, "Button");
                EXPECT_EQ(d.State, enabled ? 1 : 2);
                // The themed frame starts at the same mid-caption height as the unthemed one.
                EXPECT_EQ(d.Rect.Top, box->GetCaptionHeight() / 2 - 1);
            }
        // Without this check, a repaint that never draws the part would pass, because the
        // expectations inside the loop would not run.
        EXPECT_TRUE(found) << enabled;
        delete box;
    }
    // The recorder holds a pointer to the local log, so it is removed before the log goes out of
    // scope.
    RemoveRecordingTheme();
}

using SimplePanel = ControlsTest;

TEST_F(SimplePanel, TheGripTakesSixteenPixelsFromTheChildren) {
    TForm* form = ShownForm();
    auto* panel = Place<TZEVSimplePanel>(form, 10, 10, 120, 90);
    auto* child = Place<TZEVSimplePanel>(panel, 5, 5, 10, 10);
    child->SetAlign(alClient);
    app.RunUntilIdle();
    EXPECT_EQ(child->BoundsRect(), (TRect{0, 0, 120, 90}));
    panel->SetSizeGrip(true);
    app.RunUntilIdle();
    // The grip's strip comes off the bottom only: 90 - 16 = 74, while the width stays 120.
    EXPECT_EQ(child->BoundsRect(), (TRect{0, 0, 120, 74}));
}

TEST_F(SimplePanel, ACustomPanelWithoutStylesPaintsOnlyItsColour) {
    TForm* form = ShownForm();
    auto* panel = Place<TZEVSimplePanel>(form, 10, 10, 60, 40);
    panel->SetColor(clTeal);
    EXPECT_EQ(panel->Bevel()->Mode(), bmCustom);
    EXPECT_EQ(panel->BevelExt(), 0);
    // Every third pixel is sampled from the top left corner, so a bevel line there would be
    // caught. ASSERT stops at the first wrong pixel instead of reporting hundreds.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 60; x += 3) ASSERT_EQ(Rgb(panel, x, y), 0x008080u) << x << "," << y;
}

TEST_F(SimplePanel, InTheWindowsModeWithAThemeTheBorderIsOnePixelOfTheTheme) {
    TForm* form = ShownForm();
    auto* plain = Place<TZEVSimplePanel>(form, 10, 10, 60, 40);
    plain->Bevel()->SetMode(bmWindows);
    app.RunUntilIdle();
    EXPECT_EQ(plain->ClientRect(), (TRect{0, 0, 56, 36}));  // the platform's sunken border
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    auto* themed = Place<TZEVSimplePanel>(form, 100, 10, 60, 40);
    themed->Bevel()->SetMode(bmWindows);
    app.RunUntilIdle();
    // Only draws caused by the resize below should remain in the log.
    log.clear();
    themed->SetBounds(100, 10, 70, 40);
    app.RunUntilIdle();
    // One pixel on each side: 70 - 2 = 68 and 40 - 2 = 38, against two pixels a side for the
    // unthemed panel.
    EXPECT_EQ(themed->ClientRect(), (TRect{0, 0, 68, 38}));
    bool border = false;
    // The rectangle must match the whole new window, which is larger than the client area, so
    // neither a client fill nor a draw at the old width of 60 counts as the border.
    for (const TThemeDraw& d : log) border = border || d.Rect == TRect{0, 0, 70, 40};
    EXPECT_TRUE(border);
    RemoveRecordingTheme();
}

}  // namespace
