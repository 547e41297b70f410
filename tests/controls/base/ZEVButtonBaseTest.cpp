// The small mappings of the drawing and button units: light colours, focus styles,
// button borders and faces, standard glyphs, and the caption and layout settings.
#include <gtest/gtest.h>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVButtonBase.h"
#include "controls/base/ZEVGlyphTextLayout.h"
#include "controls/base/ZEVGraph.h"
#include "platform/sys/Modules.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

// Only the low seven bits choose the pair. 135 is 128 + 7, and 7 leaves both variables as they
// were, which the start values 1 and 2 make visible. 129 is 128 + 1 and gives the pair for 1.
TEST(DrawingMappings, LightColoursTakeTheLowSevenBits) {
    TColor light = 1, dark = 2;
    ZEVGetLightColors(static_cast<TZEVLightColor>(135), light, dark);
    EXPECT_EQ(light, 1);
    EXPECT_EQ(dark, 2);
    ZEVGetLightColors(static_cast<TZEVLightColor>(129), light, dark);
    EXPECT_EQ(light, 0xFF0000);
    EXPECT_EQ(dark, 0x800000);
    ZEVGetLightColors(lcNone, light, dark);
    EXPECT_EQ(light, clBtnFace);
}

TEST(DrawingMappings, FocusStylesAndButtonBorders) {
    EXPECT_EQ(ZEVConvertFocusStyle(fcGlyphText), 0x0100);
    EXPECT_EQ(ZEVConvertFocusStyle(fcText), 0x0040);
    EXPECT_EQ(ZEVConvertFocusStyle(fcNone), 0);
    for (int state = bsUp; state <= bsDefaultEd; ++state)
        EXPECT_EQ(ZEVGetButtonBevel(ubsWin31, static_cast<TZEVButtonState>(state)), 3);
    EXPECT_EQ(ZEVGetButtonBevel(ubsWin40Ext, bsDown), 2);
    EXPECT_EQ(ZEVGetButtonBevel(ubsFlat, bsDown), 1);
    EXPECT_TRUE(ZEVIsXPToolButton(ubsOffice));
    EXPECT_FALSE(ZEVIsXPToolButton(ubsWin40));
}

TEST(DrawingMappings, FacesOfTheDerivedStatesFollowUpAndDown) {
    TZEVButtonFaceTable faces;
    ZEVMMInitFace(faces);
    // Each source state gets a pair of its own, so a derived state shows which one it was copied
    // from. With true the mouse-over face is kept and the drag-over state takes it; with false the
    // mouse-over face itself is overwritten with the one for up.
    faces[bsUp] = {1, 2};
    faces[bsDown] = {3, 4};
    faces[bsMouseOver] = {5, 6};
    ZEVMMSynchronize(faces, true);
    EXPECT_EQ(faces[bsDragOver], (TZEVButtonFaceIndex{5, 6}));
    EXPECT_EQ(faces[bsDisabledDown], (TZEVButtonFaceIndex{3, 4}));
    ZEVMMSynchronize(faces, false);
    EXPECT_EQ(faces[bsMouseOver], (TZEVButtonFaceIndex{1, 2}));
    // The first number goes into the low 16 bits and the second into the high ones: 2 * 65536 + 7
    // = 0x20007.
    EXPECT_EQ(ZEVMMReturnFaceIndex(7, 2), 0x20007);
}

using StandardGlyphs = ControlLibraryTest;

TEST_F(StandardGlyphs, AKindCutsItsCellOutOfTheStrip) {
    TBitmap strip;
    strip.LoadFromResourceName(GetModuleHandle(nullptr), "ZEVBMPGLYPH");
    // The strip holds eight cells of 13 pixels, 8 * 13 = 104. The folder is the third, so its
    // column x is the strip's column 26 + x.
    ASSERT_EQ(strip.Width(), 104);
    TBitmap folder;
    ZEVGetGlyphKind(&folder, gkFolder);
    ASSERT_EQ(folder.Width(), 13);
    ASSERT_EQ(folder.Height(), 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(PixelAt(folder, x, y), PixelAt(strip, 26 + x, y)) << x << "," << y;
    ZEVGetGlyphKind(nullptr, gkFile);  // nothing to load into
}

TEST(CaptionSettings, AnglesSummariesAndOneChangePerCopy) {
    TZEVFxCaption caption;
    int changes = 0;
    caption.OnChange = [&](TObject*) { ++changes; };
    caption.SetAngle(360);
    EXPECT_EQ(caption.Angle(), 0);
    EXPECT_EQ(changes, 0);  // 360 is the angle it already had
    EXPECT_EQ(caption.GetSetStr(), "{Disabled}");
    caption.SetAngle(45);
    EXPECT_EQ(caption.GetSetStr(), "{ rot: 45°}");
    caption.SetStyle(tdSunken);
    EXPECT_EQ(caption.GetSetStr(), "{sunken, rot: 45°}");

    TZEVFxCaption other;
    other.SetOrientation(toBottomRight);
    other.Assign(&caption);
    // After copying both ways the two captions agree in style and angle. The copy counted below
    // therefore signals once although neither value is new.
    caption.Assign(&other);
    other.OnChange = [&](TObject*) { ++changes; };
    // Both captions now count into the same variable, so it is cleared just before the copy under
    // test.
    changes = 0;
    other.Assign(&caption);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(other.Style(), tdSunken);
    EXPECT_EQ(other.Angle(), 45);
    EXPECT_EQ(other.Orientation(), toBottomRight);  // the orientation is not copied

    TZEVButtonLayout layout;
    EXPECT_EQ(layout.Alignment(), agCenter);
    // 11 is not taken over: the size reads back as 3, not as the number given.
    layout.SetArrowSize(11);
    EXPECT_EQ(layout.ArrowSize(), 3);
}

} // namespace
