// The graphic control chain: update brackets, bounds events, mouse enter and exit,
// transparency, the bevel painted over the parent, the background taken from a
// container, and the image-list link.
#include <gtest/gtest.h>

#include <string>

#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVControl.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using GraphicChain = ControlLibraryTest;

// A graphic control that counts its paints and copies its background when asked to.
class CountingGraphicControl : public TZEVGraphicControl {
public:
    using TZEVGraphicControl::TZEVGraphicControl;
    // Tests compare this with an earlier reading and not with a fixed number, because showing the
    // form already causes paints.
    int Paints = 0;
    bool CopyBackground = false;

protected:
    // The background goes down before the inherited painting, which would otherwise be covered by
    // it.
    void Paint() override {
        ++Paints;
        if (CopyBackground) BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0);
        TZEVGraphicControl::Paint();
    }
};

// The loop runs until idle before the form is returned, so its first paint is over when a test
// starts to count.
TForm* ChainShownForm(HeadlessApp& App, TColor Color) {
    auto* form = App.CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 200);
    form->SetColor(Color);
    form->Show();
    App.RunUntilIdle();
    return form;
}

// Reads a window pixel without its top byte. The result has red in the high byte, so clRed reads
// as 0xFF0000, the reverse of what PixelAt gives for bitmaps.
std::uint32_t ChainRgb(HeadlessApp& App, TForm* Form, int X, int Y) { return App.Pixel(Form->Handle(), X, Y) & 0xFFFFFF; }

TEST_F(GraphicChain, LoweredBevelIsPaintedOverTheParent) {
    TForm* form = ChainShownForm(app, clRed);
    auto* ctl = new TZEVGraphicControl(form);
    ctl->SetParent(form);
    // Passing the control's own width and height moves it and keeps its default size, which the
    // assertions below expect to be 30 by 30.
    ctl->SetBounds(10, 10, ctl->Width(), ctl->Height());
    ctl->Bevel()->SetStyleOuter(bvLowered);
    app.RunUntilIdle();
    ASSERT_EQ(ctl->Width(), 30);
    ASSERT_EQ(ctl->Height(), 30);
    ASSERT_TRUE(app.SaveToPNG(form, SnapshotPath("zev_graphic_control_lowered_bevel.png")));
    // The lowered look is grey on the left and top and white on the right and bottom. The two
    // shared corners are the telling points: the bottom left one is grey and the top right one
    // white.
    for (TPoint p : {TPoint{0, 0}, TPoint{0, 29}, TPoint{15, 0}})
        EXPECT_EQ(ChainRgb(app, form, 10 + p.X, 10 + p.Y), 0x808080u) << p.X << "," << p.Y;
    for (TPoint p : {TPoint{29, 0}, TPoint{29, 29}, TPoint{15, 29}})
        EXPECT_EQ(ChainRgb(app, form, 10 + p.X, 10 + p.Y), 0xFFFFFFu) << p.X << "," << p.Y;
    EXPECT_EQ(ChainRgb(app, form, 10 + 15, 10 + 15), 0xFF0000u);  // transparent inside
}

TEST_F(GraphicChain, UpdateBracketsAndIndexes) {
    TForm* form = ChainShownForm(app, clBtnFace);
    auto* ctl = new CountingGraphicControl(form);
    ctl->SetParent(form);
    app.RunUntilIdle();

    ctl->BeginUpdate();
    // The brackets nest, so two begins need two ends. The first EndUpdate(true) must neither
    // repaint nor end the updating state.
    ctl->BeginUpdate();
    ctl->Bevel()->SetStyleOuter(bvRaised);  // no repaint while updating
    ctl->EndUpdate(true);
    // Read before the loop runs, so that a repaint queued too early would show up in the next
    // comparison.
    const int before = ctl->Paints;
    app.RunUntilIdle();
    EXPECT_EQ(ctl->Paints, before);
    EXPECT_TRUE(ctl->IsUpdating());
    ctl->EndUpdate(true);
    app.RunUntilIdle();
    EXPECT_GT(ctl->Paints, before);
    EXPECT_FALSE(ctl->IsUpdating());
    ctl->EndUpdate(true);  // unbalanced: the counter stays at 0
    EXPECT_FALSE(ctl->IsUpdating());

    // The first argument selects the property: 0 is the image index and 1 the list index. Negative
    // values are ignored, so -1 leaves the 3 in place and -5 leaves the list index at 0.
    ctl->SetIndex(0, 3);
    ctl->SetIndex(0, -1);
    ctl->SetIndex(1, -5);
    EXPECT_EQ(ctl->ImageIndex(), 3);
    EXPECT_EQ(ctl->ListIndex(), 0);
    EXPECT_TRUE(ctl->IMLEmpty());
}

