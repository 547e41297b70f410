/*
 * Draws on a device context with a pen, brush and font that are selected into it only when a call
 * needs them. FState records which of these, and the handle itself, are in place. A drawing method
 * raises OnChanging, has RequiredState supply what is missing, calls the GDI function and raises
 * OnChange. When a tool changes, its handler clears the flag and puts a stock object in the
 * context, so the next drawing call selects the tool afresh. Methods that only measure, read or
 * move the pen position raise no events.
 */
#include "platform/gfx/Canvas.h"

#include "platform/gfx/Blit.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/TextOut.h"

TCanvas::TCanvas() : FFont(std::make_unique<TFont>()) {
    // The handlers hold this canvas's address, so the object must stay where it was constructed.
    FPen.OnChange = [this](TObject*) { PenChanged(); };
    FBrush.OnChange = [this](TObject*) { BrushChanged(); };
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

// Runs before the pen, brush and font members are destroyed, so the context is left holding stock
// objects and not handles that are about to go.
TCanvas::~TCanvas() { SetHandle(nullptr); }

void TCanvas::SetFont(TFont* Value) { FFont->Assign(Value); }

// Code that draws on the handle directly gets the canvas's font, pen and brush in it.
HDC TCanvas::Handle() {
    RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
    return FHandle;
}

// A pen or brush put back as it already is keeps the one selected: no handle is freed
// and made again, as painting code that saves and restores them around each cell does.
void TCanvas::SetPen(TPen* Value) {
    if (Value != nullptr && FPen.DrawsAs(*Value)) return;
    FPen.Assign(Value);
}

void TCanvas::SetBrush(TBrush* Value) {
    // Tiles are compared by address. That suits a saved and restored brush, as TBrush::Assign
    // shares the tile, while equal pixels set through SetPattern count as a different tile.
    if (Value != nullptr && Value->Color() == FBrush.Color() && Value->Style() == FBrush.Style() &&
        Value->Pattern() == FBrush.Pattern())
        return;
    FBrush.Assign(Value);
}

// The old context gets its stock objects back but is not deleted here. The new one starts with
// only csHandleValid set, so the first drawing call selects every tool it needs.
void TCanvas::SetHandle(HDC Value) {
    if (FHandle == Value) return;
    if (FHandle) {
        DeselectHandles();
        FState.exclude(csHandleValid);
    }
    FHandle = Value;
    if (FHandle) FState.include(csHandleValid);
}

void TCanvas::DeselectHandles() {
    if (!FHandle) return;
    // Only tools flagged as selected are replaced, and csHandleValid stays set because the context
    // itself is kept.
    if (FState.contains(csPenValid)) SelectObject(FHandle, GetStockObject(BLACK_PEN));
    if (FState.contains(csBrushValid)) SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    if (FState.contains(csFontValid)) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    FState.exclude(csPenValid).exclude(csBrushValid).exclude(csFontValid);
}

// Only the first of several changes in a row touches the context. The later ones find the flag
// clear, and RequiredState selects the final pen once.
void TCanvas::PenChanged() {
    if (FState.contains(csPenValid)) {
        FState.exclude(csPenValid);
        if (FHandle) SelectObject(FHandle, GetStockObject(BLACK_PEN));
    }
}

void TCanvas::BrushChanged() {
    if (FState.contains(csBrushValid)) {
        FState.exclude(csBrushValid);
        if (FHandle) SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    }
}

// HandleAllocated is asked before Handle, so that the comparison does not create a font handle
// merely to find that it differs.
void TCanvas::FontChanged() {
    if (!FState.contains(csFontValid)) return;
    // A change that kept the font's handle (its colour, or an assigned font of the same
    // description, as every grid cell and control assigns) needs only the text colour.
    if (FHandle && FFont->HandleAllocated() && FHandle->State().Font == FFont->Handle()) {
        SetTextColor(FHandle, ColorToRGB(TColor(FFont->Color())));
        return;
    }
    FState.exclude(csFontValid);
    if (FHandle) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
}

// Needed after other code has changed the tools or colours of the context directly: the flags
// cannot notice that, and clearing them makes the next drawing call set everything again.
void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::RequiredState(TCanvasState ReqState) {
    // Only the difference is worked on: asking for handle and font when handle and brush are in
    // place leaves just the font to select.
    TCanvasState needed = ReqState - FState;
    if (needed.empty()) return;
    // The handle must come first, as the later steps select into it. If CreateHandle leaves it
    // null, the exception goes out before any flag is set.
    if (needed.contains(csHandleValid)) {
        CreateHandle();
        if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
        FState.include(csHandleValid);
    }
    if (needed.contains(csFontValid)) {
        SelectObject(FHandle, FFont->Handle());
        SetTextColor(FHandle, ColorToRGB(TColor(FFont->Color())));
        FState.include(csFontValid);
    }
    if (needed.contains(csPenValid)) {
        SelectObject(FHandle, FPen.Handle());
        // The drawing mode belongs to the context and not to the pen object, so it has to be set
        // along with each selection.
        SetROP2(FHandle, PenModeToROP2(FPen.Mode()));
        FState.include(csPenValid);
    }
    if (needed.contains(csBrushValid)) {
        SelectObject(FHandle, FBrush.Handle());
        // A hatched brush leaves its background alone; a solid one paints it in its colour.
        if (FBrush.Style() == bsSolid) {
            SetBkColor(FHandle, ColorToRGB(FBrush.Color()));
            SetBkMode(FHandle, OPAQUE);
        } else {
            // The background becomes the complement of the brush colour within 24 bits: 0x0000FF
            // gives 0xFFFF00.
            SetBkColor(FHandle, ~ColorToRGB(FBrush.Color()) & 0xFFFFFF);
            SetBkMode(FHandle, TRANSPARENT);
        }
        FState.include(csBrushValid);
    }
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

// The position is kept by the context and not by the canvas, so another handle brings its own.
TPoint TCanvas::PenPos() {
    RequiredState({csHandleValid});
    TPoint p;
    GetCurrentPositionEx(FHandle, &p);
    return p;
}

TColor TCanvas::Pixels(int X, int Y) {
    RequiredState({csHandleValid});
    return TColor(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
    Changing();
    RequiredState({csHandleValid, csPenValid});
    SetPixel(FHandle, X, Y, ColorToRGB(Value));
    Changed();
}

TRect TCanvas::ClipRect() {
    RequiredState({csHandleValid});
    TRect r;
    GetClipBox(FHandle, &r);
    return r;
}

void TCanvas::MoveTo(int X, int Y) {
    RequiredState({csHandleValid});
    MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
    Changing();
    // The brush is required for a plain line too, because selecting it sets the background colour
    // and mode, which GDI uses for the gaps of a dashed pen.
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, X, Y);
    Changed();
}

// Expands to several statements, so it must form the whole body of a method and not follow a bare
// if. The calls passed in carry a leading :: because the member of the same name would hide the
// GDI function.
#define CANVAS_SHAPE(Call)                                                  \
    Changing();                                                             \
    RequiredState({csHandleValid, csPenValid, csBrushValid});              \
    Call;                                                                   \
    Changed();

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { CANVAS_SHAPE(::Rectangle(FHandle, X1, Y1, X2, Y2)) }
void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
    CANVAS_SHAPE(::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3))
}
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) { CANVAS_SHAPE(::Ellipse(FHandle, X1, Y1, X2, Y2)) }
void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    CANVAS_SHAPE(::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    CANVAS_SHAPE(::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    CANVAS_SHAPE(::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Polygon(const TPoint* Points, int Count) { CANVAS_SHAPE(::Polygon(FHandle, Points, Count)) }
void TCanvas::Polyline(const TPoint* Points, int Count) { CANVAS_SHAPE(::Polyline(FHandle, Points, Count)) }
// The number of points is passed on unchecked. GDI expects a start point and three more for each
// curve, so 4, 7, 10 and so on; PolyBezierTo starts from the current position and expects
// multiples of three.
void TCanvas::PolyBezier(const std::vector<TPoint>& Points) {
    CANVAS_SHAPE(::PolyBezier(FHandle, Points.data(), DWORD(Points.size())))
}
void TCanvas::PolyBezierTo(const std::vector<TPoint>& Points) {
    CANVAS_SHAPE(::PolyBezierTo(FHandle, Points.data(), DWORD(Points.size())))
}
#undef CANVAS_SHAPE

void TCanvas::FillRect(const TRect& R) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(FHandle, &R, FBrush.Handle());
    Changed();
}

void TCanvas::FillRectDeferred(const TRect& R) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FillRectDeferred(FHandle, &R, FBrush.Handle());
    Changed();
}

void TCanvas::FillRects(const std::vector<TRect>& Rects) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FillRects(FHandle, Rects.data(), static_cast<int>(Rects.size()), FBrush.Handle());
    Changed();
}

