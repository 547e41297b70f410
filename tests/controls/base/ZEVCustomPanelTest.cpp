// The panel chain: children aligned inside the bevel, the Windows-mode border as the
// window's own, the background buffer of a parent panel and what transparent children
// copy from it, the fill panel's gradient buffer and its caption.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVImageList.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Forms.h"
#include "platform/win/Windows.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using PanelChain = ControlLibraryTest;

// Checks what a panel passes on to its contents: the space left inside its bevel, the background
// buffer its children copy, and the caption it draws. Each test builds panels on a shown form,
// changes a property or the size, and lets the loop run idle before reading bounds, buffers or
// pixels. The sizes and the image pattern are chosen so that a wrong offset or a stale buffer
// gives a different number.
TForm* PanelForm(HeadlessApp& App) {
    auto* form = App.CreateForm<TForm>();
    form->SetBounds(100, 100, 320, 220);
    form->Show();
    App.RunUntilIdle();
    return form;
}

template <class T>
T* PlaceIn(TWinControl* Parent, int Left, int Top, int Width, int Height) {
    // The parent also owns the control, so a child placed in a panel goes away together with that
    // panel.
    auto* c = new T(Parent);
    c->SetParent(Parent);
    c->SetBounds(Left, Top, Width, Height);
    return c;
}

TEST_F(PanelChain, ChildrenAreAlignedInsideTheCustomBevel) {
    TForm* form = PanelForm(app);
    auto* panel = PlaceIn<TZEVCustomBevelPanel>(form, 10, 10, 120, 80);
    auto* child = PlaceIn<TZEVCustomControl>(panel, 30, 30, 10, 10);
    // From here the bounds given above no longer count. The bevel is set afterwards, so its change
    // alone has to align the child again.
    child->SetAlign(alClient);
    panel->Bevel()->SetStyleOuter(bvRaised);
    panel->Bevel()->SetWidthOuter(2);
    app.RunUntilIdle();
    const TRect client = panel->ClientRect();
    // The bevel takes 2 pixels from each side: a client area of 120 by 80 leaves {2, 2, 118, 78}.
    EXPECT_EQ(child->BoundsRect(), (TRect{2, 2, client.Width() - 2, client.Height() - 2}));
}

struct WindowsModeCase {
    bool ctl3D;
    // The border bits expected after masking; in each case one of the two is zero, so the border
    // is carried by a single style.
    DWORD exStyle, style;
};
class PanelWindowsMode : public PanelChain, public ::testing::WithParamInterface<WindowsModeCase> {};

TEST_P(PanelWindowsMode, TheBorderIsTheWindowsOwn) {
    const WindowsModeCase& c = GetParam();
    TForm* form = PanelForm(app);
    auto* panel = PlaceIn<TZEVCustomBevelPanel>(form, 10, 10, 120, 80);
    panel->SetCtl3D(c.ctl3D);
    panel->Bevel()->SetMode(bmWindows);
    app.RunUntilIdle();
    // The border lies outside the client area, so nothing is left for the bevel to take from it.
    EXPECT_EQ(panel->BevelExt(), 0);
    EXPECT_EQ(GetWindowLong(panel->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, c.exStyle);
    EXPECT_EQ(GetWindowLong(panel->Handle(), GWL_STYLE) & WS_BORDER, c.style);
    // A zero extent doesn't make the panel count as empty, because the window still has its
    // border.
    EXPECT_FALSE(panel->GetEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelWindowsMode,
                         ::testing::Values(WindowsModeCase{true, WS_EX_CLIENTEDGE, 0},
                                           WindowsModeCase{false, 0, WS_BORDER}));

// An image of distinct pixels, so that a copy shows where it came from.
std::unique_ptr<TBitmap> Patterned(int Size) {
    auto b = WhiteBitmap(Size, Size);
    // Red tells the column and green the row. A colour byte holds steps of 12 up to 21 * 12 = 252,
    // so a pattern wider than 22 pixels would repeat its values.
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) b->Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(x * 12, y * 12, 90)));
    return b;
}

