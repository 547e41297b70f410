#pragma once
// Device contexts: where a drawing lands (a pixel surface, an origin on it, the part
// visible), the objects selected into it and its drawing state. HDC is a pointer to
// one. Text routines draw through the accessors here: the surface, LPtoDP-style
// mapping (ToSurface) and the clip (ClipInSurface).
#include <memory>
#include <vector>

#include "platform/gfx/Brushes.h"
#include "platform/gfx/Pens.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextFlags.h"

class TMetafileRecorder;

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int {
    R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT, R2_XORPEN,
    R2_NOTMASKPEN, R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN, R2_COPYPEN, R2_MERGEPENNOT,
    R2_MERGEPEN, R2_WHITE,
};
enum : int {
    MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC,
};
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4, STRETCH_DELETESCANS = 3 };
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum : int { GM_COMPATIBLE = 1, GM_ADVANCED = 2 };
enum : unsigned {
    OBJ_PEN = 1, OBJ_BRUSH, OBJ_DC, OBJ_METADC, OBJ_PAL, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_METAFILE,
    OBJ_MEMDC, OBJ_EXTPEN,
};
enum : int {
    WHITE_BRUSH = 0, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
    NULL_PEN, OEM_FIXED_FONT = 10, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
    DEFAULT_PALETTE, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT, DC_BRUSH, DC_PEN,
    DEFAULT_BITMAP = 21,  // the one-pixel bitmap a new memory device context holds
    HOLLOW_BRUSH = NULL_BRUSH,
};
enum : int {
    DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12,
    PLANES = 14, NUMBRUSHES = 16, NUMPENS = 18, NUMFONTS = 22, NUMCOLORS = 24, CURVECAPS = 28, LINECAPS = 30,
    POLYGONALCAPS = 32, TEXTCAPS = 34, CLIPCAPS = 36, RASTERCAPS = 38, ASPECTX = 40, ASPECTY = 42,
    ASPECTXY = 44, LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104, NUMRESERVED = 106, COLORRES = 108,
    PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113,
    SHADEBLENDCAPS = 120,
};
enum : int { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
enum : int {
    RC_BITBLT = 1, RC_BANDING = 2, RC_SCALING = 4, RC_BITMAP64 = 8, RC_DI_BITMAP = 0x80, RC_PALETTE = 0x100,
    RC_DIBTODEV = 0x200, RC_STRETCHBLT = 0x800, RC_FLOODFILL = 0x1000, RC_STRETCHDIB = 0x2000,
};
enum : int { SB_CONST_ALPHA = 1, SB_PIXEL_ALPHA = 2, SB_GRAD_RECT = 0x10, SB_GRAD_TRI = 0x20 };

// A path being recorded or recorded: figures in device coordinates.
struct TDCPath {
    struct Figure {
        std::vector<TPointF> Points;
        bool Closed = false;
    };
    std::vector<Figure> Figures;
    bool Recording = false;  // between BeginPath and EndPath
    bool Complete = false;   // after EndPath, until used
    bool Winding = false;    // the figures fill by the winding rule (a widened path)
};

// What SaveDC keeps and RestoreDC brings back.
struct TDCState {
    HPEN Pen = nullptr;
    HBRUSH Brush = nullptr;
    HFONT Font = nullptr;
    HBITMAP Bitmap = nullptr;
    HPALETTE Palette = nullptr;
    COLORREF TextColor = 0;
    COLORREF BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    unsigned TextAlign = 0;
    int CharExtra = 0;
    TPoint CurrentPos;            // logical
    int ROP2 = R2_COPYPEN;
    int StretchMode = BLACKONWHITE;
    int PolyFillMode = ALTERNATE;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    int GraphicsMode = GM_COMPATIBLE;
    int MapMode = MM_TEXT;
    TPoint WindowOrg, ViewportOrg;
    TSize WindowExt{1, 1}, ViewportExt{1, 1};
    TPoint BrushOrg;
    COLORREF DCBrushColor = 0xFFFFFF;
    COLORREF DCPenColor = 0;
    std::shared_ptr<const TRegion> Clip;  // device coordinates; null: no clip region
    TDCPath Path;
};

class TDeviceContext {
public:
    // A device context drawing onto Surface (owned by someone else); device (0, 0) is
    // Origin on the surface and only Visible (surface coordinates) is drawn; an empty
    // Visible means the whole surface.
    TDeviceContext(TPixelSurface* Surface, TPoint Origin = {}, TRect Visible = {});
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // The pixels, for reading or drawing: a fill still pending is made first, on this
    // context or on any other of the thread (they may share the surface).
    TPixelSurface* Surface() const {
        if (FPendingOwner != nullptr) FPendingOwner->MakePendingFill();
        return FSurface;
    }
    bool HasSurface() const { return FSurface != nullptr; }
    // Fills the part of R (surface pixels) inside the present clip with Pixel the first
    // time the pixels are used, unless a drawing that covers it comes first
    // (CoverPendingFill). A back buffer, or a window painted in place of one, starts
    // white this way without being filled twice when its window erases it, or paints
    // its background, all in one fill.
    void SetPendingFill(const TRect& R, std::uint32_t Pixel);
    // What is drawn next sets every pixel of R: a pending fill inside R is not needed.
    void CoverPendingFill(const TRect& R);
    // What is drawn next sets every pixel of R inside Clip.
    void CoverPendingFill(const TRect& R, const TRegion& Clip);
    // The caller sets every pixel of R (inside the clip) before it reads any, by drawings
    // of its own: the part of a pending fill inside R is left out of it. Returns whether
    // some was pending there, with its pixel, which the caller pends again
    // (SetPendingFill) for any part it leaves unset after all.
    bool TakePendingFill(const TRect& R, std::uint32_t& Pixel);
    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint P);
    void SetVisible(TRect R);
    // Narrows the visible part to a region (surface coordinates), as the window system
    // does where other windows cover the one drawn; null gives the rectangle back alone.
    // An empty region leaves nothing visible.
    void SetVisibleRegion(std::shared_ptr<const TRegion> R);
    void SetSurface(TPixelSurface* S);
    bool IsMemoryDC() const { return FMemory; }

