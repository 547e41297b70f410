/*
 * Implements a GDI-style device context over a pixel surface: drawing state, selected objects,
 * coordinate mapping, clipping and one deferred fill. Logical points go through the mapping to
 * device units, and the context's origin then moves them onto the surface, where clips are worked
 * out and remembered. Selected objects are kept alive by counted holds, taken for the current
 * state and again for each saved one, while stock objects stand outside the counting. A pending
 * fill has to be made, covered or taken before other drawing reaches its pixels, or it would later
 * paint over them.
 */
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/FontObject.h"

// A palette is kept as plain data here: it can be selected and held like other objects, and
// GetObject reports how many entries it has.
struct TPaletteObject : TGdiObject {
    TPaletteObject() : TGdiObject(gokPalette) {}
    std::vector<PALETTEENTRY> Entries;
};

namespace {

// The stock objects and the hooks of other modules. Device contexts (and their saved
// states) hold the objects selected into them (TGdiObject::Holds), so deleting a
// selected object is deferred until the last holder lets go.
struct ObjectTable {
    // Indexed by the stock object constants. A slot that nobody fills stays null; DEFAULT_BITMAP
    // is one until SetStockObject supplies it.
    HGDIOBJ Stock[22] = {};
    // Indexed by TGdiObjectKind. GetObject turns to these for kinds it does not describe itself.
    TGetObjectHandler Handlers[8] = {};
    // Finds the pixel surface behind a bitmap object. While it is null, a memory context can take
    // no bitmap but the stock one.
    TBitmapSurfaceResolver BitmapSurface = nullptr;
};

// Builds the table on first use and never frees it, so contexts destroyed during program exit can
// still ask about stock objects. Nothing called inside the initialiser may come back to
// ObjectTables(), because re-entering the initialisation of a local static is undefined.
ObjectTable& ObjectTables() {
    static ObjectTable* t = [] {
        auto* table = new ObjectTable;
        auto brush = [](COLORREF c, unsigned style = BS_SOLID) {
            auto* b = new TBrushObject;
            b->Color = c;
            b->Style = style;
            return b;
        };
        auto pen = [](COLORREF c, DWORD style = PS_SOLID) {
            auto* p = new TPenObject;
            p->Color = c;
            p->Style = style;
            return p;
        };
        table->Stock[WHITE_BRUSH] = brush(0xFFFFFF);
        table->Stock[LTGRAY_BRUSH] = brush(0xC0C0C0);
        table->Stock[GRAY_BRUSH] = brush(0x808080);
        table->Stock[DKGRAY_BRUSH] = brush(0x404040);
        table->Stock[BLACK_BRUSH] = brush(0x000000);
        table->Stock[NULL_BRUSH] = brush(0, BS_NULL);
        table->Stock[WHITE_PEN] = pen(0xFFFFFF);
        table->Stock[BLACK_PEN] = pen(0x000000);
        table->Stock[NULL_PEN] = pen(0, PS_NULL);
        table->Stock[DEFAULT_PALETTE] = new TPaletteObject;
        table->Stock[DC_BRUSH] = brush(0xFFFFFF);
        table->Stock[DC_PEN] = pen(0);
        table->Stock[SYSTEM_FONT] = table->Stock[DEVICE_DEFAULT_FONT] = StockSystemFont();
        table->Stock[DEFAULT_GUI_FONT] = table->Stock[ANSI_VAR_FONT] = StockGuiFont();
        table->Stock[ANSI_FIXED_FONT] = table->Stock[OEM_FIXED_FONT] = table->Stock[SYSTEM_FIXED_FONT] =
            StockFixedFont();
        // Several slots share one font, so an object may be marked twice, which changes nothing.
        for (HGDIOBJ o : table->Stock)
            if (o) o->Stock = true;
        return table;
    }();
    return *t;
}

bool IsStock(const TGdiObject* o) {
    ObjectTables();  // the stock objects are marked when first made
    return o->Stock;
}

// Visits each object slot that takes part in hold counting; a new handle field in TDCState must be
// added here or its object could be freed while selected. The clip region is absent because a
// shared_ptr looks after it. Slots may be null, which GdiAddRef and GdiRelease ignore.
template <typename F>
void ForEachObject(TDCState& s, F f) {
    f(static_cast<HGDIOBJ>(s.Pen));
    f(static_cast<HGDIOBJ>(s.Brush));
    f(reinterpret_cast<HGDIOBJ>(s.Font));
    f(reinterpret_cast<HGDIOBJ>(s.Bitmap));
    f(reinterpret_cast<HGDIOBJ>(s.Palette));
}

void AddRefState(TDCState& s) { ForEachObject(s, GdiAddRef); }
void ReleaseState(TDCState& s) { ForEachObject(s, GdiRelease); }

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
    // A zero divisor, such as an extent that was rounded down to nothing, gives 0 instead of a
    // division fault.
    if (c == 0) return 0;
    std::int64_t n = a * b;
    // Adding half the divisor, with the sign of the quotient, before a truncating division does
    // the rounding: 7 / 2 becomes (14 + 2) / 4 = 4, and -7 / 2 becomes (-14 - 2) / 4 = -4.
    std::int64_t q = (2 * n + (((n < 0) != (c < 0)) ? -c : c)) / (2 * c);
    return static_cast<int>(q);
}

}  // namespace

// ---- TDeviceContext ----

TDeviceContext::TDeviceContext(TPixelSurface* Surface, TPoint Origin, TRect Visible)
    : FSurface(Surface), FOrigin(Origin), FVisible(Visible) {
    FState.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    FState.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FState.Font = reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    FState.Palette = reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    AddRefState(FState);
}