TEST_F(GraphicChain, BoundsEventTellsWhatChangedUnlessLoading) {
    TForm* form = ChainShownForm(app, clBtnFace);
    auto* ctl = new TZEVGraphicControl(form);
    ctl->SetParent(form);
    std::vector<TZEVBoundsChangeStates> heard;
    ctl->OnBoundsChange = [&](TObject*, TZEVBoundsChangeStates State) { heard.push_back(State); };

    // The control already measures 30 by 30, so this is a pure move. The next call only widens it,
    // and the third repeats the same bounds and is not reported: three calls, two events.
    ctl->SetBounds(5, 0, 30, 30);
    ctl->SetBounds(5, 0, 40, 30);
    ctl->SetBounds(5, 0, 40, 30);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0] == TZEVBoundsChangeStates{bcPos});
    EXPECT_TRUE(heard[1] == TZEVBoundsChangeStates{bcSize});

    form->BeginLoading();
    // Position and size both change here, but the form is loading, so the handler does not hear of
    // it and the count stays at 2.
    ctl->SetBounds(50, 50, 10, 10);
    form->EndLoading();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(GraphicChain, MouseEnterAndExitOnlyWhileEnabled) {
    TForm* form = ChainShownForm(app, clBtnFace);
    auto* ctl = new TZEVGraphicControl(form);
    ctl->SetParent(form);
    ctl->SetBounds(20, 20, 30, 30);
    String heard;
    ctl->OnMouseEnter = [&](TObject*) { heard += "enter "; };
    ctl->OnMouseExit = [&](TObject*) { heard += "exit "; };
    app.RunUntilIdle();

    // Starts outside the control, which covers 20 to 50 in both directions, so the move to 30, 30
    // really enters it.
    app.MouseMove(form->Handle(), {100, 100});
    app.MouseMove(form->Handle(), {30, 30});
    app.MouseMove(form->Handle(), {100, 100});
    EXPECT_EQ(heard, "enter exit ");

    ctl->SetEnabled(false);
    // The same two moves as before add nothing to the text once the control is disabled.
    app.MouseMove(form->Handle(), {30, 30});
    app.MouseMove(form->Handle(), {100, 100});
    EXPECT_EQ(heard, "enter exit ");
}

TEST_F(GraphicChain, OpaqueControlPaintsAtOnceWithoutItsParent) {
    TForm* form = ChainShownForm(app, clBtnFace);
    int formPaints = 0;
    form->OnPaint = [&](TObject*) { ++formPaints; };
    auto* ctl = new CountingGraphicControl(form);
    ctl->SetParent(form);
    app.RunUntilIdle();

    const int paints = ctl->Paints;
    // The form has painted while it was being set up, so its count starts again from here.
    formPaints = 0;
    // An opaque control covers its whole area, so it can repaint immediately and the form behind
    // it need not paint at all. The transparent case below depends on the parent painting first.
    ctl->SetTransparent(false);
    EXPECT_TRUE(ctl->ControlStyle().contains(csOpaque));
    EXPECT_GT(ctl->Paints, paints);  // before the loop runs
    app.RunUntilIdle();
    EXPECT_EQ(formPaints, 0);

    ctl->SetTransparent(true);
    EXPECT_FALSE(ctl->ControlStyle().contains(csOpaque));
    app.RunUntilIdle();
    EXPECT_GT(formPaints, 0);  // the parent paints under it
}

