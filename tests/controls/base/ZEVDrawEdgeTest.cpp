// The draw edge as the program's windows use it: an etched frame by default, a raised
// and filled one in the connection window, diagonals, and standard frames.
#include <gtest/gtest.h>

#include <string>

#include "controls/base/ZEVDrawEdge.h"
#include "platform/ui/Forms.h"
#include "tests/controls/base/LibraryFixture.h"
#include "tests/support/Snapshots.h"

namespace {

class DrawEdge : public ControlLibraryTest {
protected:
    TForm* form = nullptr;
    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(100, 100, 560, 260);
        form->Show();
        app.RunUntilIdle();
    }
    TZEVDrawEdge* Edge(int Left, int Top, int Width, int Height) {
        auto* edge = new TZEVDrawEdge(form);
        edge->SetParent(form);
        edge->SetBounds(Left, Top, Width, Height);
        return edge;
    }
    std::uint32_t At(TZEVDrawEdge* Edge, int X, int Y) {
        app.RunUntilIdle();
        return app.Pixel(form->Handle(), Edge->Left() + X, Edge->Top() + Y) & 0xFFFFFF;
    }
};

TEST_F(DrawEdge, TheDefaultIsAnEtchedFrameAroundTheArea) {
    auto* edge = Edge(10, 10, 233, 55);
    EXPECT_EQ(edge->EdgeStyle(), etEtched);
    EXPECT_EQ(At(edge, 0, 0), 0x808080u);
    EXPECT_EQ(At(edge, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(edge, 232, 54), 0xFFFFFFu);
    EXPECT_EQ(At(edge, 231, 53), 0x808080u);
    EXPECT_EQ(At(edge, 100, 30), 0xD4D0C8u);  // the middle is left to the form

    edge->SetFrameSides({fsTop});
    EXPECT_EQ(At(edge, 0, 30), 0xD4D0C8u);  // no left side now
    EXPECT_EQ(At(edge, 100, 0), 0x808080u);
}

TEST_F(DrawEdge, ARaisedFilledEdgeFillsItsMiddleAndStandardStyleWaitsForEsStandard) {
    form->SetColor(clWhite);
    auto* edge = Edge(10, 80, 238, 94);
    edge->SetEdgeStyle(etRaised);
    edge->SetFilled(true);
    edge->SetStandardStyle(lsWindowBorder);
    EXPECT_EQ(At(edge, 237, 93), 0x404040u);  // the dark shadow outside
    EXPECT_EQ(At(edge, 236, 92), 0x808080u);
    EXPECT_EQ(At(edge, 0, 0), 0xD4D0C8u);
    EXPECT_EQ(At(edge, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(edge, 100, 40), 0xD4D0C8u);  // the face colour over the white form
    EXPECT_EQ(At(edge, 60, 60), 0xD4D0C8u);

    // Not filled: the form shows through.
    edge->SetFilled(false);
    EXPECT_EQ(At(edge, 100, 40), 0xFFFFFFu);

    // The standard style counts only once the style is esStandard.
    std::vector<std::uint32_t> before;
    for (int i = 0; i < 4; ++i) before.push_back(At(edge, i, i));
    edge->SetStandardStyle(lsSingle);
    std::vector<std::uint32_t> after;
    for (int i = 0; i < 4; ++i) after.push_back(At(edge, i, i));
    EXPECT_EQ(after, before);
    edge->SetStyle(esStandard);
    EXPECT_EQ(At(edge, 0, 0), 0x404040u);  // a single dark line
    EXPECT_EQ(At(edge, 1, 1), 0xFFFFFFu);
}

TEST_F(DrawEdge, DiagonalsRunToTheirEndCorner) {
    struct Case {
        TZEVDiagonalStyle style;
        TPoint on, off;
    };
    for (const Case& c : {Case{dsEndBottomLeft, {2, 37}, {37, 37}}, Case{dsEndBottomRight, {37, 37}, {2, 37}},
                          Case{dsEndTopLeft, {2, 2}, {37, 2}}, Case{dsEndTopRight, {37, 2}, {2, 2}}}) {
        SCOPED_TRACE(c.style);
        auto* edge = Edge(300, 10, 40, 40);
        edge->SetStyle(esDiagonal);
        edge->SetDiagonalStyle(c.style);
        // An etched diagonal: grey and white pixels near the corner it ends in.
        bool onLine = false, offLine = false;
        for (int d = -2; d <= 2; ++d) {
            onLine |= At(edge, c.on.X + d, c.on.Y) != 0xD4D0C8u;
            offLine |= At(edge, c.off.X + d, c.off.Y) != 0xD4D0C8u;
        }
        EXPECT_TRUE(onLine);
        EXPECT_FALSE(offLine);
        delete edge;
    }
}

TEST_F(DrawEdge, Snapshot) {
    Edge(10, 10, 233, 55);
    auto* raised = Edge(10, 80, 238, 94);
    raised->SetEdgeStyle(etRaised);
    raised->SetFilled(true);
    raised->SetStandardStyle(lsWindowBorder);
    int x = 270;
    for (TZEVEdgeStyle style : {etRaisedInner, etSunkenOuter, etBump, etSunken}) {
        auto* e = Edge(x, 10, 60, 40);
        e->SetEdgeStyle(style);
        e->SetSoft(true);
        x += 70;
    }
    auto* diagonal = Edge(270, 80, 60, 60);
    diagonal->SetStyle(esDiagonal);
    auto* standard = Edge(340, 80, 60, 60);
    standard->SetStyle(esStandard);
    standard->SetStandardStyle(lsDoubleLowered);
    app.RunUntilIdle();
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("draw_edges.png")));
    // Every edge draws on the bottom and right sides of its box (the etched, raised and
    // standard ones on all four) and leaves its middle to the form; the diagonal runs
    // from the bottom left to the top right corner only.
    constexpr std::uint32_t face = 0xD4D0C8;
    const auto side = [&](TZEVDrawEdge* e, int X, int Y, int Dx, int Dy) {
        for (int k = 0; k < 3; ++k)
            if (At(e, X + k * Dx, Y + k * Dy) != face) return true;
        return false;
    };
    for (int i = 0; i < form->ControlCount(); ++i) {
        auto* e = dynamic_cast<TZEVDrawEdge*>(form->Controls(i));
        if (e == nullptr) continue;
        SCOPED_TRACE(std::to_string(e->Left()) + "," + std::to_string(e->Top()));
        const int w = e->Width(), h = e->Height();
        EXPECT_EQ(At(e, w / 2 + 3, h / 2 - 7), face);
        if (e == diagonal) {
            EXPECT_TRUE(side(e, w / 2, h / 2 - 1, 0, 1)) << "through the middle";
            EXPECT_EQ(At(e, 3, 3), face);
            EXPECT_EQ(At(e, w - 4, h - 4), face);
            continue;
        }
        EXPECT_TRUE(side(e, w / 2, h - 1, 0, -1)) << "bottom";
        EXPECT_TRUE(side(e, w - 1, h / 2, -1, 0)) << "right";
        if (e->Style() == esStandard || !e->Soft()) {
            EXPECT_TRUE(side(e, w / 2, 0, 0, 1)) << "top";
            EXPECT_TRUE(side(e, 0, h / 2, 1, 0)) << "left";
        }
    }
}

}  // namespace