// The context on this thread whose fill is still waiting to be drawn, or null. There is at most
// one, because SetPendingFill makes the earlier owner's fill before recording its own.
thread_local const TDeviceContext* TDeviceContext::FPendingOwner = nullptr;

// Gives back the holds of the current state and of every state saved but not restored. An object
// already passed to DeleteObject is freed here if this was its last holder.
TDeviceContext::~TDeviceContext() {
    if (FPendingOwner == this) FPendingOwner = nullptr;  // a fill still pending goes with it
    ReleaseState(FState);
    for (TDCState& s : Saved) ReleaseState(s);
}

void TDeviceContext::SetOrigin(TPoint P) {
    // The remembered clips are matched by clip region and bounds, neither of which has to change
    // when the origin does. Both must therefore be dropped, or a clip worked out for the old
    // origin could be used again.
    FOrigin = P;
    ForgetClips();
}
void TDeviceContext::SetVisible(TRect R) {
    FVisible = R;
    ForgetClips();
}
void TDeviceContext::SetVisibleRegion(std::shared_ptr<const TRegion> R) {
    // The bounds take in just the region's box, so a different region with the same box would
    // match a remembered clip if these were kept.
    FVisibleRegion = std::move(R);
    ForgetClips();
}
void TDeviceContext::SetSurface(TPixelSurface* S) {
    // The pending area is in pixels of the present surface, so it has to be drawn before the
    // pointer changes.
    if (FPendingFill) MakePendingFill();
    FSurface = S;
    ForgetClips();
}

// Records a fill to be drawn later, limited to the clip as it stands now; later changes of clip or
// origin do not affect it. If no pixel is left after clipping, nothing is pending.
void TDeviceContext::SetPendingFill(const TRect& R, std::uint32_t Pixel) {
    // The earlier owner may be this same context, whose area and colour are overwritten just
    // below.
    if (FPendingOwner != nullptr) FPendingOwner->MakePendingFill();
    FPendingPixel = Pixel;
    FPendingArea = FSurface != nullptr ? ClipInSurface().Within(R) : TRegion();
    FPendingFill = !FPendingArea.Empty();
    if (FPendingFill) FPendingOwner = this;
}

void TDeviceContext::DropPendingFill() {
    FPendingFill = false;
    if (FPendingOwner == this) FPendingOwner = nullptr;
}

// For a caller about to overwrite all of R: the fill is dropped if R contains the whole pending
// box. A partial cover leaves the fill complete, to be drawn in full later.
void TDeviceContext::CoverPendingFill(const TRect& R) {
    TRect both;
    if (!FPendingFill) return;
    const TRect box = FPendingArea.Box();
    if (IntersectRect(both, box, R) && both == box) DropPendingFill();
}

// The same, for drawing that is also limited by Clip. With (0,0,100,100) pending and R the same, a
// clip of (0,0,100,60) leaves the fill in place, since the lower 40 rows would not be drawn. A
// rectangular clip is settled by comparing boxes; other shapes need a region difference.
void TDeviceContext::CoverPendingFill(const TRect& R, const TRegion& Clip) {
    if (!FPendingFill) return;
    TRect both;
    const TRect box = FPendingArea.Box();
    if (!IntersectRect(both, box, R) || both != box) return;
    // Every pending pixel lies in R; those inside the clip are drawn.
    if (Clip.Type() == SIMPLEREGION ? IntersectRect(both, box, Clip.Box()) && both == box
                                    : TRegion::Combine(FPendingArea, Clip, RGN_DIFF).Empty())
        DropPendingFill();
}

// Hands the pending pixels inside R over to the caller. On true, they are no longer pending and
// Pixel holds their colour, so the caller must see that they get painted. On false, Pixel is
// unchanged and the fill stays as it was.
bool TDeviceContext::TakePendingFill(const TRect& R, std::uint32_t& Pixel) {
    TRect both;
    if (!FPendingFill) return false;
    const TRect box = FPendingArea.Box();
    if (!IntersectRect(both, box, R)) return false;
    // Most often R holds all that is pending (a paint taking over its whole client
    // area): nothing is left of it, and there is nothing to work out.
    if (both == box) {
        Pixel = FPendingPixel;
        DropPendingFill();
        return true;
    }
    // The boxes can overlap while the area itself, which may have holes, has no pixel in R.
    if (FPendingArea.Within(R).Empty()) return false;
    Pixel = FPendingPixel;
    FPendingArea = TRegion::Combine(FPendingArea, TRegion(R), RGN_DIFF);
    if (FPendingArea.Empty()) DropPendingFill();
    return true;
}

// Draws the fill now, and does nothing if none is pending. It is const so that it can be called
// through the const owner pointer.
void TDeviceContext::MakePendingFill() const {
    if (FPendingOwner == this) FPendingOwner = nullptr;
    if (!FPendingFill) return;
    FPendingFill = false;
    // Bands and spans are half-open: a span from 10 to 15 fills five pixels, 10 to 14.
    for (const TRegion::Band& b : FPendingArea.Bands())
        for (int y = b.Top; y < b.Bottom; ++y)
            for (const TSpan& sp : b.Spans)
                FillPixels(FSurface->Row(y) + sp.X0, static_cast<size_t>(sp.X1 - sp.X0), FPendingPixel);
}