// A container that offers a patterned picture under its children, or passes the
// question on to its own parent when it has none.
class PatternPanel : public TCustomControl, public IZEVBackground {
public:
    explicit PatternPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
    // Owned by the panel. While it is null, the panel answers from its own parent's background.
    std::unique_ptr<TBitmap> Pattern;

    // Answers for IZEVBackground only. The cast matters because the class has two bases: the
    // caller must receive the address of the interface part and not that of the control.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
        *Obj = IID == IZEVBackground::IID ? static_cast<IZEVBackground*>(this) : nullptr;
        return *Obj != nullptr ? S_OK : E_NOINTERFACE;
    }
    // The panel is not reference counted. It belongs to its owner component, and releasing an
    // interface pointer must not destroy it.
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }
    // The bitmap stays the panel's property, so callers only borrow it.
    TBitmap* BackBitmap() override { return Pattern ? Pattern.get() : ZEVBackBitmap(this); }
    bool BackBitmapCheck() override { return Pattern != nullptr || ZEVBackBitmapCheck(this); }
    bool BackDrawArea(TCanvas*, const TRect&, const TPoint&, Integer) override { return false; }
    bool isTransparentSet() override { return true; }
    // A panel with a pattern is the end of the chain, and the point is already in the pattern's
    // coordinates. Without one the point goes on to the parent, shifted by this panel's position.
    TPoint BackMapPoint(const TPoint& P) override { return Pattern ? P : ZEVBackMapPoint(this, P); }
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override {}
    TControl* BackControl(Integer Index) override { return Controls(Index); }
    Integer BackControlCount() override { return ControlCount(); }
};

// Builds a picture in which no two pixels are alike: red is twice the column and green twice the
// row. An offset that is wrong by one pixel therefore changes the colour. The largest value, 99 *
// 2 = 198, still fits a byte.
std::unique_ptr<TBitmap> ChainPattern() {
    auto b = WhiteBitmap(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) b->Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(x * 2, y * 2, 90)));
    return b;
}

