#pragma once
// The recording behind a metafile canvas. Its device context carries a recorder, and
// every drawing function of the layer tells the recorder what it is about to draw
// before drawing it. The recorder writes enhanced metafile records in the context's
// device units: first whatever of the pen, brush, font, colours, modes, clip and
// current position the call uses and the records do not have yet, then the call.
// Playing the records back (PlayEnhMetaFile) onto a device context so draws what the
// calls drew.
//
// The functions take the caller's logical coordinates; those named Surface... take
// surface pixels, for the text layout and frame drawing that work on the surface.
//
// Given a sink, the recorder hands each command to it as it is made and keeps no records:
// a printed page goes into its document as it is drawn, never held whole.
#include <functional>
#include <optional>
#include <vector>

#include "platform/gfx/Blit.h"
#include "platform/gfx/MetafileFormat.h"
#include "platform/gfx/Pens.h"
#include "platform/gfx/TextDraw.h"

// Takes each command as the recorder makes it, in drawing order.
using TEmfCommandSink = std::function<void(const TEmfCommand& Command)>;

class TMetafileRecorder final : public TTextRunListener {
public:
    explicit TMetafileRecorder(HDC DC, TEmfCommandSink Sink = {}) : FDC(DC), FSink(std::move(Sink)) {}

    // Lines and closed figures.
    void LineTo(int X, int Y);
    void Polyline(const TPoint* Points, int Count);
    void PolylineTo(const TPoint* Points, int Count);
    void PolyBezier(const TPoint* Points, DWORD Count);
    void PolyPolygon(const TPoint* Points, const int* Counts, int Polygons);
    // RECTANGLE or ELLIPSE.
    void Box(std::uint32_t Type, int Left, int Top, int Right, int Bottom);
    void RoundRect(int Left, int Top, int Right, int Bottom, int CornerW, int CornerH);
    // ARC, CHORD or PIE.
    void ArcFigure(std::uint32_t Type, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2);
    void SetPixel(int X, int Y, COLORREF Color);
    void FloodFill(int X, int Y, COLORREF Color, unsigned Type);
    // The path records without parameters (BEGINPATH, ENDPATH, CLOSEFIGURE, FILLPATH,
    // STROKEPATH, STROKEANDFILLPATH, FLATTENPATH, ABORTPATH).
    void Path(std::uint32_t Type);

    // Region fills, the region in surface pixels: with a brush (FillRgn, FillRect,
    // FrameRect, FrameRgn), with the selected brush and mix mode (PaintRgn), inverted
    // (InvertRgn, InvertRect, DrawFocusRect), with a plain colour (0x00RRGGBB).
    void SurfaceFill(const TRegion& Region, HBRUSH Brush);
    void SurfacePaint(const TRegion& Region);
    void SurfaceInvert(const TRegion& Region);
    void SurfaceSolid(const TRegion& Region, std::uint32_t Color);
    void SurfacePixel(int X, int Y, std::uint32_t Color);

    // Copies: PatBlt, BitBlt and StretchBlt all come here (no source for PatBlt).
    void Transfer(int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, DWORD Rop);
    void TransparentBlt(int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc,
                        unsigned Transparent);
    void AlphaBlend(int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, BLENDFUNCTION Blend);
    void GradientFill(const TRIVERTEX* Vertices, DWORD VertexCount, const void* Mesh, DWORD MeshCount, DWORD Mode);

    // Text.
    void ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, const char* Text, unsigned Count,
                    const int* Dx);
    void TextRun(HFONT Font, int X, int Y, unsigned Align, unsigned Options, const TRect* Rect, const char* Text,
                 int Count, int CharExtra) override;
    void TextFill(const TRect& Rect, std::uint32_t Color) override;

    // Ends the recording: stock objects selected and the objects made deleted. The
    // records (none with a sink, which has had them all), and the device pixels they
    // cover (none when nothing was drawn).
    std::vector<TEmfRecord> Finish();
    std::optional<TRect> Covered() const { return FCovered; }

private:
    struct TPenKey {
        std::uint32_t Style = 0;
        int Width = 0;
        COLORREF Color = 0;
        bool Extended = false;
        std::vector<DWORD> Dashes;
        bool operator==(const TPenKey&) const = default;
    };
    struct TBrushKey {
        unsigned Style = 0;
        COLORREF Color = 0;
        int Hatch = 0;
        std::shared_ptr<const TPixelSurface> Tile;   // held, so its address is never reused meanwhile
        bool Monochrome = false;
        bool operator==(const TBrushKey&) const = default;
    };

    void Add(const TEmfCommand& Command);
    void Cover(TRect R);
    std::uint32_t NewObject() { return FNextObject++; }
    void Select(std::uint32_t Index, std::uint32_t& Current);
    std::uint32_t MakeBrush(const TBrushKey& Key);
    TBrushKey BrushKeyOf(HBRUSH Brush) const;

    // What a call needs, as far as the records lack it.
    void UsePen();
    void UseBrush();
    void UseFont(const LOGFONT& Font);
    void UseTextColours();
    void UseMode(std::uint32_t Type, int Value, std::optional<int>& Recorded);
    void UseClip();
    void UseCurrentPosition();
    void UseBrushOrigin();
    void UseFigure();   // pen, brush, modes and clip of a closed figure
    void UseLine();     // pen, mix mode and clip of a line

    TPoint Dev(TPoint P) const;
    TPoint Dev(int X, int Y) const { return Dev(TPoint{X, Y}); }
    TRect DevBox(int Left, int Top, int Right, int Bottom) const;
    std::vector<TPoint> DevPoints(const TPoint* Points, int Count) const;
    std::vector<TRect> DeviceRects(const TRegion& SurfaceRegion) const;
    void CoverStroked(const std::vector<TPoint>& Points);
    LOGFONT DeviceFont() const;
    // Pixels of Src's logical rectangle as a packed bitmap; false when nothing of it lies
    // on Src's surface. Dest is narrowed where the source leaves its surface.
    bool SourceImage(HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, TRect& Dest, TBytes& Dib, TRect& Source,
                     bool KeepAlpha) const;
    void Text(const LOGFONT& Font, TPoint At, unsigned Align, unsigned Options, const TRect* Rect, const char* Text,
              int Count, std::vector<int> Dx);

    HDC FDC;
    TEmfCommandSink FSink;
    std::vector<TEmfRecord> FRecords;
    std::optional<TRect> FCovered;
    std::uint32_t FNextObject = 1;
    std::uint32_t FPenObject = 0, FBrushObject = 0, FFontObject = 0;
    std::optional<TPenKey> FPen;
    std::optional<TBrushKey> FBrush;
    std::optional<LOGFONT> FFont;
    std::optional<COLORREF> FTextColor, FBkColor;
    std::optional<int> FBkMode, FROP2, FPolyFillMode, FStretchMode, FTextAlign, FArcDirection;
    std::optional<TPoint> FBrushOrg, FCurrentPos;
    bool FClipKnown = true;             // the records start with no clip of their own
    std::optional<TRegion> FClip;
};

inline TMetafileRecorder* RecorderOf(HDC DC) { return DC != nullptr ? DC->Recorder : nullptr; }
