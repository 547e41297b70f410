// Button faces: the pressed and raised borders of the plain styles with the content
// rectangle they leave, the Office styles, and the theme part and state each style and
// state asks the visual style for.
#include <gtest/gtest.h>

#include "controls/base/ZEVButtonFace.h"
#include "platform/gfx/Themes.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using ButtonFace = ControlLibraryTest;

// The three channels are equal in each of these, so the blue-green-red order of a COLORREF makes
// no difference to them.
constexpr COLORREF Grey = 0x808080, Black = 0, White = 0xFFFFFF;

// Checks the frames pixel by pixel from the corner inwards, and the content rectangle the call
// leaves behind. Both cases pass the focus flag, so the outermost pixel is black whether or not
// the button is down.
TEST_F(ButtonFace, Win40HeldDownIsABlackAndAGreyFrameWithTheContentMoved) {
    struct Case {
        TZEVButtonState state;
        COLORREF corner, inner;
        TRect content;
    };
    // The content starts at 4, 4 in both states. Held down, its right and bottom edges lie two
    // pixels further out, 73 and 23 instead of 71 and 21.
    const Case cases[] = {
        {zev_button::bsDown, Black, Grey, {4, 4, 73, 23}},
        {zev_button::bsUp, ColorToRGB(clBtnHighlight), ColorToRGB(clBtnHighlight), {4, 4, 71, 21}},
    };
    for (const Case& c : cases) {
        auto b = WhiteBitmap(75, 25);
        // The rectangle goes in as the whole button and comes back as the content area, so each
        // case needs a new one.
        TRect r{0, 0, 75, 25};
        EXPECT_TRUE(ZEVDrawBtnFace(b->Canvas(), false, r, ubsWin40, c.state, BFF_WIN31CORNERS | BFF_FOCUSED, clBtnFace));
        EXPECT_EQ(r, c.content) << int(c.state);
        if (c.state == zev_button::bsDown) {
            EXPECT_EQ(PixelAt(*b, 0, 0), Black);
            EXPECT_EQ(PixelAt(*b, 74, 24), Black);
            EXPECT_EQ(PixelAt(*b, 1, 1), Grey);
            EXPECT_EQ(PixelAt(*b, 73, 23), Grey);
        } else {
            // Focused but not pressed: the black outline of the active look, a raised frame inside.
            EXPECT_EQ(PixelAt(*b, 0, 0), Black);
            EXPECT_EQ(PixelAt(*b, 1, 1), c.inner);
        }
        EXPECT_EQ(PixelAt(*b, 37, 12), ColorToRGB(clBtnFace));
    }
}

TEST_F(ButtonFace, OfficeStylesDrawOnlyWhatDiffersFromTheFace) {
    struct Case {
        TZEVUserButtonStyle style;
        bool hot;
        TZEVButtonState state;
        COLORREF edge, middle;
    };
    // Edge and middle are COLORREF values with blue in the high byte: 0xC66931 is red 0x31, green
    // 0x69, blue 0xC6. The transparent style at rest leaves the white bitmap as it was, while the
    // plain one fills it with the face colour.
    const Case cases[] = {
        {ubsOffice, false, zev_button::bsUp, ColorToRGB(clBtnFace), ColorToRGB(clBtnFace)},
        {ubsOfficeTransp, false, zev_button::bsUp, White, White},
        {ubsOfficeTransp, true, zev_button::bsUp, 0xC66931, 0xEFD3C6},
        {ubsOffice, false, zev_button::bsDown, 0xC66931, 0xF7DFD6},
        {ubsOffice, true, bsOptionSet, 0xC66931, 0xE0A88D},
    };
    for (const Case& c : cases) {
        auto b = WhiteBitmap(40, 20);
        TRect r{0, 0, 40, 20};
        // With no theme handle the face is drawn by the code itself and the result is false. The
        // themed calls further down return true.
        EXPECT_FALSE(ZEVDrawBtnFaceExt(nullptr, b->Canvas(), c.hot, r, c.style, c.state, 0, clBtnFace, nullptr));
        EXPECT_EQ(PixelAt(*b, 0, 0), c.edge) << int(c.style) << " " << int(c.state);
        EXPECT_EQ(PixelAt(*b, 20, 10), c.middle) << int(c.style) << " " << int(c.state);
        // A pressed face moves its content by one pixel without resizing it: {3, 3, 37, 17}
        // becomes {4, 4, 38, 18}.
        const int shift = ZEVBtnStatePressed(c.state) ? 1 : 0;
        EXPECT_EQ(r, (TRect{3 + shift, 3 + shift, 37 + shift, 17 + shift}));
    }
}

TEST_F(ButtonFace, FlatStyles) {
    for (int s = ubsWin31; s <= ubsWin40Ext; ++s) {
        const auto style = static_cast<TZEVUserButtonStyle>(s);
        const bool flat = style == ubsBoldFlat || style == ubsFlat || style == ubsFlatUnColored ||
                          style == ubsNavigator || style == ubsExplorer || style == ubsExplorerColored;
        EXPECT_EQ(ZEVDrawBtnIsFlat(style), flat) << s;
    }
}