TEST_F(GraphicChain, TransparentControlCopiesItsContainersBackground) {
    TForm* form = ChainShownForm(app, clBtnFace);
    auto* outer = new PatternPanel(form);
    outer->SetParent(form);
    outer->SetBounds(0, 0, 100, 100);
    outer->Pattern = ChainPattern();
    // This panel gets no pattern, so a question from its child has to travel through it to the
    // outer one.
    auto* inner = new PatternPanel(form);
    inner->SetParent(outer);
    inner->SetBounds(7, 9, 60, 60);
    auto* direct = new CountingGraphicControl(form);
    direct->SetParent(outer);
    direct->SetBounds(75, 80, 10, 10);  // clear of the inner panel's window
    auto* nested = new CountingGraphicControl(form);
    nested->SetParent(inner);
    nested->SetBounds(3, 4, 10, 10);

    EXPECT_TRUE(direct->BackBitmapCheck());
    // The control's position is added to the point: 75 + 1 = 76 and 80 + 2 = 82.
    EXPECT_EQ(direct->BackMapPoint({1, 2}), (TPoint{76, 82}));
    EXPECT_TRUE(nested->BackBitmapCheck());
    EXPECT_EQ(nested->BackMapPoint({0, 0}), (TPoint{10, 13}));  // the offsets add up

    auto target = WhiteBitmap(10, 10);
    EXPECT_TRUE(nested->BackDrawArea(target->Canvas(), {0, 0, 10, 10}, {0, 0}, 0));
    EXPECT_EQ(PixelAt(*target, 0, 0), PixelAt(*outer->Pattern, 10, 13));
    // The far corner proves that the area is copied and not filled: 10 + 9 = 19 and 13 + 9 = 22.
    EXPECT_EQ(PixelAt(*target, 9, 9), PixelAt(*outer->Pattern, 19, 22));

    // Painted on screen, the control shows the pattern at its place.
    direct->CopyBackground = true;
    app.RunUntilIdle();
    direct->Invalidate();
    app.RunUntilIdle();
    const COLORREF expected = PixelAt(*outer->Pattern, 80, 85);
    const std::uint32_t shown = app.Pixel(outer->Handle(), 80, 85) & 0xFFFFFF;
    // Swaps red and blue, because the pattern is read as a COLORREF and the window is not. The
    // pixel at 80, 85 has red 160, green 170 and blue 90, so 0x5AAAA0 becomes 0xA0AA5A.
    EXPECT_EQ(shown, ((expected & 0xFF) << 16) | (expected & 0xFF00) | ((expected >> 16) & 0xFF));

    // A change of the background reaches the other users, which repaint.
    auto* other = new CountingGraphicControl(form);
    other->SetParent(outer);
    other->SetBounds(85, 5, 10, 10);
    app.RunUntilIdle();
    const int directPaints = direct->Paints, otherPaints = other->Paints;
    // The first argument is the control that caused the update. It is left out, so its paint count
    // must stay the same while its sibling repaints.
    ZEVBackUpdate(direct, outer);
    app.RunUntilIdle();
    EXPECT_EQ(direct->Paints, directPaints);
    EXPECT_GT(other->Paints, otherPaints);

    // Without a picture on offer the control leaves the area to its parent.
    outer->Pattern.reset();
    EXPECT_FALSE(nested->BackBitmapCheck());
    EXPECT_EQ(nested->BackBitmap(), nullptr);
    // With no picture anywhere up the chain the point comes back unmapped, without the offsets of
    // the panels.
    EXPECT_EQ(nested->BackMapPoint({1, 1}), (TPoint{1, 1}));
    auto untouched = WhiteBitmap(10, 10);
    nested->BackDrawArea(untouched->Canvas(), {0, 0, 10, 10}, {0, 0}, 0);
    EXPECT_EQ(PixelAt(*untouched, 5, 5), clWhite);
}

TEST_F(GraphicChain, FreedImageListIsDroppedAndGlobalListsStreamAsIdentifiers) {
    TForm* form = ChainShownForm(app, clBtnFace);
    auto* ctl = new TZEVGraphicControl(form);
    auto* dialog = new TZEVContainerComponent(form);
    auto* list = new TZEVImageList(form);
    ctl->SetImageList(list);
    dialog->SetImageList(list);
    // Both users still point at the list here. Its destruction must clear their references, or
    // they would be left with dangling pointers.
    delete list;
    EXPECT_EQ(ctl->ImageList(), nullptr);
    EXPECT_EQ(dialog->ImageList(), nullptr);

    // Returns the streamed bytes as a string so that they can be searched for a marker. The size
    // is passed explicitly because the data is binary and a zero byte would otherwise end the
    // text.
    auto streamed = [](TComponent* C) {
        TMemoryStream s;
        s.WriteComponent(C);
        return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
    };
    auto* local = new TZEVImageList(form);
    dialog->SetImageList(local);
    EXPECT_EQ(streamed(dialog).find("Internal"), std::string::npos);
    // A global list leaves a marker in the stream: ZEVIML30 for the container component and
    // Internal for the control below.
    dialog->SetImageList(ZEVContainer->ImageList());
    EXPECT_NE(streamed(dialog).find("ZEVIML30"), std::string::npos);
    ctl->SetImageList(ZEVContainer->ImageList());
    EXPECT_NE(streamed(ctl).find("Internal"), std::string::npos);
    // The global list is shared, so this form's components let go of it before the test ends.
    ctl->SetImageList(nullptr);
    dialog->SetImageList(nullptr);
}

}  // namespace
