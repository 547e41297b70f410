/*
 * Checks how a chart canvas handles the bitmap it draws on before anything reaches the panel.
 * InitWindow prepares the bitmap at the size of the user rectangle, drawing goes there in
 * coordinates that start at 0,0, and ShowImage copies the result to the target and moves the
 * canvas on to the default canvas. From then on ReDrawBitmap can repeat the copy without a new
 * drawing, until something such as Invalidate or a switch to monochrome makes the buffer stale.
 * The later tests cover who frees the bitmap, and what Assign and QueryInterface answer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/charts/canvas/TestCanvas3D.h"

namespace {

// A panel's canvas (the target) and the chart canvas that draws on it.
class CanvasBuffer : public ::testing::Test {
protected:
    // White is the untouched colour, so a later red pixel proves that something was copied there.
    CanvasBuffer() {
        target.SetSize(200, 120);
        Fill(target.Canvas(), clWhite, {0, 0, 200, 120});
    }
    static void Fill(TCanvas* Canvas, TColor Color, TRect R) {
        Canvas->Brush()->SetColor(Color);
        Canvas->FillRect(R);
    }
    TBitmap target;
    TTestCanvas3D canvas;
    // The rectangle is 80 by 50 and starts away from the origin, so buffer coordinates and target
    // coordinates can't be mixed up unnoticed: buffer 0,0 is target 30,20.
    const TRect user{30, 20, 110, 70};
};

TEST_F(CanvasBuffer, ABufferedDrawingStartsInABitmapOfTheUserRectangle) {
    EXPECT_TRUE(canvas.UseBuffer());
    // The answer is the rectangle to draw in: moved to the origin when buffered, the user
    // rectangle itself when drawing directly.
    EXPECT_EQ(canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, user), (TRect{0, 0, 80, 50}));
    ASSERT_NE(canvas.Bitmap(), nullptr);
    EXPECT_EQ(canvas.Bitmap()->Width(), 80);
    EXPECT_EQ(canvas.Bitmap()->Height(), 50);
    EXPECT_EQ(canvas.Canvas(), canvas.Bitmap()->Canvas());
    EXPECT_EQ(canvas.Bounds(), user);

    canvas.SetUseBuffer(false);
    EXPECT_EQ(canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, user), user);
    EXPECT_EQ(canvas.Canvas(), target.Canvas());
}

TEST_F(CanvasBuffer, ShowImageCopiesTheBufferAndOnlyThenCanItBeShownAgain) {
    canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, user);
    EXPECT_FALSE(canvas.ReDrawBitmap());
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect({0, 0, 80, 50});
    EXPECT_EQ(target.Canvas()->Pixels(30, 20), clWhite);   // nothing shows before the end

    TBitmap screen;
    screen.SetSize(200, 120);
    Fill(screen.Canvas(), clWhite, {0, 0, 200, 120});
    canvas.ShowImage(target.Canvas(), screen.Canvas(), user);
    EXPECT_EQ(target.Canvas()->Pixels(30, 20), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(109, 69), clRed);
    // Right and bottom are exclusive: the last copied pixel is 30 + 79 = 109 across and 20 + 49 =
    // 69 down, so 29 and 110 stay white.
    EXPECT_EQ(target.Canvas()->Pixels(29, 20), clWhite);
    EXPECT_EQ(target.Canvas()->Pixels(110, 69), clWhite);
    EXPECT_EQ(canvas.Canvas(), screen.Canvas());

    // A repaint with an unchanged buffer is a copy to the default canvas's corner.
    EXPECT_TRUE(canvas.ReDrawBitmap());
    EXPECT_EQ(screen.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(screen.Canvas()->Pixels(79, 49), clRed);
    EXPECT_EQ(screen.Canvas()->Pixels(80, 49), clWhite);

    canvas.Invalidate();
    EXPECT_FALSE(canvas.ReDrawBitmap());
    // Draw and show again first, or the Invalidate above would already explain the refusal below.
    canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, user);
    canvas.ShowImage(target.Canvas(), screen.Canvas(), user);
    canvas.SetMonochrome(true);   // a colour change needs a drawing too
    EXPECT_FALSE(canvas.ReDrawBitmap());
}

TEST_F(CanvasBuffer, SwitchingTheBufferOffFreesItUnlessKept) {
    canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, user);
    canvas.ShowImage(target.Canvas(), target.Canvas(), user);
    canvas.KeepBitmap = true;
    canvas.SetUseBuffer(false);
    ASSERT_NE(canvas.Bitmap(), nullptr);
    EXPECT_FALSE(canvas.ReDrawBitmap());   // the next paint draws
    canvas.SetUseBuffer(true);
    EXPECT_EQ(canvas.Canvas(), canvas.Bitmap()->Canvas());
    canvas.KeepBitmap = false;
    canvas.SetUseBuffer(false);
    EXPECT_EQ(canvas.Bitmap(), nullptr);
    EXPECT_EQ(canvas.Canvas(), nullptr);   // the freed buffer is drawn on no more
}

TEST_F(CanvasBuffer, ADeletedBufferCannotBeShownAgain) {
    canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, user);
    canvas.ShowImage(target.Canvas(), target.Canvas(), user);
    canvas.DeleteBitmap();
    EXPECT_FALSE(canvas.ReDrawBitmap());
    // ShowImage had already moved the canvas to the target, so deleting the bitmap leaves that in
    // place, whereas a canvas still drawing on its buffer ends up with none.
    EXPECT_EQ(canvas.Canvas(), target.Canvas());   // it was not drawing on the buffer
}

TEST_F(CanvasBuffer, ABitmapLentToTheCanvasStaysItsOwners) {
    auto lent = std::make_unique<TBitmap>();
    lent->SetSize(10, 10);
    {
        // The inner scope destroys the borrower while the lent bitmap is still owned outside, so
        // the width read afterwards shows that the destructor left it alone.
        TTestCanvas3D borrower;
        borrower.InitWindow(target.Canvas(), nullptr, clWhite, false, user);
        borrower.SetBitmap(lent.get());
        EXPECT_EQ(borrower.Bitmap(), lent.get());
        EXPECT_EQ(borrower.Canvas(), lent->Canvas());   // it was drawing on its buffer
        borrower.TransferBitmap(5, 5, target.Canvas());
    }
    EXPECT_EQ(lent->Width(), 10);   // still there after the canvas went
}

TEST_F(CanvasBuffer, AssignTakesMonochromeAndTheView) {
    TView3DOptions options(nullptr);
    TTestCanvas3D source;
    source.InitWindow(target.Canvas(), &options, clWhite, true, user);
    source.SetMonochrome(true);
    canvas.Assign(&source);
    EXPECT_TRUE(canvas.Monochrome());
    EXPECT_EQ(canvas.View3DOptions(), &options);
    void* found = nullptr;
    EXPECT_EQ(canvas.QueryInterface(IID_IInterface, &found), S_OK);
    EXPECT_EQ(found, static_cast<IInterface*>(&canvas));
    EXPECT_EQ(canvas.QueryInterface(TGUID{1, 2, 3, {}}, &found), E_NOINTERFACE);
    // Both answer a constant -1 and not a count, so the canvas on the stack is not kept or freed
    // by its references.
    EXPECT_EQ(canvas._AddRef(), -1);
    EXPECT_EQ(canvas._Release(), -1);
}

}  // namespace