    TDCState& State() { return FState; }
    const TDCState& State() const { return FState; }

    // Logical coordinates to device coordinates (relative to Origin) and back.
    TPoint LPtoDP(TPoint P) const;
    TPoint DPtoLP(TPoint P) const;
    TPointF LPtoDPF(TPointF P) const;
    // Logical coordinates to surface pixel coordinates.
    TPoint ToSurface(TPoint P) const {
        TPoint d = LPtoDP(P);
        return {d.X + FOrigin.X, d.Y + FOrigin.Y};
    }
    // Whether the mapping turns the x axis round one to one: a layout mirrored left to
    // right, as a control laid out right to left draws.
    bool MirrorsX() const {
        const TDCState& s = FState;
        return s.MapMode != MM_TEXT && s.WindowExt.cx == -s.ViewportExt.cx && s.WindowExt.cx != 0;
    }
    // The surface pixel a logical pixel (a point a line or a dot is drawn through) lands
    // on. It is the pixel ToSurface gives except on a mirrored layout, where the pixel
    // whose left edge is at x lands left of the edge's image: a line drawn along a
    // rectangle's inner edge stays on the mirrored rectangle's inner edge.
    TPoint PixelToSurface(TPoint P) const {
        TPoint s = ToSurface(P);
        if (MirrorsX()) s.X -= 1;
        return s;
    }
    // A logical length along x or y as device pixels (signs dropped).
    int ScaleX(int Length) const;
    int ScaleY(int Length) const;
    // The drawable pixels in surface coordinates: surface bounds, the visible part and
    // the clip region together.
    const TRegion& ClipInSurface();
    // The surface bounds and the visible part (its bounding box), without the clip region.
    TRect ClipInSurfaceBounds() const;
    void ClipChanged() { FClipValid = false; }