TEST_F(ButtonFace, EveryStyleAndStateDrawsWithinItsRectangle) {
    // A contact sheet on aqua: the style picks the column, 50 pixels wide, and the state picks the
    // row, 26 high. Adding a style or a state to the enumerations means enlarging it.
    auto sheet = WhiteBitmap(14 * 50, 9 * 26, clAqua);
    for (int s = ubsWin31; s <= ubsWin40Ext; ++s)
        for (int st = zev_button::bsUp; st <= bsDefaultEd; ++st) {
            // Each cell is inset by two pixels, which leaves a gap to its neighbours. With s = 1
            // and st = 2 it is {52, 54, 98, 76}.
            TRect cell{s * 50 + 2, st * 26 + 2, s * 50 + 48, st * 26 + 24};
            TRect r = cell;
            ZEVDrawBtnFaceExt(nullptr, sheet->Canvas(), st == bsMouseOver, r, static_cast<TZEVUserButtonStyle>(s),
                              static_cast<TZEVButtonState>(st), BFF_WIN31CORNERS, clBtnFace, nullptr);
            EXPECT_TRUE(r.Left > cell.Left && r.Right < cell.Right) << s << " " << st;
            // Nothing spills into the gap beside the cell.
            EXPECT_EQ(PixelAt(*sheet, cell.Left - 1, cell.Top + 5), 0xFFFF00u) << s << " " << st;
        }
    SaveSurfaceToPNG(sheet->Surface(), SnapshotPath("button-faces.png"));
}

// Replaces the theme with one that records its draws, then compares class, part, state and
// rectangle with the table. Nothing is checked on the bitmap itself.
TEST_F(ButtonFace, ThemedFacesAskForTheirClassPartAndState) {
    struct Case {
        TZEVUserButtonStyle style;
        TZEVButtonState state;
        Word flags;
        bool hot;
        const char* cls;
        int part, themeState;
        int grow;
    };
    // The hot look can come from the BFF_HOT flag or from the hot argument, and the table has
    // both. For a split button the part changes too: 3 for the button and 4 for its drop-down.
    const Case cases[] = {
        {ubsWin40, zev_button::bsUp, 0, false, "BUTTON", 1, 1, 1},
        {ubsWin40, zev_button::bsDown, 0, false, "BUTTON", 1, 3, 1},
        {ubsWin40, zev_button::bsUp, BFF_HOT, false, "BUTTON", 1, 2, 1},
        {ubsWin40, zev_button::bsUp, BFF_FOCUSED, false, "BUTTON", 1, 5, 1},
        {ubsWin40, bsDisabledUp, 0, false, "BUTTON", 1, 4, 1},
        {ubsCombo, zev_button::bsUp, 0, true, "COMBOBOX", 1, 2, 0},
        {ubsCombo, bsDisabledDown, 0, false, "COMBOBOX", 1, 4, 0},
        {ubsFlat, bsOptionSet, 0, true, "TOOLBAR", 1, 6, 0},
        {ubsFlat, bsOptionSet, 0, false, "TOOLBAR", 1, 5, 0},
        {ubsFlat, bsDropDownOpen, BFF_SPLIT, false, "TOOLBAR", 3, 3, 0},
        {ubsOffice, zev_button::bsUp, BFF_SPLIT | BFF_SPLITDROPDOWN, false, "TOOLBAR", 4, 1, 0},
    };
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    for (const Case& c : cases) {
        // Each case must find its own draw at log[0], so the earlier ones are thrown away.
        log.clear();
        HTHEME theme = OpenThemeData(nullptr, c.cls);
        auto b = WhiteBitmap(40, 20);
        TRect r{0, 0, 40, 20};
        EXPECT_TRUE(ZEVDrawBtnFaceExt(nullptr, b->Canvas(), c.hot, r, c.style, c.state, c.flags | BFF_THEMED, clBtnFace,
                                      theme));
        // This must be an ASSERT, since the lines below index the first entry and an empty log has
        // none.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].ClassList, c.cls);
        EXPECT_EQ(log[0].Part, c.part) << c.cls << " " << int(c.state);
        EXPECT_EQ(log[0].State, c.themeState) << c.cls << " " << int(c.state);
        // The push button's theme part is drawn one pixel beyond the face on each side, {-1, -1,
        // 41, 21}; the other classes use the face exactly. The content rectangle below is the same
        // for both.
        EXPECT_EQ(log[0].Rect, (TRect{-c.grow, -c.grow, 40 + c.grow, 20 + c.grow}));
        EXPECT_EQ(r, (TRect{3, 3, 37, 17}));
        CloseThemeData(theme);
    }
    // The recorder was given the address of the local log, so it is removed before the log goes
    // out of scope.
    RemoveRecordingTheme();
}

}  // namespace
