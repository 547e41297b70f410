// A cell's background and its grid lines, fixed-cell edges and tree lines are filled
// together: the pixels are the ones drawing each of them in turn gives. Drawn on a
// context whose mapping is one to one but not the plain one, the grid draws each
// rectangle and line by itself, which is what the pictures are compared with.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/win/Messages.h"
#include "tests/grid/PaintScenes.h"

namespace {

using FrameGrid = PaintGrid<>;

// The grid painted on a white surface of its size, in a clip when one is given; Apart
// draws each fill and line by itself.
TPixelSurface PaintGridOn(FrameGrid& F, bool Apart, const TRect* Clip) {
    TPixelSurface S(F.grid->ClientWidth(), F.grid->ClientHeight(), 0xFFFFFFFFu);
    HDC DC = CreateSurfaceDC(&S);
    if (Apart) {
        SetMapMode(DC, MM_ANISOTROPIC);
        SetWindowExtEx(DC, 1, 1, nullptr);
        SetViewportExtEx(DC, 1, 1, nullptr);
    }
    if (Clip != nullptr) IntersectClipRect(DC, Clip->Left, Clip->Top, Clip->Right, Clip->Bottom);
    F.grid->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    MakePendingFill(DC);
    DeleteDC(DC);
    return S;
}

}  // namespace

TEST(CellFramePaint, FillsTogetherGiveThePixelsOfEachDrawnInTurn) {
    for (const TPaintScene& Scene : PaintScenes()) {
        SCOPED_TRACE(Scene.Name);
        FrameGrid F(Scene.Prepare);
        if (Scene.Shown) Scene.Shown(F);
        // The whole grid, then a clip through the middle of cells and of their lines.
        const TRect Mid = F.Cell(1, 1), Far = F.Cell(2, 2);
        const TRect Cut{(Mid.Left + Mid.Right) / 2, Mid.Bottom, Far.Right, (Far.Top + Far.Bottom) / 2};
        for (const TRect* Clip : {static_cast<const TRect*>(nullptr), &Cut}) {
            const TPixelSurface Together = PaintGridOn(F, false, Clip);
            const TPixelSurface Apart = PaintGridOn(F, true, Clip);
            int Differ = 0;
            for (int Y = 0; Y < Together.Height; ++Y)
                for (int X = 0; X < Together.Width; ++X)
                    if (Together.At(X, Y) != Apart.At(X, Y) && Differ++ == 0)
                        ADD_FAILURE() << (Clip ? "clipped" : "whole") << ": first difference at " << X << "," << Y;
            int Drawn = 0;
            for (std::uint32_t P : Together.Pixels) Drawn += (P & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
            EXPECT_GT(Drawn, Clip ? 40 : 1000) << (Clip ? "clipped" : "whole");
        }
    }
}