    // Device size and resolution as GetDeviceCaps reports them (a printer page sets its own).
    int Dpi = 96;
    TSize DeviceSize;         // pixels; zero means the surface's size
    int Technology = DT_RASDISPLAY;
    // A metafile canvas's context records its drawing here (MetafileRecorder.h).
    TMetafileRecorder* Recorder = nullptr;

    std::vector<TDCState> Saved;
    // Memory device contexts own a surface of their own until a bitmap is selected.
    std::unique_ptr<TPixelSurface> OwnedSurface;

private:
    friend TDeviceContext* CreateCompatibleDC(TDeviceContext*);
    void MakePendingFill() const;
    void DropPendingFill();
    // The context of the thread whose fill is pending, if any: one at a time.
    static thread_local const TDeviceContext* FPendingOwner;
    TPixelSurface* FSurface;
    mutable bool FPendingFill = false;
    TRegion FPendingArea;
    std::uint32_t FPendingPixel = 0;
    TPoint FOrigin;
    TRect FVisible;
    std::shared_ptr<const TRegion> FVisibleRegion;
    bool FMemory = false;
    TDCState FState;
    // The drawable pixels worked out for one clip region (null: none) over the surface
    // bounds of the time.
    struct TWorkedClip {
        TRegion Pixels;
        std::shared_ptr<const TRegion> For;
        TRect Bounds;
        bool Known = false;
        bool IsFor(const std::shared_ptr<const TRegion>& Clip, const TRect& B) const {
            return Known && For == Clip && Bounds == B;
        }
    };
    // The clip as last worked out and the one before: a child control painted with the
    // clip narrowed to it and the wider clip brought back by RestoreDC find both ready.
    void ForgetClips();
    TRegion WorkOutClip(const TRect& Bounds) const;
    TWorkedClip FClip, FLastClip;
    bool FClipValid = false;  // FClip is the present clip
};
using HDC = TDeviceContext*;

// ---- device contexts ----
// A device context on a surface someone else owns (a window's back buffer, a bitmap).
HDC CreateSurfaceDC(TPixelSurface* Surface, TPoint Origin = {}, TRect Visible = {});
// A memory device context: a one-pixel surface of its own until a bitmap is selected.
HDC CreateCompatibleDC(HDC Reference);
BOOL DeleteDC(HDC DC);
int SaveDC(HDC DC);
BOOL RestoreDC(HDC DC, int Saved);  // a level from SaveDC, or -1 for the last one
int GetDeviceCaps(HDC DC, int Index);

// ---- objects ----
HGDIOBJ GetStockObject(int Index);
// Registers a stock object made by another module (fonts, the default bitmap).
void SetStockObject(int Index, HGDIOBJ Object);
// Swaps in Object and returns the previous object of its kind. A region becomes the
// clip region (a copy) and the result is the region type.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object);
// Frees an object; one still selected into a device context is freed when released.
BOOL DeleteObject(HGDIOBJ Object);
HGDIOBJ GetCurrentObject(HDC DC, unsigned Type);
unsigned GetObjectType(HGDIOBJ Object);
// Writes the object's description (LOGPEN, EXTLOGPEN, LOGBRUSH, ...) and returns its size.
int GetObject(HGDIOBJ Object, int Size, void* Buffer);
BOOL UnrealizeObject(HGDIOBJ Object);

// Hooks for the modules that own fonts and bitmaps.
using TGetObjectHandler = int (*)(HGDIOBJ Object, int Size, void* Buffer);
void SetGetObjectHandler(TGdiObjectKind Kind, TGetObjectHandler Handler);
// The pixels of a bitmap object, for selecting it into a memory device context.
using TBitmapSurfaceResolver = TPixelSurface* (*)(HGDIOBJ Bitmap);
void SetBitmapSurfaceResolver(TBitmapSurfaceResolver Resolver);
// Keeps an object alive while something other than a device context holds it.
void GdiAddRef(HGDIOBJ Object);
void GdiRelease(HGDIOBJ Object);

