// A group box's caption sits in a gap of its etched frame, 8 pixels in from the left.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/Painting.h"
#include "tests/support/HeadlessApp.h"

TEST(GroupBox, TheCaptionStandsEightPixelsInFromTheFramesLeftEdge) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 300, 200);
    auto* box = new TGroupBox(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 200, 100);
    box->SetCaption("Сеть");
    form->Show();
    app.RunUntilIdle();

    TPaintTarget t;
    ASSERT_TRUE(GetPaintTarget(box->Handle(), &t));
    auto at = [&](int x, int y) { return t.Surface->At(t.Origin.X + x, t.Origin.Y + y) & 0xFFFFFF; };
    // The frame's top line: the shadow line runs along the middle of the caption.
    int line = -1;
    for (int y = 0; y < 20 && line < 0; ++y)
        if (at(2, y) == 0x808080) line = y;
    ASSERT_GE(line, 0);
    EXPECT_EQ(at(6, line), 0x808080u);   // the frame up to the gap
    EXPECT_EQ(at(7, line), 0xD4D0C8u);   // the gap: a pixel left of the caption
    int firstInk = -1;
    for (int x = 0; x < 40 && firstInk < 0; ++x)
        for (int y = 0; y < 16; ++y)
            if (at(x, y) != 0xD4D0C8 && at(x, y) != 0x808080 && at(x, y) != 0xFFFFFF) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 8);
    EXPECT_LE(firstInk, 10);
}