TEST_F(PanelChain, ImageBufferGrowsButNeverShrinksAndChildrenCopyIt) {
    TForm* form = PanelForm(app);
    auto* list = new TZEVImageList(form);
    list->Add();
    // The temporary bitmap is destroyed at the end of this statement, so the checks below rely on
    // the list not needing its pointer later.
    list->Item(0)->Add(Patterned(16).get(), nullptr);
    auto* panel = PlaceIn<TZEVCustomParentPanel>(form, 10, 10, 100, 40);
    panel->SetImageList(list);
    // Neither 21 nor 5 is a multiple of the 16 pixel tile, so a child that copied from the
    // buffer's corner instead of its own place would show other colours.
    auto* child = PlaceIn<TZEVCustomPanel>(panel, 21, 5, 30, 20);
    child->SetTransparent(true);
    app.RunUntilIdle();
    TBitmap* buffer = panel->BackBitmap();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Width(), 100);
    EXPECT_EQ(buffer->Height(), 40);
    // 37 and 21 both leave 5 when divided by 16, so this is pixel {5, 5} of the image.
    EXPECT_EQ(PixelAt(*buffer, 37, 21), RGB(5 * 12, 5 * 12, 90));  // the image tiled

    // The child shows the buffer at its own place.
    for (TPoint p : {TPoint{0, 0}, TPoint{10, 3}, TPoint{29, 19}})
        EXPECT_EQ(app.Pixel(child->Handle(), p.X, p.Y) & 0xFFFFFF,
                  static_cast<std::uint32_t>(GetRValue(PixelAt(*buffer, 21 + p.X, 5 + p.Y)) << 16 |
                                             GetGValue(PixelAt(*buffer, 21 + p.X, 5 + p.Y)) << 8 |
                                             GetBValue(PixelAt(*buffer, 21 + p.X, 5 + p.Y))))
            << p.X << "," << p.Y;

    // Smaller in both directions, yet the buffer keeps its 100 by 40.
    panel->SetBounds(10, 10, 60, 30);
    app.RunUntilIdle();
    EXPECT_EQ(panel->BackBitmap()->Width(), 100);
    EXPECT_EQ(panel->BackBitmap()->Height(), 40);
    panel->SetBounds(10, 10, 150, 60);
    app.RunUntilIdle();
    // Fetched again, since growing may have put another bitmap in place of the one held above.
    buffer = panel->BackBitmap();
    EXPECT_EQ(buffer->Width(), 150);
    EXPECT_EQ(buffer->Height(), 60);
    // 149 = 9 * 16 + 5 and 59 = 3 * 16 + 11. This corner lies outside the old 100 by 40, so it is
    // right only if the tiling was drawn again after growing.
    EXPECT_EQ(PixelAt(*buffer, 149, 59), RGB(5 * 12, 11 * 12, 90));  // redrawn out to the new edge

    panel->SetImageList(nullptr);
    // No loop run comes before this check: the buffer has to be gone as soon as the list is
    // removed.
    EXPECT_EQ(panel->BackBitmap(), nullptr);  // nothing to show: no buffer
}

// A child that counts the colour changes its parent sends it.
class ColourCountingPanel : public TZEVCustomPanel {
public:
    using TZEVCustomPanel::TZEVCustomPanel;
    int ColourChanges = 0;

protected:
    void WndProc(TMessage& Message) override {
        // Counted before the base class handles the message, which is then passed on so that the
        // panel behaves as usual.
        if (Message.Msg == CM_COLORCHANGED) ++ColourChanges;
        TZEVCustomPanel::WndProc(Message);
    }
};

struct FillResizeCase {
    TZEVFillStyle style;
    int bufferWidth;   // after shrinking from 120 to 80
    int colourChanges;
};
class PanelFillResize : public PanelChain, public ::testing::WithParamInterface<FillResizeCase> {};

TEST_P(PanelFillResize, AGradientIsRedrawnAtEverySizeAndChildrenRepaint) {
    const FillResizeCase& c = GetParam();
    TForm* form = PanelForm(app);
    auto* panel = PlaceIn<TZEVCustomPanelFill>(form, 10, 10, 120, 60);
    panel->FillObject()->SetStyle(c.style);
    auto* child = PlaceIn<ColourCountingPanel>(panel, 5, 5, 20, 20);
    app.RunUntilIdle();
    ASSERT_NE(panel->BackBitmap(), nullptr);
    // Building and first showing the panel may have sent colour changes too; only those caused by
    // the resize are to count.
    child->ColourChanges = 0;
    panel->SetBounds(10, 10, 80, 50);
    app.RunUntilIdle();
    EXPECT_EQ(panel->BackBitmap()->Width(), c.bufferWidth);
    EXPECT_EQ(child->ColourChanges, c.colourChanges);
}

// A gradient depends on the panel's size, so its buffer shrinks to 80 and the child is told once.
// A brush fill looks the same at a smaller size, so the buffer stays at 120 and the child hears
// nothing.
INSTANTIATE_TEST_SUITE_P(Styles, PanelFillResize,
                         ::testing::Values(FillResizeCase{sfGradient, 80, 1}, FillResizeCase{sfBrush, 120, 0}));