// Subtracts the window origin, scales by viewport over window extent, then adds the viewport
// origin. In MM_LOMETRIC at 96 dpi with both origins zero, the point (254, 254), one inch along
// each axis, becomes (96, -96). MM_TEXT has a scale of one and skips the scaling.
TPoint TDeviceContext::LPtoDP(TPoint P) const {
    const TDCState& s = FState;
    if (s.MapMode == MM_TEXT) return {P.X - s.WindowOrg.X + s.ViewportOrg.X, P.Y - s.WindowOrg.Y + s.ViewportOrg.Y};
    return {MulDivRound(P.X - s.WindowOrg.X, s.ViewportExt.cx, s.WindowExt.cx) + s.ViewportOrg.X,
            MulDivRound(P.Y - s.WindowOrg.Y, s.ViewportExt.cy, s.WindowExt.cy) + s.ViewportOrg.Y};
}

// The inverse of LPtoDP, with the extents exchanged. Both round to whole units, so a round trip
// through a scaled mapping need not return the starting point.
TPoint TDeviceContext::DPtoLP(TPoint P) const {
    const TDCState& s = FState;
    if (s.MapMode == MM_TEXT) return {P.X - s.ViewportOrg.X + s.WindowOrg.X, P.Y - s.ViewportOrg.Y + s.WindowOrg.Y};
    return {MulDivRound(P.X - s.ViewportOrg.X, s.WindowExt.cx, s.ViewportExt.cx) + s.WindowOrg.X,
            MulDivRound(P.Y - s.ViewportOrg.Y, s.WindowExt.cy, s.ViewportExt.cy) + s.WindowOrg.Y};
}

// LPtoDP without the rounding, for geometry that needs fractions of a pixel.
TPointF TDeviceContext::LPtoDPF(TPointF P) const {
    const TDCState& s = FState;
    double sx = s.MapMode == MM_TEXT ? 1.0 : double(s.ViewportExt.cx) / s.WindowExt.cx;
    double sy = s.MapMode == MM_TEXT ? 1.0 : double(s.ViewportExt.cy) / s.WindowExt.cy;
    return {(P.X - s.WindowOrg.X) * sx + s.ViewportOrg.X, (P.Y - s.WindowOrg.Y) * sy + s.ViewportOrg.Y};
}

// Converts a length, not a position: the origins play no part, and the result is positive even
// where the mapping flips the axis.
int TDeviceContext::ScaleX(int Length) const {
    if (FState.MapMode == MM_TEXT) return std::abs(Length);
    return std::abs(MulDivRound(Length, FState.ViewportExt.cx, FState.WindowExt.cx));
}
int TDeviceContext::ScaleY(int Length) const {
    if (FState.MapMode == MM_TEXT) return std::abs(Length);
    return std::abs(MulDivRound(Length, FState.ViewportExt.cy, FState.WindowExt.cy));
}

TRect TDeviceContext::ClipInSurfaceBounds() const {
    TRect area = FSurface ? Rect(0, 0, FSurface->Width, FSurface->Height) : TRect{};
    // An empty FVisible means no limit, not that nothing is visible. A visible region that is set
    // but empty does reduce the area to nothing.
    if (!IsRectEmpty(FVisible)) IntersectRect(area, area, FVisible);
    if (FVisibleRegion) IntersectRect(area, area, FVisibleRegion->Box());
    return area;
}

void TDeviceContext::ForgetClips() {
    FClipValid = false;
    FClip = TWorkedClip{};
    FLastClip = TWorkedClip{};
}

// Returns the clip in surface pixels, working it out just when needed. The reference is to a
// member that a later call may replace, so it should not be kept across a change of clip.
const TRegion& TDeviceContext::ClipInSurface() {
    if (FClipValid) return FClip.Pixels;
    // Clip regions are never changed in place: the same region over the same bounds
    // (a surface can change size under a context kept open) is the same clip.
    const TRect bounds = ClipInSurfaceBounds();
    if (!FClip.IsFor(FState.Clip, bounds)) {
        // Two results are remembered, so going back to the previous clip, as SaveDC and RestoreDC
        // around a narrower one do, is a swap and needs no region work.
        if (FLastClip.IsFor(FState.Clip, bounds)) {
            std::swap(FClip, FLastClip);
        } else {
            if (FClip.Known) FLastClip = std::move(FClip);
            FClip = TWorkedClip{WorkOutClip(bounds), FState.Clip, bounds, true};
        }
    }
    FClipValid = true;
    return FClip.Pixels;
}

TRegion TDeviceContext::WorkOutClip(const TRect& Bounds) const {
    TRegion clip;
    if (FState.Clip) {
        // The clip region is in device units: its part over the surface, moved onto it.
        TRect device = Bounds;
        // Surface position is device position plus origin. With the origin at (100, 50), a device
        // clip of (0,0,20,20) covers (100,50,120,70) on the surface, so the bounds move back by
        // the origin and the result moves forward again.
        OffsetRect(&device, -FOrigin.X, -FOrigin.Y);
        clip = FState.Clip->Within(device);
        clip.Offset(FOrigin.X, FOrigin.Y);
    } else {
        clip = TRegion(Bounds);
    }
    if (FVisibleRegion) {
        // Only the visible region's part within the clip's box takes part: drawing
        // clipped to one control of a window with many children combines a few bands.
        TRegion visible = FVisibleRegion->Within(clip.Box());
        // A simple clip is the same as its box, and visible has already been cut to that box, so
        // no further combining is needed.
        clip = clip.Type() == SIMPLEREGION ? std::move(visible) : TRegion::Combine(clip, visible, RGN_AND);
    }
    return clip;
}

// The device's own area in device coordinates: where a clip region starts from.
static TRect DeviceArea(HDC DC) {
    TRect area = DC->ClipInSurfaceBounds();
    OffsetRect(&area, -DC->Origin().X, -DC->Origin().Y);
    return area;
}

// ---- device contexts ----

HDC CreateSurfaceDC(TPixelSurface* Surface, TPoint Origin, TRect Visible) {
    return new TDeviceContext(Surface, Origin, Visible);
}

