/*
 * Builds gradient colour steps and palettes, holds the settings of an area fill, and paints the
 * fill on a canvas by its style. Setters drop unchanged values; a real change runs through Change,
 * which in the gradient rebuilds the derived steps first. The bitmap, gradient and brush a fill
 * owns report to its GetChange, so editing one in place also reaches the fill's owner. Painting
 * enters at FillCanvas or, with a clip box, at ClipFill, and branches on the style from there. The
 * style, tile mode and options also decide what the query methods answer, so a new style must be
 * worked into each switch.
 */
#include "controls/base/ZEVFillObjects.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/ScopeExit.h"

// ---- TZEVGradient ----

TZEVGradient::TZEVGradient() { InitPalette(); }

TZEVGradient::~TZEVGradient() { DestroyPalette(); }

// FSteps and FPalette are left out on purpose: both are derived, and the palette handle belongs to
// one gradient. A copied handle would be deleted by both destructors.
void TZEVGradient::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVGradient*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    BeginUpdate();
    FColor = other->FColor;
    FEndColor = other->FEndColor;
    FColorCount = other->FColorCount;
    FStyle = other->FStyle;
    FPaletteRealize = other->FPaletteRealize;
    FTwoColors = other->FTwoColors;
    FColors = other->FColors;
    EndUpdate(true);
}

void TZEVGradient::Change() {
    // Must come before the inherited call, since a handler that repaints at once reads FSteps and
    // FPalette.
    InitPalette();
    TZEVObject::Change();
}

String TZEVGradient::GetSetStr() {
    // Indexed directly by the enum value, so the order must follow TZEVGradientStyle and a new
    // style needs its entry here. With the default count and mode the text ends in ", Col: 16, 2
    // col mode".
    static const char* const names[] = {"horizontal", "vertical",     "square",        "elliptic",
                                        "top left",   "top right",    "bottom left",   "bottom right",
                                        "top left diag", "top right diag"};
    return String(names[FStyle]) + ", Col: " + IntToStr(FColorCount) +
           (FTwoColors ? ", 2 col mode" : ", mult. col mode");
}

void TZEVGradient::DefineProperties(TFiler* Filer) {
    TZEVObject::DefineProperties(Filer);
    Filer->DefineProperty(
        "ColorList",
        [this](TReader* Reader) {
            // Collected locally and handed over once, so the steps are rebuilt and the owner told
            // a single time, not per entry.
            TZEVColorList colors;
            Reader->ReadListBegin();
            while (!Reader->EndOfList()) colors.push_back(static_cast<TColor>(Reader->ReadInteger()));
            Reader->ReadListEnd();
            SetColors(colors);
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (TColor c : FColors) Writer->WriteInteger(static_cast<Integer>(c));
            Writer->WriteListEnd();
        },
        !FColors.empty());
}

void TZEVGradient::SetColorCount(TZEVColorCount Value) {
    // The upper limit also lets InitPalette narrow a segment's share to a Byte without loss.
    if (Value < 2 || Value > 236) return;
    Store(FColorCount, Value);
}

void TZEVGradient::SetColors(const TZEVColorList& Value) {
    if (FColors == Value) return;
    FColors = Value;
    Change();
}

void TZEVGradient::InitPalette() {
    // The old palette goes first, because FPalette is overwritten below. The steps are cleared
    // because the segment calls add to one list. In multi-colour mode with fewer than two entries
    // in FColors, the steps stay empty.
    DestroyPalette();
    FSteps.clear();
    if (FTwoColors)
        ZEVGradientCreateColorList(FColor, FEndColor, FColorCount, true, &FSteps);
    else if (FColors.size() >= 2) {
        // Each segment gets an equal share of the steps; the later ones leave out their
        // first colour, which the segment before ended with.
        const auto share = static_cast<Byte>(FColorCount / FColors.size());
        // Walks neighbouring pairs: three colours give the segments 0-1 and 1-2, and only the
        // first of them includes its starting colour.
        for (size_t i = 0; i + 1 < FColors.size(); ++i)
            ZEVGradientCreateColorList(FColors[i], FColors[i + 1], share, i == 0, &FSteps);
    }
    if (FPaletteRealize) FPalette = ZEVGradientCreatePalette(&FSteps);
}

void TZEVGradient::DestroyPalette() {
    // The handle is forgotten only once DeleteObject reports success; with no palette the call
    // does nothing.
    if (FPalette != nullptr && DeleteObject(FPalette)) FPalette = nullptr;
}

void TZEVGradient::PaintGradient(TCanvas* Canvas, const TRect& R) {
    ZEVGradientPaintExt(Canvas, R, FStyle, &FSteps, FPalette, FPaletteRealize ? BDF_PALETTE : 0, 0);
}

void TZEVGradient::SetRealPalette(TCanvas* Canvas) {
    if (!FPaletteRealize || FPalette == nullptr) return;
    // RealizePalette works on whatever palette the device context holds, so the selection has to
    // come first.
    SelectPalette(Canvas->Handle(), FPalette, false);
    RealizePalette(Canvas->Handle());
}

// ---- TZEVShapeFill ----