// ---- state ----
COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF GetTextColor(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);
unsigned SetTextAlign(HDC DC, unsigned Align);
unsigned GetTextAlign(HDC DC);
int SetTextCharacterExtra(HDC DC, int Extra);
int GetTextCharacterExtra(HDC DC);
int SetROP2(HDC DC, int Mode);
int GetROP2(HDC DC);
int SetStretchBltMode(HDC DC, int Mode);
int GetStretchBltMode(HDC DC);
int SetPolyFillMode(HDC DC, int Mode);
int GetPolyFillMode(HDC DC);
int SetArcDirection(HDC DC, int Direction);
int GetArcDirection(HDC DC);
int SetGraphicsMode(HDC DC, int Mode);
int GetGraphicsMode(HDC DC);
COLORREF SetDCBrushColor(HDC DC, COLORREF Color);
COLORREF GetDCBrushColor(HDC DC);
COLORREF SetDCPenColor(HDC DC, COLORREF Color);
COLORREF GetDCPenColor(HDC DC);
BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetBrushOrgEx(HDC DC, TPoint* P);
BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetCurrentPositionEx(HDC DC, TPoint* P);

// ---- mapping ----
int SetMapMode(HDC DC, int Mode);
int GetMapMode(HDC DC);
BOOL SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetWindowOrgEx(HDC DC, TPoint* P);
BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetViewportOrgEx(HDC DC, TPoint* P);
BOOL OffsetViewportOrgEx(HDC DC, int dx, int dy, TPoint* Old);
BOOL OffsetWindowOrgEx(HDC DC, int dx, int dy, TPoint* Old);
BOOL SetWindowExtEx(HDC DC, int X, int Y, TSize* Old);
BOOL GetWindowExtEx(HDC DC, TSize* S);
BOOL SetViewportExtEx(HDC DC, int X, int Y, TSize* Old);
BOOL GetViewportExtEx(HDC DC, TSize* S);
BOOL DPtoLP(HDC DC, TPoint* Points, int Count);
BOOL LPtoDP(HDC DC, TPoint* Points, int Count);
BOOL GetDCOrgEx(HDC DC, TPoint* P);

// ---- clipping ----
int SelectClipRgn(HDC DC, HRGN Rgn);
int ExtSelectClipRgn(HDC DC, HRGN Rgn, int Mode);
int GetClipRgn(HDC DC, HRGN Rgn);  // 1 and a copy when there is a clip region, 0 when none
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
// Leaves all the rectangles (logical units) out of the clip at once, as one
// ExcludeClipRect after another would, combining the clip only once.
int ExcludeClipRects(HDC DC, const std::vector<TRect>& Rects);
int OffsetClipRgn(HDC DC, int dx, int dy);
int GetClipBox(HDC DC, TRect* R);
BOOL PtVisible(HDC DC, int X, int Y);
BOOL RectVisible(HDC DC, const TRect* R);

// ---- palettes: every surface holds true colour, so these only keep up appearances ----
struct PALETTEENTRY {
    Byte peRed, peGreen, peBlue, peFlags;
};
struct LOGPALETTE {
    Word palVersion;
    Word palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
constexpr Byte PC_RESERVED = 1, PC_EXPLICIT = 2, PC_NOCOLLAPSE = 4;
HPALETTE CreatePalette(const LOGPALETTE* Palette);
HPALETTE SelectPalette(HDC DC, HPALETTE Palette, BOOL ForceBackground);
unsigned RealizePalette(HDC DC);
// A palette is freed like every drawing object (the object type is known here).
BOOL DeleteObject(HPALETTE Palette);