// Makes a memory context, which draws on a one-pixel surface of its own until a bitmap is
// selected. Reference supplies just the resolution and may be null.
HDC CreateCompatibleDC(HDC Reference) {
    auto owned = std::make_unique<TPixelSurface>(1, 1);
    HDC dc = new TDeviceContext(owned.get());
    // The context already points at this surface; moving the unique_ptr transfers ownership
    // without changing the address.
    dc->OwnedSurface = std::move(owned);
    dc->FMemory = true;
    dc->FState.Bitmap = reinterpret_cast<HBITMAP>(GetStockObject(DEFAULT_BITMAP));
    GdiAddRef(reinterpret_cast<HGDIOBJ>(dc->FState.Bitmap));
    if (Reference) dc->Dpi = Reference->Dpi;
    return dc;
}

BOOL DeleteDC(HDC DC) {
    if (!DC) return 0;
    delete DC;
    return 1;
}

// Pushes a copy of the current state and returns its level, counted from 1, for RestoreDC. The
// copy takes its own holds, so an object replaced and deleted afterwards lasts until the state is
// restored or discarded. The clip region is shared, not copied.
int SaveDC(HDC DC) {
    if (!DC) return 0;
    DC->Saved.push_back(DC->State());
    AddRefState(DC->Saved.back());
    return int(DC->Saved.size());
}

BOOL RestoreDC(HDC DC, int Saved) {
    if (!DC || DC->Saved.empty()) return 0;
    // A negative number counts back from the latest save: with three saved, -1 is level 3 and -2
    // is level 2. Zero and levels beyond the stack are refused with nothing changed.
    int level = Saved < 0 ? int(DC->Saved.size()) + 1 + Saved : Saved;
    if (level < 1 || level > int(DC->Saved.size())) return 0;
    // Restoring an older level discards the newer ones for good, along with their holds.
    while (int(DC->Saved.size()) > level) {
        ReleaseState(DC->Saved.back());
        DC->Saved.pop_back();
    }
    TDCState restored = std::move(DC->Saved.back());
    DC->Saved.pop_back();
    TPixelSurface* resolved = nullptr;
    if (DC->IsMemoryDC() && restored.Bitmap != DC->State().Bitmap && restored.Bitmap && ObjectTables().BitmapSurface)
        resolved = ObjectTables().BitmapSurface(reinterpret_cast<HGDIOBJ>(restored.Bitmap));
    ReleaseState(DC->State());
    DC->State() = std::move(restored);  // the saved state's holds carry over
    if (DC->IsMemoryDC()) DC->SetSurface(resolved ? resolved : DC->Surface());
    DC->ClipChanged();
    return 1;
}

int GetDeviceCaps(HDC DC, int Index) {
    if (!DC) return 0;
    int w = DC->DeviceSize.cx, h = DC->DeviceSize.cy;
    // A context with no device size of its own reports its surface's size.
    if (w <= 0 && DC->Surface()) { w = DC->Surface()->Width; h = DC->Surface()->Height; }
    bool printer = DC->Technology == DT_RASPRINTER;
    switch (Index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DC->Technology;
    // Millimetres are pixels / dpi x 25.4, kept in integers by scaling both sides by ten: 1920
    // pixels at 96 dpi give 1920 x 254 / 960 = 508.
    case HORZSIZE: return MulDivRound(w, 254, DC->Dpi * 10);
    case VERTSIZE: return MulDivRound(h, 254, DC->Dpi * 10);
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // The conventional answer for a device without a small fixed colour table.
    case NUMBRUSHES: case NUMPENS: case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7800;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX: case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: case LOGPIXELSY: return DC->Dpi;
    case SIZEPALETTE: case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return printer ? w : 0;
    case PHYSICALHEIGHT: return printer ? h : 0;
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT;
    default: return 0;
    }
}

// ---- objects ----

HGDIOBJ GetStockObject(int Index) {
    // An index out of range gives null, as does a slot that has not been filled.
    if (Index < 0 || Index >= int(std::size(ObjectTables().Stock))) return nullptr;
    return ObjectTables().Stock[Index];
}

void SetStockObject(int Index, HGDIOBJ Object) {
    if (Index < 0 || Index >= int(std::size(ObjectTables().Stock))) return;
    // The object replaced is neither freed nor unmarked, because contexts may have it selected and
    // stock objects carry no count to tell.
    ObjectTables().Stock[Index] = Object;
    if (Object) Object->Stock = true;
}

void GdiAddRef(HGDIOBJ Object) {
    if (!Object || IsStock(Object)) return;
    // Bit 0 of Holds records that deletion was requested, and the bits above count the holders, so
    // each holder adds 2.
    Object->Holds.fetch_add(2);
}

void GdiRelease(HGDIOBJ Object) {
    if (!Object || IsStock(Object)) return;
    int held = Object->Holds.load();
    do {
        if (held < 2) return;  // not held
    } while (!Object->Holds.compare_exchange_weak(held, held - 2));
    // Example: selected once gives 2, DeleteObject makes it 3, and this release leaves 1, meaning
    // deleted with no holders, so the object is freed here. Without the deletion request the count
    // would fall to 0 and the object would live on.
    if (held - 2 == 1) delete Object;  // deleted while held, and this was the last holder
}

BOOL DeleteObject(HGDIOBJ Object) {
    if (!Object) return 0;
    // Deleting a stock object reports success and does nothing.
    if (IsStock(Object)) return 1;
    // Sets the deletion mark and reads the earlier count in one atomic step, so a holder letting
    // go at the same moment cannot miss the mark.
    if (Object->Holds.fetch_or(1) >= 2) return 1;  // freed when the last holder lets go
    delete Object;
    return 1;
}

