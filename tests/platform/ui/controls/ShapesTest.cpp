// Shapes: the pie slice between two angles, and the square kinds kept square.
#include "platform/ui/controls/Shapes.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/Snapshots.h"

using namespace probes;

TEST(Shapes, APieFromZeroToNinetyDegreesFillsTheUpperRightQuarter) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    form->SetColor(clWhite);
    auto* pie = new TPie(form);
    pie->SetParent(form);
    pie->SetBounds(20, 20, 101, 101);
    pie->Brush()->SetColor(clRed);
    pie->Pen()->SetColor(clRed);
    pie->SetAngles(0, 90);
    app.RunUntilIdle();

    int quarter[4] = {0, 0, 0, 0};  // upper right, upper left, lower left, lower right
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if ((app.Pixel(form->Handle(), 20 + x, 20 + y) & 0xFFFFFF) == 0xFF0000) {
                const bool right = x >= 50, upper = y <= 50;
                ++quarter[upper ? (right ? 0 : 1) : (right ? 3 : 2)];
            }
    // A quarter of a circle of radius 50 is about 1963 pixels; the others stay empty
    // but for the edges on the axes.
    EXPECT_NEAR(quarter[0], 1963, 120);
    EXPECT_LT(quarter[1] + quarter[2] + quarter[3], 110);

    // The scan's progress: a start angle later than the end still draws counter-clockwise.
    pie->SetAngles(89 - 500 * 359 / 1000, 90);
    app.SaveToPNG(pie, SnapshotPath("pie.png"));
}

TEST(Shapes, SquareKindsStaySquareAndCentred) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    form->SetColor(clWhite);
    auto* shape = new TShape(form);
    shape->SetParent(form);
    shape->SetBounds(10, 10, 100, 40);
    shape->SetShape(stSquare);
    shape->Brush()->SetColor(clBlue);
    app.RunUntilIdle();
    // A 40 x 40 square in the middle of the 100 wide control.
    EXPECT_EQ(app.Pixel(form->Handle(), 10 + 50, 10 + 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(app.Pixel(form->Handle(), 10 + 25, 10 + 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(app.Pixel(form->Handle(), 10 + 30, 10 + 20) & 0xFFFFFF, 0x000000u);  // the pen
}