TZEVShapeFill::TZEVShapeFill()
    : FBitmap(std::make_unique<TBitmap>()), FGradient(std::make_unique<TZEVGradient>()),
      FListBitmap(std::make_unique<TBitmap>()) {
    // The handlers capture this. FListBitmap gets none, so its changes are signalled by
    // SetListBitmap alone; drawing straight into ListBitmap() tells nobody.
    FBitmap->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FGradient->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TZEVShapeFill::~TZEVShapeFill() {
    // Detached before the members are destroyed, so a late notice cannot call into a fill that is
    // half gone.
    FBitmap->OnChange = nullptr;
    FGradient->OnChange = nullptr;
}

void TZEVShapeFill::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVShapeFill*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // Assigning the bitmap and the gradient sets off their own notices; the bracket gathers these
    // and the plain fields into one change.
    BeginUpdate();
    FStyle = other->FStyle;
    FBitmap->Assign(other->FBitmap.get());
    FGradient->Assign(other->FGradient.get());
    FTileMode = other->FTileMode;
    FListBitmap->Assign(other->FListBitmap.get());
    EndUpdate(true);
}

String TZEVShapeFill::GetSetStr() {
    static const char* const names[] = {"Disabled", "BitmapBrush", "Brush", "Bitmap", "BitmapList", "Gradient"};
    return String("{") + names[FStyle] + "}";
}

// No Change call is needed here: the notice arrives through the bitmap's OnChange, as it does for
// the gradient below.
void TZEVShapeFill::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

void TZEVShapeFill::SetGradient(TZEVGradient* Value) { FGradient->Assign(Value); }

void TZEVShapeFill::SetListBitmap(TBitmap* Value) {
    FListBitmap->Assign(Value);
    Change();
}

// sfBrushBitmap gets null as well, although it paints from FBitmap; code for that style has to use
// Bitmap().
TBitmap* TZEVShapeFill::GetBitmap() const {
    switch (FStyle) {
    case sfBitmap: return FBitmap.get();
    case sfBitmapList: return FListBitmap.get();
    default: return nullptr;
    }
}

bool TZEVShapeFill::GetEmpty() const {
    switch (FStyle) {
    case sfNone: return true;
    case sfBitmap:
    // GetBitmap is non-null for exactly these two styles, so the result can be used unchecked.
    case sfBitmapList: return GetBitmap()->Empty();
    default: return false;
    }
}

// Brush patterns and tiles keep their place when the area grows, so what is already painted stays
// valid. A stretched, centred or aligned bitmap and a gradient shift with the size.
bool TZEVShapeFill::GetMustRedraw() const {
    switch (FStyle) {
    case sfBrushBitmap:
    case sfBrush: return false;
    case sfBitmap:
    case sfBitmapList: return FTileMode != tmTile;
    default: return true;
    }
}

HPALETTE TZEVShapeFill::GetPalette() const {
    switch (FStyle) {
    case sfBrushBitmap:
    case sfBitmap: return FBitmap->Palette();
    case sfBitmapList: return FListBitmap->Palette();
    // Null unless the gradient's PaletteRealize is on, as InitPalette creates a palette only then.
    case sfGradient: return FGradient->GetPalette();
    default: return nullptr;
    }
}

// ---- TZEVFillObject ----

TZEVFillObject::TZEVFillObject() : FBrush(std::make_unique<TBrush>()) {
    InitStyle(sfNone);
    FBrush->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TZEVFillObject::~TZEVFillObject() { FBrush->OnChange = nullptr; }

void TZEVFillObject::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVFillObject*>(Source);
    // A source that is a shape fill but no fill object still passes on its style, bitmaps,
    // gradient and tile mode; the brush, placement and options here keep their values.
    if (other == nullptr) {
        TZEVShapeFill::Assign(Source);
        return;
    }
    BeginUpdate();
    FBrush->Assign(other->FBrush.get());
    FAlignment = other->FAlignment;
    FOffsetX = other->FOffsetX;
    FOffsetY = other->FOffsetY;
    FOptions = other->FOptions;
    TZEVShapeFill::Assign(Source);  // its closing EndUpdate gives the one change for all
}

void TZEVFillObject::SetBrush(TBrush* Value) { FBrush->Assign(Value); }