// Puts Object in the slot for its kind and returns what was there, which callers use to put it
// back. Null means failure, except that a slot may also have been empty. For a region the result
// is the clip's type number in pointer form, not a handle.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object) {
    if (!DC || !Object) return nullptr;
    TDCState& s = DC->State();
    auto swap = [&](auto& slot) -> HGDIOBJ {
        using T = std::remove_reference_t<decltype(slot)>;
        HGDIOBJ old = reinterpret_cast<HGDIOBJ>(slot);
        if (old == Object) return old;  // already selected: nothing changes hands
        GdiAddRef(Object);
        slot = reinterpret_cast<T>(Object);
        GdiRelease(old);
        return old;
    };
    switch (Object->Kind) {
    case gokPen:
    case gokExtPen: return swap(s.Pen);
    case gokBrush: return swap(s.Brush);
    case gokFont: return swap(s.Font);
    case gokPalette: return swap(s.Palette);
    case gokBitmap: {
        // Bitmaps are refused outside memory contexts, whose surface is the one thing a selected
        // bitmap replaces.
        if (!DC->IsMemoryDC()) return nullptr;
        TPixelSurface* pixels = ObjectTables().BitmapSurface ? ObjectTables().BitmapSurface(Object) : nullptr;
        // The stock bitmap is the one exception allowed to have no surface; selecting it goes back
        // to the context's own one-pixel surface.
        if (!pixels && Object != GetStockObject(DEFAULT_BITMAP)) return nullptr;
        HGDIOBJ old = swap(s.Bitmap);
        DC->SetSurface(pixels ? pixels : DC->OwnedSurface.get());
        return old;
    }
    case gokRegion: {
        // SelectClipRgn copies the region, so no hold is taken and the caller may change or delete
        // it afterwards.
        int type = SelectClipRgn(DC, static_cast<HRGN>(Object));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(type));
    }
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC DC, unsigned Type) {
    if (!DC) return nullptr;
    const TDCState& s = DC->State();
    switch (Type) {
    case OBJ_PEN: case OBJ_EXTPEN: return s.Pen;
    case OBJ_BRUSH: return s.Brush;
    case OBJ_FONT: return reinterpret_cast<HGDIOBJ>(s.Font);
    case OBJ_BITMAP: return reinterpret_cast<HGDIOBJ>(s.Bitmap);
    case OBJ_PAL: return reinterpret_cast<HGDIOBJ>(s.Palette);
    default: return nullptr;
    }
}

unsigned GetObjectType(HGDIOBJ Object) {
    if (!Object) return 0;
    switch (Object->Kind) {
    // A pen made as gokPen still counts as extended when its flag is set; GetObject chooses the
    // layout by the same flag.
    case gokPen: return static_cast<TPenObject*>(Object)->Extended ? OBJ_EXTPEN : OBJ_PEN;
    case gokExtPen: return OBJ_EXTPEN;
    case gokBrush: return OBJ_BRUSH;
    case gokFont: return OBJ_FONT;
    case gokBitmap: return OBJ_BITMAP;
    case gokRegion: return OBJ_REGION;
    case gokPalette: return OBJ_PAL;
    }
    return 0;
}

namespace {
template <typename T>
int CopyOut(const T& value, int Size, void* Buffer) {
    if (!Buffer) return int(sizeof(T));
    int n = std::min<int>(Size, int(sizeof(T)));
    if (n <= 0) return 0;
    std::memcpy(Buffer, &value, size_t(n));
    return n;
}
// The fixed head of an extended pen's description, without the variable list of dash lengths.
struct EXTLOGPEN_FIXED {
    DWORD elpPenStyle;
    DWORD elpWidth;
    unsigned elpBrushStyle;
    COLORREF elpColor;
    std::uintptr_t elpHatch;
    DWORD elpNumEntries;
};
}  // namespace

int GetObject(HGDIOBJ Object, int Size, void* Buffer) {
    if (!Object) return 0;
    switch (Object->Kind) {
    case gokPen:
    case gokExtPen: {
        auto* p = static_cast<TPenObject*>(Object);
        if (!p->Extended) {
            LOGPEN lp;
            lp.lopnStyle = p->Style;
            lp.lopnWidth = {p->Width, 0};
            lp.lopnColor = p->Color;
            return CopyOut(lp, Size, Buffer);
        }
        EXTLOGPEN_FIXED e{p->Style, DWORD(p->Width), BS_SOLID, p->Color, 0, DWORD(p->UserStyle.size())};
        int need = int(sizeof e + p->UserStyle.size() * sizeof(DWORD));
        if (!Buffer) return need;
        // Unlike CopyOut, a buffer too small for the head and all dash lengths receives nothing.
        if (Size < need) return 0;
        std::memcpy(Buffer, &e, sizeof e);
        if (!p->UserStyle.empty())
            std::memcpy(static_cast<char*>(Buffer) + sizeof e, p->UserStyle.data(), p->UserStyle.size() * sizeof(DWORD));
        return need;
    }
    case gokBrush: {
        auto* b = static_cast<TBrushObject*>(Object);
        LOGBRUSH lb;
        lb.lbStyle = b->Style;
        lb.lbColor = b->Color;
        // The hatch has meaning for a hatched brush alone; other styles report 0.
        lb.lbHatch = b->Style == BS_HATCHED ? std::uintptr_t(b->Hatch) : 0;
        return CopyOut(lb, Size, Buffer);
    }
    case gokFont: return GetFontObject(static_cast<HFONT>(Object), Size, static_cast<LOGFONT*>(Buffer));
    case gokPalette: {
        // A palette is described by its number of entries, not by the entries themselves.
        Word n = Word(static_cast<TPaletteObject*>(Object)->Entries.size());
        return CopyOut(n, Size, Buffer);
    }
    default: {
        // Bitmaps and regions arrive here. Without a registered handler the answer is 0, the same
        // as for failure.
        TGetObjectHandler h = ObjectTables().Handlers[Object->Kind];
        return h ? h(Object, Size, Buffer) : 0;
    }
    }
}