TEST_F(PanelChain, RotatedCaptionSwitchesABitmapFaceToArial) {
    TForm* form = PanelForm(app);
    auto* panel = PlaceIn<TZEVCustomPanelFill>(form, 10, 10, 120, 60);
    panel->Font()->SetName("MS Sans Serif");
    app.RunUntilIdle();
    // An angle of zero needs no rotated font, so the name must survive; this shows that the switch
    // below comes from the angle itself.
    panel->CaptionFx()->SetAngle(0);
    EXPECT_EQ(panel->Font()->Name(), "MS Sans Serif");
    // GDI can't rotate a bitmap font such as MS Sans Serif, so the panel has to move to a scalable
    // face.
    panel->CaptionFx()->SetAngle(90);
    EXPECT_EQ(panel->Font()->Name(), "Arial");
    // The panel now has a font of its own, which a change of the form's font must not replace.
    EXPECT_FALSE(panel->ParentFont());

    // Has no parent and no owner, so the switch must work from the font and the angle alone; the
    // object ends with the test.
    TZEVCustomPanelFill alone(nullptr);  // no window yet
    alone.Font()->SetName("MS Sans Serif");
    alone.CaptionFx()->SetAngle(45);
    EXPECT_EQ(alone.Font()->Name(), "Arial");
}

// The box around the pixels of Ink within R.
TRect InkBox(HeadlessApp& App, TWinControl* Control, const TRect& R, std::uint32_t Background) {
    // Starts inside out, so the first ink pixel sets all four sides. Without ink, Left stays at
    // R.Right and Right at R.Left, which a caller can tell by Left not being below Right.
    TRect box{R.Right, R.Bottom, R.Left, R.Top};
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if ((App.Pixel(Control->Handle(), x, y) & 0xFFFFFF) != Background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom lie one past the last ink pixel, as in other rectangles, so
                // that Width and Height come out as pixel counts.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

struct CaptionCase {
    int angle;
    const char* snapshot;
};
class PanelFillCaption : public PanelChain, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(PanelFillCaption, CentredCaptionInkSitsInTheMiddleInsideTheBevel) {
    const CaptionCase& c = GetParam();
    TForm* form = PanelForm(app);
    auto* panel = PlaceIn<TZEVCustomPanelFill>(form, 10, 10, 160, 90);
    panel->Bevel()->SetStyleOuter(bvLowered);
    panel->Bevel()->SetWidthOuter(3);
    panel->Bevel()->SetBorderWidth(4);  // the flat band, inside the bevel
    // One plain background colour lets InkBox take every other pixel as part of the caption.
    panel->SetColor(clWhite);
    panel->Font()->SetName("MS Sans Serif");
    panel->Font()->SetSize(14);
    panel->SetCaption("Caption");
    panel->CaptionFx()->SetAngle(c.angle);
    app.RunUntilIdle();
    // Saved before the measuring, so there is a picture to look at when a check below fails.
    ASSERT_TRUE(app.SaveToPNG(panel, SnapshotPath(c.snapshot)));

    const TRect inside = panel->BeveledRect();
    // The bevel of 3 and the band of 4 take 7 from each side of 160 by 90: 160 - 7 = 153 and 90 -
    // 7 = 83.
    ASSERT_EQ(inside, (TRect{7, 7, 153, 83}));
    const TRect ink = InkBox(app, panel, inside, 0xFFFFFF);
    ASSERT_LT(ink.Left, ink.Right) << "no caption drawn";
    const TPoint inkCentre{ink.Left + ink.Right, ink.Top + ink.Bottom};  // doubled, to stay in whole pixels
    const TPoint middle{inside.Left + inside.Right, inside.Top + inside.Bottom};
    // Both sums are twice the centre, so a difference of 4 allows the ink to sit 2 pixels off. For
    // this panel the middle sums are 7 + 153 = 160 and 7 + 83 = 90.
    EXPECT_NEAR(inkCentre.X, middle.X, 4) << ink.Left << ".." << ink.Right;
    EXPECT_NEAR(inkCentre.Y, middle.Y, 4) << ink.Top << ".." << ink.Bottom;
    // Centring alone would also pass for a caption that was never turned; ink taller than wide
    // shows that it was.
    if (c.angle == 90) {
        EXPECT_GT(ink.Height(), ink.Width());  // standing upright
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, PanelFillCaption,
                         ::testing::Values(CaptionCase{0, "zev_panel_fill_caption_centred.png"},
                                           CaptionCase{90, "zev_panel_fill_caption_rotated_centred.png"}));

}  // namespace