void TCanvas::FillRectsInOrder(const TColorFill* Fills, int Count) {
    // With nothing to fill, neither event is raised. The brush is not required below, as the fills
    // are handed over without it.
    if (Count <= 0) return;
    Changing();
    RequiredState({csHandleValid});
    ::FillRectsInOrder(FHandle, Fills, Count);
    Changed();
}

void TCanvas::MakePendingFill() {
    // Does not go through RequiredState, so a canvas without a handle is left without one.
    if (FHandle != nullptr) ::MakePendingFill(FHandle);
}

void TCanvas::FrameRect(const TRect& R) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(FHandle, &R, FBrush.Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::DrawFocusRect(FHandle, &R);
    Changed();
}

void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    // For fsSurface, Color is the colour that gets replaced; otherwise it is the border at which
    // the fill stops.
    ExtFloodFill(FHandle, X, Y, ColorToRGB(Color), FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
    Changed();
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    ::ExtTextOut(FHandle, X, Y, unsigned(FTextFlags), nullptr, Text.data(), unsigned(Text.size()), nullptr);
    // Leaves the pen position at the end of the text, so text 35 wide drawn at X = 10 leaves it at
    // 45. TextRect does not move it.
    MoveTo(X + TextWidth(Text), Y);
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const String& Text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    unsigned options = ETO_CLIPPED | unsigned(FTextFlags);
    // ETO_OPAQUE fills Rect with the background colour that RequiredState took from the brush; a
    // clear brush leaves what lies behind the text.
    if (FBrush.Style() != bsClear) options |= ETO_OPAQUE;
    ::ExtTextOut(FHandle, X, Y, options, &Rect, Text.data(), unsigned(Text.size()), nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
    RequiredState({csHandleValid, csFontValid});
    TSize size;
    ::GetTextExtentPoint32(FHandle, Text.data(), int(Text.size()), &size);
    return size;
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // The source canvas may not have a handle yet, so it has to prepare its own before FHandle is
    // read. The colours set on both contexts matter in GDI when a monochrome bitmap is copied to
    // or from a coloured one.
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.Left, Source.Top,
               Source.Width(), Source.Height(), FCopyMode);
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TCanvas* Source, const TRect& SourceRect, TColor Color) {
    if (!Source) return;
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    Source->RequiredState({csHandleValid});
    int w = Dest.Width(), h = Dest.Height();
    if (w <= 0 || h <= 0) return;
    // The source is copied to a scratch surface of the destination's size, its pixels
    // of Color are painted with the brush (aligned as on the destination), and the
    // result is copied over.
    TPixelSurface scratch(w, h);
    HDC tmp = CreateSurfaceDC(&scratch);
    // Stretching must not blend neighbouring pixels, or mixed colours would appear that no longer
    // match Color exactly.
    SetStretchBltMode(tmp, COLORONCOLOR);
    StretchBlt(tmp, 0, 0, w, h, Source->FHandle, SourceRect.Left, SourceRect.Top, SourceRect.Width(),
               SourceRect.Height(), SRCCOPY);
    // The top byte is masked off here and in the comparison, so it plays no part in the match.
    std::uint32_t key = ColorRefToPixel(ColorToRGB(Color)) & 0xFFFFFF;
    // Each matching pixel becomes a half-open span of its own: matches at 3 and 4 give {3, 4} and
    // {4, 5}, in rising order within the row.
    std::vector<std::vector<TSpan>> rows(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((scratch.At(x, y) & 0xFFFFFF) == key) rows[y].push_back({x, x + 1});
    TPoint dest = FHandle->ToSurface(Dest.TopLeft()), org = FHandle->State().BrushOrg, o = FHandle->Origin();
    // Shifts the brush origin so that the pattern continues as on the destination. With both
    // origins at 0 and dest.X = 13, the origin is -13, and scratch column 0 takes pattern column
    // 13, the one that belongs at 13.
    SetBrushOrgEx(tmp, o.X + org.X - dest.X, o.Y + org.Y - dest.Y, nullptr);
    SetBkColor(tmp, GetBkColor(FHandle));
    // In opaque mode GDI also paints the gaps of a hatch, so no pixel of Color shows through
    // between the lines.
    SetBkMode(tmp, OPAQUE);
    SetTextColor(tmp, GetTextColor(FHandle));
    raster::PaintRegion(tmp, TRegion::FromRows(0, rows), raster::BrushInk(tmp, FBrush.Handle(), R2_COPYPEN));
    DeleteDC(tmp);
    HDC src = CreateSurfaceDC(&scratch);
    // Every scratch pixel is copied with SRCCOPY, whatever FCopyMode holds. Both temporary
    // contexts refer to scratch and are deleted before it goes out of scope.
    BitBlt(FHandle, Dest.Left, Dest.Top, w, h, src, 0, 0, SRCCOPY);
    DeleteDC(src);
    Changed();
}

void TCanvas::Lock() {
    // FLockCount is changed only while the lock is held, so it goes up after locking here and down
    // before unlocking in Unlock. The drawing methods do not lock by themselves; callers put Lock
    // and Unlock around them.
    FLock.lock();
    ++FLockCount;
}

void TCanvas::Unlock() {
    --FLockCount;
    FLock.unlock();
}

bool TCanvas::TryLock() {
    // A failed try leaves the count alone, and only a true answer must be paired with Unlock.
    if (!FLock.try_lock()) return false;
    ++FLockCount;
    return true;
}

// Copies the tools and the copy mode but not the handle, so the canvas goes on drawing on its own
// context. Each tool's Assign reports through the handlers set in the constructor.
void TCanvas::Assign(TPersistent* Source) {
    if (auto* c = dynamic_cast<TCanvas*>(Source)) {
        FPen.Assign(&c->FPen);
        FBrush.Assign(&c->FBrush);
        FFont->Assign(c->FFont.get());
        FCopyMode = c->FCopyMode;
        return;
    }
    TPersistent::Assign(Source);
}