// There is no realised form to reset, so any object that is not null counts as done.
BOOL UnrealizeObject(HGDIOBJ Object) { return Object != nullptr; }

void SetGetObjectHandler(TGdiObjectKind Kind, TGetObjectHandler Handler) {
    if (Kind >= 0 && Kind < int(std::size(ObjectTables().Handlers))) ObjectTables().Handlers[Kind] = Handler;
}
void SetBitmapSurfaceResolver(TBitmapSurfaceResolver Resolver) { ObjectTables().BitmapSurface = Resolver; }

// ---- state ----

#define DC_STATE_ACCESSORS(Type, Name, Field)            \
    Type Set##Name(HDC DC, Type Value) {                  \
        if (!DC) return Type{};                           \
        Type old = DC->State().Field;                     \
        DC->State().Field = Value;                        \
        return old;                                       \
    }                                                     \
    Type Get##Name(HDC DC) { return DC ? DC->State().Field : Type{}; }

// These setters store the value unchecked and return the old one. A null context gives zero, which
// for a colour cannot be told from black.
DC_STATE_ACCESSORS(COLORREF, TextColor, TextColor)
DC_STATE_ACCESSORS(COLORREF, BkColor, BkColor)
DC_STATE_ACCESSORS(unsigned, TextAlign, TextAlign)
DC_STATE_ACCESSORS(int, TextCharacterExtra, CharExtra)
DC_STATE_ACCESSORS(COLORREF, DCBrushColor, DCBrushColor)
DC_STATE_ACCESSORS(COLORREF, DCPenColor, DCPenColor)
#undef DC_STATE_ACCESSORS

// Mode setters return 0 for a value outside the mode's range and change nothing.
#define DC_MODE_ACCESSORS(Name, Field, Low, High)                      \
    int Set##Name(HDC DC, int Value) {                                 \
        if (!DC || Value < (Low) || Value > (High)) return 0;          \
        int old = DC->State().Field;                                   \
        DC->State().Field = Value;                                     \
        return old;                                                    \
    }                                                                  \
    int Get##Name(HDC DC) { return DC ? DC->State().Field : 0; }

DC_MODE_ACCESSORS(BkMode, BkMode, TRANSPARENT, OPAQUE)
DC_MODE_ACCESSORS(ROP2, ROP2, R2_BLACK, R2_WHITE)
DC_MODE_ACCESSORS(StretchBltMode, StretchMode, BLACKONWHITE, HALFTONE)
DC_MODE_ACCESSORS(PolyFillMode, PolyFillMode, ALTERNATE, WINDING)
DC_MODE_ACCESSORS(ArcDirection, ArcDirection, AD_COUNTERCLOCKWISE, AD_CLOCKWISE)
DC_MODE_ACCESSORS(GraphicsMode, GraphicsMode, GM_COMPATIBLE, GM_ADVANCED)
#undef DC_MODE_ACCESSORS

BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old) {
    if (!DC) return 0;
    if (Old) *Old = DC->State().BrushOrg;
    DC->State().BrushOrg = {X, Y};
    return 1;
}
BOOL GetBrushOrgEx(HDC DC, TPoint* P) {
    if (!DC || !P) return 0;
    *P = DC->State().BrushOrg;
    return 1;
}
BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old) {
    if (!DC) return 0;
    if (Old) *Old = DC->State().CurrentPos;
    // The position is stored as given, without conversion, so it stays in logical units.
    DC->State().CurrentPos = {X, Y};
    return 1;
}
BOOL GetCurrentPositionEx(HDC DC, TPoint* P) {
    if (!DC || !P) return 0;
    *P = DC->State().CurrentPos;
    return 1;
}

// ---- mapping ----

int SetMapMode(HDC DC, int Mode) {
    // Zero reports failure, since valid modes start at MM_TEXT. The origins are left alone by a
    // change of mode.
    if (!DC || Mode < MM_TEXT || Mode > MM_ANISOTROPIC) return 0;
    TDCState& s = DC->State();
    int old = s.MapMode;
    s.MapMode = Mode;
    int unitsPerInch = 0;
    switch (Mode) {
    case MM_LOMETRIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    // Text mode ignores the extents, but resetting them gives a later switch to a scaled mode a
    // one-to-one start.
    case MM_TEXT: s.WindowExt = {1, 1}; s.ViewportExt = {1, 1}; break;
    default: break;  // the scaled modes keep the extents they have
    }
    if (unitsPerInch) {
        // y grows upwards in every metric and English mode
        s.WindowExt = {unitsPerInch, unitsPerInch};
        // One inch of logical units spans Dpi pixels: in MM_TWIPS at 96 dpi, 1440 units make 96
        // pixels, and 720 units upwards give a device y of -48.
        s.ViewportExt = {DC->Dpi, -DC->Dpi};
    }
    return old;
}
int GetMapMode(HDC DC) { return DC ? DC->State().MapMode : 0; }

