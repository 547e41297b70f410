/*
 * Keeps a control's border settings, works out how much room the border takes and paints it from
 * the outside in. Changes that affect the border end in Change, which recomputes the extents
 * before the owner hears of it. ClientRect and PaintBevel then rely on those stored extents
 * instead of measuring again. The mode decides which of the other settings count, so the branches
 * in UpdateExtents and PaintBevel have to be kept in step.
 */
#include "controls/base/ZEVBevel.h"

#include "controls/base/Zevutils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"

namespace {

// The framed styles take one pixel more than their width, which UpdateExtents adds for each bevel.
bool BevelIsFramed(TZEVBevelStyle Style) { return Style == bvFrameLowered || Style == bvFrameRaised; }

// Frames of one pixel in Color, R shrinking by one after each; with Transparent R only
// shrinks.
void BevelFlatBand(TCanvas* Canvas, TRect& R, Integer Width, TColor Color, bool Transparent) {
    // With no width the canvas's brush keeps its colour.
    if (Width <= 0) return;
    // R must shrink as much as when painting, or the parts drawn next would land too far out.
    if (Transparent) {
        InflateRect(&R, -Width, -Width);
        return;
    }
    Canvas->Brush()->SetColor(Color);
    // A width of 3 on {0, 0, 10, 10} draws three nested frames and leaves {3, 3, 7, 7}.
    for (Integer i = 0; i < Width; ++i) {
        Canvas->FrameRect(R);
        InflateRect(&R, -1, -1);
    }
}

}  // namespace

void TZEVBevel::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVBevel*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // Direct writes copy the styles exactly; the style setters would adjust the other style on the
    // way, and each would signal.
    FStyleInner = other->FStyleInner;
    FStyleOuter = other->FStyleOuter;
    FWidthInner = other->FWidthInner;
    FWidthOuter = other->FWidthOuter;
    FBorderColor = other->FBorderColor;
    FBorderSides = other->FBorderSides;
    FBorderWidth = other->FBorderWidth;
    FBorderInnerWidth = other->FBorderInnerWidth;
    FEdgeStyle = other->FEdgeStyle;
    FLightColor = other->FLightColor;
    FMode = other->FMode;
    FShadowColor = other->FShadowColor;
    FStandardStyle = other->FStandardStyle;
    FSupport = other->FSupport;
    Change();
}

void TZEVBevel::Change() {
    // The extents come first, so that an owner that asks for ClientRect while handling the change
    // gets the new size.
    UpdateExtents();
    TZEVObject::Change();
}

