/*
 * Makes a drawing translucent after it has been made. Setting the rectangle copies the pixels
 * under it; the caller then draws opaquely, and DoBlend mixes the saved pixels back over the
 * result through DiaBlendBitmaps. With an off-screen bitmap the mixing happens in place; otherwise
 * the drawing is read back from the canvas, mixed in a copy and copied out again. The background
 * must therefore be saved before the drawing starts, and the canvas must outlive the blend, which
 * holds only a pointer to it.
 */
#include "charts/canvas/DiaBlend.h"

#include <algorithm>

#include "charts/canvas/DiaCanvas.h"
#include "charts/canvas/DiaFont.h"
#include "platform/gfx/Blit.h"
#include "platform/rtl/Convert.h"

void DiaCalcLines(TDiaScanLines& Lines, TBitmap* Bitmap) {
    // The format is switched before any row pointer is taken, since the rows are laid out anew by
    // the change.
    Bitmap->SetPixelFormat(pf24bit);
    Lines.resize(std::size_t(std::max(0, Bitmap->Height())));
    for (Integer y = 0; y < Bitmap->Height(); ++y) Lines[y] = static_cast<TRGB*>(Bitmap->ScanLine(y));
}

void DiaBlendBitmaps(double Percent, TBitmap* Source, TBitmap* Target, TPoint Position) {
    Source->SetPixelFormat(pf24bit);
    Target->SetPixelFormat(pf24bit);
    const Integer x = std::max(0, Position.X), y = std::max(0, Position.Y);
    const Integer w = std::min(Source->Width(), Target->Width() - x);
    const Integer h = std::min(Source->Height(), Target->Height() - y);
    if (w <= 0 || h <= 0) return;
    if (DiaAlphaBlendAvailable) {
        BLENDFUNCTION blend;
        blend.BlendOp = AC_SRC_OVER;
        // The constant alpha is the weight of Source, the opposite of Percent: at 60 the target
        // keeps 60 % and alpha is 255 - 153 = 102, or 40 % of 255.
        blend.SourceConstantAlpha = Byte(255 - Round(Percent * 2.55));
        DiaAlphaBlend(Target->Canvas()->Handle(), x, y, w, h, Source->Canvas()->Handle(), 0, 0, w, h, blend);
        return;
    }
    const Integer g = Integer(100 - Round(Percent));
    // The bytes are widened to int, so S - T may be negative: with g = 75, T = 200 and S = 100 the
    // result is 200 - 75 = 125.
    auto mix = [g](Byte T, Byte S) { return Byte(T + g * (S - T) / 100); };
    for (Integer row = 0; row < h; ++row) {
        const TRGB* s = static_cast<const TRGB*>(Source->ScanLine(row));
        TRGB* t = static_cast<TRGB*>(Target->ScanLine(y + row)) + x;
        for (Integer col = 0; col < w; ++col, ++s, ++t) {
            if (t->Red == 255 && t->Green == 255 && t->Blue == 255) t->Red = 254;
            t->Blue = mix(t->Blue, s->Blue);
            t->Green = mix(t->Green, s->Green);
            t->Red = mix(t->Red, s->Red);
        }
    }
}

namespace {

// The canvas's off-screen bitmap, when it has one.
TBitmap* OffScreen(TDiaCanvas* Canvas) {
    auto* canvas3D = dynamic_cast<TDiaCanvas3D*>(Canvas);
    return canvas3D != nullptr ? canvas3D->Bitmap() : nullptr;
}

// A 24-bit bitmap of W x H holding what Source shows at (X, Y).
std::unique_ptr<TBitmap> CopyOf(TCanvas* Source, Integer X, Integer Y, Integer W, Integer H) {
    auto copy = std::make_unique<TBitmap>();
    copy->SetPixelFormat(pf24bit);
    copy->SetIgnorePalette(true);
    copy->SetSize(W, H);
    BitBlt(copy->Canvas()->Handle(), 0, 0, W, H, Source->Handle(), X, Y, SRCCOPY);
    return copy;
}

} // namespace

TDiaBlend::TDiaBlend(TDiaCanvas* ACanvas, const TRect& R) : FCanvas(ACanvas) { SetRectangle(R); }

TDiaBlend::~TDiaBlend() = default;

void TDiaBlend::SetRectangle(const TRect& R) {
    TRect r = OrientRectangle(R);
    r.Left = std::max(0, r.Left);
    r.Top = std::max(0, r.Top);
    r.Right = std::max(0, r.Right);
    r.Bottom = std::max(0, r.Bottom);
    if (r.Right <= r.Left) r.Right = r.Left + 1;
    if (r.Bottom <= r.Top) r.Bottom = r.Top + 1;
    // The bounds are applied after the one-pixel minimum, so a rectangle wholly outside ends up
    // inverted or empty: Left 500 on a canvas ending at 400 gives Right 400, and FValid becomes
    // false.
    r.Right = std::min(r.Right, FCanvas->Bounds().Right);
    r.Bottom = std::min(r.Bottom, FCanvas->Bounds().Bottom);
    FRect = r;
    FValid = r.Right > r.Left && r.Bottom > r.Top;
    if (!FValid) return;
    TBitmap* offScreen = OffScreen(FCanvas);
    FBackground = CopyOf(offScreen != nullptr ? offScreen->Canvas() : FCanvas->Canvas(), r.Left, r.Top,
                         r.Right - r.Left, r.Bottom - r.Top);
}

void TDiaBlend::DoBlend(TDiaTransparency Transparency) {
    // A metafile records drawing calls and has no pixels to mix, and without a valid rectangle
    // there is no background for it.
    if (FCanvas->Metafiling || !FValid) return;
    const Integer w = FRect.Right - FRect.Left, h = FRect.Bottom - FRect.Top;
    TBitmap* offScreen = OffScreen(FCanvas);
    std::unique_ptr<TBitmap> drawing;
    if (offScreen == nullptr) drawing = CopyOf(FCanvas->Canvas(), FRect.Left, FRect.Top, w, h);
    const Integer align = FCanvas->GetTextAlign();
    const TCanvasBackMode mode = FCanvas->GetBackMode();
    const TColor back = FCanvas->GetBackColor();
    // The saved background is the source and the drawing the target, hence the reversed
    // percentage: a Transparency of 40 leaves the drawing 60 %.
    if (offScreen != nullptr) DiaBlendBitmaps(100 - Transparency, FBackground.get(), offScreen, FRect.TopLeft());
    else DiaBlendBitmaps(100 - Transparency, FBackground.get(), drawing.get(), {0, 0});
    // Reaching the off-screen bitmap's rows lets its canvas go: taken up again, the
    // canvas selects its pen, brush and font anew, and the brush brings its own
    // background. The drawing state the blend began with comes back.
    if (FCanvas->GetTextAlign() != align) {
        if (FCanvas->CurrentFont() != nullptr) FCanvas->AssignFont(FCanvas->CurrentFont());
        FCanvas->SetTextAlign(align);
    }
    FCanvas->SetBackMode(mode);
    FCanvas->SetBackColor(back);
    if (drawing) BitBlt(FCanvas->Handle(), FRect.Left, FRect.Top, w, h, drawing->Canvas()->Handle(), 0, 0, SRCCOPY);
}