namespace {
// Serves both origins, chosen by member pointer, for setting and for offsetting. Old receives the
// value from before the change.
BOOL SetPoint(HDC DC, TPoint TDCState::*Field, int X, int Y, TPoint* Old, bool offset) {
    if (!DC) return 0;
    TPoint& p = DC->State().*Field;
    if (Old) *Old = p;
    p = offset ? TPoint{p.X + X, p.Y + Y} : TPoint{X, Y};
    return 1;
}
// An isotropic mapping keeps one scale for both axes: the viewport extent shrinks on
// the axis that would scale more.
void KeepIsotropic(TDCState& s) {
    if (s.MapMode != MM_ISOTROPIC || s.WindowExt.cx == 0 || s.WindowExt.cy == 0) return;
    double sx = std::abs(double(s.ViewportExt.cx) / s.WindowExt.cx);
    double sy = std::abs(double(s.ViewportExt.cy) / s.WindowExt.cy);
    double k = std::min(sx, sy);
    auto sign = [](int v) { return v < 0 ? -1 : 1; };
    s.ViewportExt.cx = sign(s.ViewportExt.cx) * int(std::lround(k * std::abs(s.WindowExt.cx)));
    s.ViewportExt.cy = sign(s.ViewportExt.cy) * int(std::lround(k * std::abs(s.WindowExt.cy)));
}
BOOL SetExtent(HDC DC, TSize TDCState::*Field, int X, int Y, TSize* Old) {
    if (!DC) return 0;
    TDCState& s = DC->State();
    if (Old) *Old = s.*Field;
    // Counts as success although nothing is stored. It comes before the zero test, so the other
    // modes accept zero extents too.
    if (s.MapMode != MM_ISOTROPIC && s.MapMode != MM_ANISOTROPIC) return 1;  // fixed by the mode
    // A zero window extent would divide by zero in the mapping.
    if (X == 0 || Y == 0) return 0;
    s.*Field = {X, Y};
    // In isotropic mode the viewport is shrunk against the window extent of the moment, and its
    // requested size is not remembered. Callers should therefore set the window extent first and
    // the viewport extent second.
    KeepIsotropic(s);
    return 1;
}
}  // namespace

BOOL SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old) { return SetPoint(DC, &TDCState::WindowOrg, X, Y, Old, false); }
BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old) { return SetPoint(DC, &TDCState::ViewportOrg, X, Y, Old, false); }
BOOL OffsetWindowOrgEx(HDC DC, int dx, int dy, TPoint* Old) { return SetPoint(DC, &TDCState::WindowOrg, dx, dy, Old, true); }
BOOL OffsetViewportOrgEx(HDC DC, int dx, int dy, TPoint* Old) { return SetPoint(DC, &TDCState::ViewportOrg, dx, dy, Old, true); }
BOOL GetWindowOrgEx(HDC DC, TPoint* P) { return DC && P ? (*P = DC->State().WindowOrg, 1) : 0; }
BOOL GetViewportOrgEx(HDC DC, TPoint* P) { return DC && P ? (*P = DC->State().ViewportOrg, 1) : 0; }
BOOL SetWindowExtEx(HDC DC, int X, int Y, TSize* Old) { return SetExtent(DC, &TDCState::WindowExt, X, Y, Old); }
BOOL SetViewportExtEx(HDC DC, int X, int Y, TSize* Old) { return SetExtent(DC, &TDCState::ViewportExt, X, Y, Old); }
BOOL GetWindowExtEx(HDC DC, TSize* S) { return DC && S ? (*S = DC->State().WindowExt, 1) : 0; }
BOOL GetViewportExtEx(HDC DC, TSize* S) { return DC && S ? (*S = DC->State().ViewportExt, 1) : 0; }

BOOL DPtoLP(HDC DC, TPoint* Points, int Count) {
    // A null array is accepted when there is nothing to convert. Points are converted in place.
    if (!DC || (!Points && Count > 0)) return 0;
    for (int i = 0; i < Count; ++i) Points[i] = DC->DPtoLP(Points[i]);
    return 1;
}
BOOL LPtoDP(HDC DC, TPoint* Points, int Count) {
    if (!DC || (!Points && Count > 0)) return 0;
    for (int i = 0; i < Count; ++i) Points[i] = DC->LPtoDP(Points[i]);
    return 1;
}
BOOL GetDCOrgEx(HDC DC, TPoint* P) { return DC && P ? (*P = DC->Origin(), 1) : 0; }

// ---- clipping ----

namespace {
// Describes the clip as it really applies on the surface, with bounds and visible region included.
// A region lying wholly outside the surface therefore gives NULLREGION even though it was
// selected.
int ClipType(HDC DC) { return DC->ClipInSurface().Type(); }
void SetClip(HDC DC, std::shared_ptr<const TRegion> Clip) {
    // The old region may still be shared with saved states and remembered clips, so a change of
    // clip means a new region, not an edit of the old one.
    DC->State().Clip = std::move(Clip);
    DC->ClipChanged();
}
// With no clip set, combining starts from the whole device area. The result is then stored as a
// clip, so it stays limited to the area of that moment even if the surface grows later.
TRegion CurrentClipOrArea(HDC DC) {
    return DC->State().Clip ? *DC->State().Clip : TRegion(DeviceArea(DC));
}
TRect LogicalToDeviceRect(HDC DC, int Left, int Top, int Right, int Bottom) {
    TPoint a = DC->LPtoDP({Left, Top}), b = DC->LPtoDP({Right, Bottom});
    // A mapping with y upwards turns top and bottom round, and regions need them in order.
    return NormalisedRect({a.X, a.Y, b.X, b.Y});
}
}  // namespace

int SelectClipRgn(HDC DC, HRGN Rgn) { return ExtSelectClipRgn(DC, Rgn, RGN_COPY); }