String TZEVBevel::GetSetStr() {
    static const char* const names[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
    return String("{") + names[FMode] + "}";
}

void TZEVBevel::SetStyleInner(TZEVBevelStyle Value) {
    if (FStyleInner == Value) return;
    // The shadow is one style made of both: it is set and left by both together.
    if (Value == bvShadow)
        FStyleOuter = bvShadow;
    else if (FStyleInner == bvShadow)
        FStyleOuter = bvNone;
    // Stored only now, because the test above needs the old style to notice that the shadow is
    // being left.
    FStyleInner = Value;
    Change();
}

// The mirror of SetStyleInner: entering or leaving the shadow here takes the inner style along.
void TZEVBevel::SetStyleOuter(TZEVBevelStyle Value) {
    if (FStyleOuter == Value) return;
    if (Value == bvShadow)
        FStyleInner = bvShadow;
    else if (FStyleOuter == bvShadow)
        FStyleInner = bvNone;
    FStyleOuter = Value;
    Change();
}

void TZEVBevel::SetColor(Integer Index, TColor Value) {
    switch (Index) {
    case 0: Store(FBorderColor, Value); return;
    case 1: Store(FLightColor, Value); return;
    case 2: Store(FShadowColor, Value); return;
    default: Change();
    }
}

void TZEVBevel::SetStyle(TZEVBorderStyle Value) {
    if (FStandardStyle == Value) return;
    FStandardStyle = Value;
    // In the other modes the extents don't depend on this style, and a later switch to bmStandard
    // goes through Change and picks it up.
    if (FMode == bmStandard) Change();
}

void TZEVBevel::SetSupport(bool Value) {
    if (FSupport == Value) return;
    FSupport = Value;
    Change();
}

// In bmCustom, a flat border of 2, an unframed outer bevel of 1, a framed inner bevel of 1 and an
// inner space of 1 give 2 + 1 + 1 + (1 + 1) = 6. A bevel of style bvNone adds nothing, whatever
// its width.
void TZEVBevel::UpdateExtents() {
    Integer extent = 0;
    switch (FMode) {
    case bmCustom:
        if (FStyleInner == bvShadow)
            extent = FWidthInner + FBorderInnerWidth;
        else {
            extent = FBorderWidth + FBorderInnerWidth;
            if (FStyleOuter != bvNone) extent += FWidthOuter + (BevelIsFramed(FStyleOuter) ? 1 : 0);
            if (FStyleInner != bvNone) extent += FWidthInner + (BevelIsFramed(FStyleInner) ? 1 : 0);
        }
        break;
    case bmStandard: extent = ZEVDrawStdFrameExt(FStandardStyle) + FBorderInnerWidth; break;
    // One chosen side is enough to reserve the 2 pixels on all four.
    case bmEdge: extent = (FBorderSides.empty() ? 0 : 2) + FBorderInnerWidth; break;
    // With Support the owner's window has the border itself, so nothing is reserved here, not even
    // the inner space.
    case bmWindows: extent = FSupport ? 0 : FBorderInnerWidth + 2; break;
    }
    FExtent = extent;
    FRightExtent = extent;
    // The shadow adds its own width at the right and bottom only: FWidthInner 1, FWidthOuter 3 and
    // no inner space give 1 at the left and 4 at the right.
    if (FMode == bmCustom && FStyleOuter == bvShadow) FRightExtent = FWidthInner + FWidthOuter + FBorderInnerWidth;
}

TRect TZEVBevel::ClientRect(const TRect& R) const {
    TRect r = R;
    // With those widths {0, 0, 100, 50} becomes {1, 1, 96, 46}.
    if (FMode == bmCustom && FStyleOuter == bvShadow) {
        r.Left += FWidthInner + FBorderInnerWidth;
        r.Top += FWidthInner + FBorderInnerWidth;
        r.Right -= FWidthInner + FWidthOuter + FBorderInnerWidth;
        r.Bottom -= FWidthInner + FWidthOuter + FBorderInnerWidth;
    } else
        InflateRect(&r, -FExtent, -FExtent);
    return r;
}

void TZEVBevel::PaintEdge(TCanvas* Canvas, TRect& R, bool Transparent) {
    if (FBorderSides.empty()) return;
    // FEdgeStyle is the index, so this order must match the edge style enumeration.
    static const unsigned edges[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                                     EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};
    unsigned flags = 0;
    if (FBorderSides.contains(fsBottom)) flags |= BF_BOTTOM;
    if (FBorderSides.contains(fsTop)) flags |= BF_TOP;
    if (FBorderSides.contains(fsRight)) flags |= BF_RIGHT;
    if (FBorderSides.contains(fsLeft)) flags |= BF_LEFT;
    // DrawEdge takes a pointer to a rectangle it may change; the copy keeps R intact for the bands
    // below.
    TRect edge = R;
    DrawEdge(Canvas->Handle(), &edge, edges[FEdgeStyle], flags);
    // The sides without an edge keep their 2-pixel band in the canvas's brush, so that
    // the border is as wide as the extent on every side.
    if (!Transparent) {
        const TRect r = R;
        if (!FBorderSides.contains(fsLeft)) Canvas->FillRect({r.Left, r.Top, r.Left + 2, r.Bottom});
        if (!FBorderSides.contains(fsTop)) Canvas->FillRect({r.Left, r.Top, r.Right, r.Top + 2});
        if (!FBorderSides.contains(fsRight)) Canvas->FillRect({r.Right - 2, r.Top, r.Right, r.Bottom});
        if (!FBorderSides.contains(fsBottom)) Canvas->FillRect({r.Left, r.Bottom - 2, r.Right, r.Bottom});
    }
    if (FBorderSides.contains(fsLeft)) R.Left += 2;
    if (FBorderSides.contains(fsTop)) R.Top += 2;
    if (FBorderSides.contains(fsRight)) R.Right -= 2;
    if (FBorderSides.contains(fsBottom)) R.Bottom -= 2;
}

TRect TZEVBevel::PaintBevel(TCanvas* Canvas, const TRect& R, bool Transparent) {
    TRect r = R;
    // This also covers bmWindows with Support, where the window draws the border.
    if (FExtent == 0) return r;
    switch (FMode) {
    case bmCustom:
        if (FStyleOuter == bvShadow)
            ZEVDrawFrameShadow(Canvas, r, FLightColor, FShadowColor, FBorderColor, FWidthOuter, FWidthInner,
                               Transparent);
        else {
            // r passes from one step to the next, so the order outer bevel, flat border, inner
            // bevel is what places them from the outside in.
            ZEVDrawFrame3D(Canvas, r, FStyleOuter, FLightColor, FShadowColor, FWidthOuter);
            BevelFlatBand(Canvas, r, FBorderWidth, FBorderColor, Transparent);
            ZEVDrawFrame3D(Canvas, r, FStyleInner, FLightColor, FShadowColor, FWidthInner);
        }
        break;
    case bmStandard: ZEVDrawStdFrame(Canvas, r, FStandardStyle, 0); break;
    case bmEdge: PaintEdge(Canvas, r, Transparent); break;
    case bmWindows: ZEVDrawStdFrame(Canvas, r, lsLoweredExt, 0); break;
    }
    // The inner space follows the border in every mode and uses the border colour too.
    BevelFlatBand(Canvas, r, FBorderInnerWidth, FBorderColor, Transparent);
    return r;
}