bool TZEVFillObject::FillWithBitmap(TCanvas* Canvas, const TRect& R, TColor BackColor) {
    // Call only under sfBitmap or sfBitmapList: other styles give null here, and it is used
    // without a check.
    TBitmap* bitmap = GetBitmap();
    const bool fillInner = FOptions.contains(foFillInner);
    auto fillBack = [&] {
        Canvas->Brush()->SetColor(BackColor);
        Canvas->FillRect(R);
    };
    if (bitmap->Empty()) {
        if (fillInner) fillBack();
        return false;
    }
    const Word flags = FOptions.contains(foQuickDraw) ? 0 : BDF_PALETTE;
    switch (TileMode()) {
    case tmNone: {
        if (fillInner) fillBack();
        // The bitmap's own size is aligned in R first and the offsets are added after, so they
        // count from the aligned place and may push the picture past R's edge.
        TRect place = ZEVAlignRect(FAlignment, {0, 0, bitmap->Width(), bitmap->Height()}, R);
        OffsetRect(&place, FOffsetX, FOffsetY);
        ZEVBmpDraw(Canvas, place, bitmap, flags, bitmap->TransparentColor());
        break;
    }
    case tmCenter:
        if (fillInner) fillBack();
        ZEVBmpDraw(Canvas, R, bitmap, flags | BDF_CENTER, bitmap->TransparentColor());
        break;
    // Stretching and tiling span the whole of R, which leaves no margin for BackColor, so
    // foFillInner plays no part in these two modes.
    case tmStretch: ZEVBmpDraw(Canvas, R, bitmap, flags | BDF_STRETCH, bitmap->TransparentColor()); break;
    case tmTile: ZEVBmpDraw(Canvas, R, bitmap, flags | BDF_TILE, bitmap->TransparentColor()); break;
    }
    return true;
}

bool TZEVFillObject::FillCanvas(TCanvas* Canvas, const TRect& R, TColor BackColor) {
    switch (Style()) {
    case sfNone: return false;
    case sfBrushBitmap: {
        // The whole bitmap is the pattern: every system this runs on takes large ones.
        if (!Bitmap()->Empty()) Canvas->Brush()->SetPattern(&Bitmap()->Surface());
        Canvas->FillRect(R);
        // The pattern points at the surface of the fill's own bitmap, so it must not stay on the
        // canvas brush after the fill.
        Canvas->Brush()->SetPattern(nullptr);
        return true;
    }
    case sfBrush:
        Canvas->Brush()->Assign(FBrush.get());
        Canvas->Pen()->SetColor(BackColor);
        // GDI paints the gaps of a hatched brush in the device context's background colour.
        // ColorToRGB is needed because GDI does not know the library's system colour constants.
        if (FBrush->Style() != bsSolid) SetBkColor(Canvas->Handle(), ColorToRGB(BackColor));
        Canvas->FillRect(R);
        return true;
    case sfBitmap:
    case sfBitmapList: return FillWithBitmap(Canvas, R, BackColor);
    case sfGradient: {
        Word flags = FOptions.contains(foGrUseBitmap) ? BDF_BUFFERED : 0;
        if (Gradient()->PaletteRealize()) flags |= BDF_PALETTE;
        ZEVGradientPaintExt(Canvas, R, Gradient()->Style(), &Gradient()->Steps(), Gradient()->GetPalette(), flags,
                            0);
        return true;
    }
    }
    return false;
}

bool TZEVFillObject::ClipFill(TCanvas* Canvas, const TRect& R, Integer ClipOffset, TColor BackColor) {
    // A buffered gradient paints exactly R already.
    if (Style() == sfGradient && FOptions.contains(foGrUseBitmap)) return FillCanvas(Canvas, R, BackColor);
    TRect clip = R;
    if (ClipOffset != 0) {
        // Unsigned, so that the shift brings in zeros. 0x00030005 moves the clip box 5 right and 3
        // down; each half runs from 0 to 65535, so a move left or up cannot be expressed. R itself
        // stays put for the painting.
        const auto offset = static_cast<uint32_t>(ClipOffset);
        OffsetRect(&clip, static_cast<int>(offset & 0xFFFF), static_cast<int>(offset >> 16));
    }
    // The canvas's own clip (a paint's update region) is kept and restored.
    HDC dc = Canvas->Handle();
    const int saved = SaveDC(dc);
    // This call can only narrow the clip region, so the way back is the state saved just above.
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    bool painted = false;
    {
        // Runs when the block ends, also if FillCanvas throws, and takes back the background
        // colour a hatched brush set.
        TScopeExit restoreDC([&] { RestoreDC(dc, saved); });
        painted = FillCanvas(Canvas, R, BackColor);
    }
    return painted;
}

// A centred bitmap without foFillInner gives true, with it false; a tiled one gives false either
// way.
bool TZEVFillObject::GetTransparent() const {
    const bool fillInner = FOptions.contains(foFillInner);
    switch (Style()) {
    case sfNone: return true;
    case sfBrush: return FBrush->Style() != bsSolid && !fillInner;
    case sfBitmap:
    case sfBitmapList: return (TileMode() == tmNone || TileMode() == tmCenter) && !fillInner;
    default: return false;
    }
}

// ---- TZEVShadow ----

void TZEVShadow::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVShadow*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // The fields are written directly, not through the setters, so that one Change covers all
    // three.
    FColor = other->FColor;
    FDepth = other->FDepth;
    FStyle = other->FStyle;
    Change();
}

String TZEVShadow::GetSetStr() {
    // A shadow with its default settings reads "{solid, 6}".
    if (FStyle == hssNone) return "{Disabled}";
    return String("{") + (FStyle == hssSolid ? "solid" : "tracing") + ", " + IntToStr(FDepth) + "}";
}

void TZEVShadow::SetDepth(TZEVShadowDepth Value) {
    // The type is unsigned, so only the upper end needs a test.
    if (Value > 40) return;
    Store(FDepth, Value);
}