// Rgn is taken in device units and is not passed through the mapping, unlike the rectangles of
// IntersectClipRect and ExcludeClipRect.
int ExtSelectClipRgn(HDC DC, HRGN Rgn, int Mode) {
    if (!DC || Mode < RGN_AND || Mode > RGN_COPY) return RGN_ERROR;
    if (Mode == RGN_COPY) {
        // Copying a null region removes the clip. The other modes need a region to combine with
        // and report RGN_ERROR without one.
        SetClip(DC, Rgn ? std::make_shared<const TRegion>(Rgn->Region) : nullptr);
        return ClipType(DC);
    }
    if (!Rgn) return RGN_ERROR;
    SetClip(DC, std::make_shared<const TRegion>(TRegion::Combine(CurrentClipOrArea(DC), Rgn->Region, Mode)));
    return ClipType(DC);
}

// Returns -1 for a bad argument, 0 when no clip is set and 1 when Rgn has received a copy. It
// gives the selected clip in device units, without the surface's or visible region's limits.
int GetClipRgn(HDC DC, HRGN Rgn) {
    if (!DC || !Rgn) return -1;
    if (!DC->State().Clip) return 0;
    Rgn->Region = *DC->State().Clip;
    return 1;
}

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return RGN_ERROR;
    const TRect r = LogicalToDeviceRect(DC, Left, Top, Right, Bottom);
    // The clip's part inside the rectangle, taken without copying the clip first.
    SetClip(DC, std::make_shared<const TRegion>(DC->State().Clip ? DC->State().Clip->Within(r)
                                                                  : TRegion(DeviceArea(DC)).Within(r)));
    return ClipType(DC);
}

int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return RGN_ERROR;
    TRegion r(LogicalToDeviceRect(DC, Left, Top, Right, Bottom));
    SetClip(DC, std::make_shared<const TRegion>(TRegion::Combine(CurrentClipOrArea(DC), r, RGN_DIFF)));
    return ClipType(DC);
}

// Does the work of ExcludeClipRect for many rectangles with one combination, instead of building a
// new clip for each.
int ExcludeClipRects(HDC DC, const std::vector<TRect>& Rects) {
    if (!DC) return RGN_ERROR;
    std::vector<TRect> device;
    device.reserve(Rects.size());
    for (const TRect& r : Rects) device.push_back(LogicalToDeviceRect(DC, r.Left, r.Top, r.Right, r.Bottom));
    SetClip(DC, std::make_shared<const TRegion>(TRegion::Combine(CurrentClipOrArea(DC), TRegion::FromRects(device), RGN_DIFF)));
    return ClipType(DC);
}

int OffsetClipRgn(HDC DC, int dx, int dy) {
    if (!DC) return RGN_ERROR;
    if (DC->State().Clip) {
        // Works on a copy, because the present region may be shared with saved states. Without a
        // clip there is nothing to move, and just the type is returned.
        TRegion r = *DC->State().Clip;
        r.Offset(dx < 0 ? -DC->ScaleX(dx) : DC->ScaleX(dx), dy < 0 ? -DC->ScaleY(dy) : DC->ScaleY(dy));
        SetClip(DC, std::make_shared<const TRegion>(std::move(r)));
    }
    return ClipType(DC);
}

int GetClipBox(HDC DC, TRect* R) {
    if (!DC || !R) return RGN_ERROR;
    const TRegion& clip = DC->ClipInSurface();
    if (clip.Empty()) {
        *R = {};
        return NULLREGION;
    }
    TRect box = clip.Box();
    // The clip is in surface pixels, so the origin is taken off before mapping back: with the
    // origin at (100, 50), the box (100,50,300,250) is (0,0,200,200) in device units.
    TPoint o = DC->Origin();
    // The device's top-left and bottom-right corners in logical units: in a mapping whose
    // y axis points up (the metric modes) the box's bottom lies below its top, as the
    // page layouts that take a printer's page from the clip box expect.
    TPoint a = DC->DPtoLP({box.Left - o.X, box.Top - o.Y}), b = DC->DPtoLP({box.Right - o.X, box.Bottom - o.Y});
    *R = {a.X, a.Y, b.X, b.Y};
    return clip.Type();
}

BOOL PtVisible(HDC DC, int X, int Y) {
    if (!DC) return 0;
    TPoint p = DC->ToSurface({X, Y});
    // Tests the worked-out clip, so a point off the surface or outside the visible region counts
    // as not visible.
    return DC->ClipInSurface().Contains(p.X, p.Y);
}

BOOL RectVisible(HDC DC, const TRect* R) {
    if (!DC || !R) return 0;
    TPoint a = DC->ToSurface(R->TopLeft()), b = DC->ToSurface(R->BottomRight());
    // One shared pixel is enough; the rectangle need not be wholly visible. The corners are put in
    // order first because the mapping may flip an axis.
    return DC->ClipInSurface().Intersects(NormalisedRect({a.X, a.Y, b.X, b.Y}));
}

// ---- palettes ----

HPALETTE CreatePalette(const LOGPALETTE* Palette) {
    if (!Palette) return nullptr;
    auto* p = new TPaletteObject;
    // The entries are copied, so the caller's structure is not needed afterwards.
    p->Entries.assign(Palette->palPalEntry, Palette->palPalEntry + Palette->palNumEntries);
    return p;
}

// The last argument, which asks for a background palette, is accepted and ignored.
HPALETTE SelectPalette(HDC DC, HPALETTE Palette, BOOL) {
    return static_cast<HPALETTE>(SelectObject(DC, Palette));
}

// No entries are ever remapped, so the count is 0; a null context gives the error value, all bits
// set.
unsigned RealizePalette(HDC DC) { return DC ? 0 : unsigned(-1); }

// Lets a palette handle be passed without a cast; holds and stock objects are treated as in the
// general version.
BOOL DeleteObject(HPALETTE Palette) { return DeleteObject(static_cast<HGDIOBJ>(Palette)); }
