/*
 * Builds GDI pen objects from validated styles and lets TPen make one lazily from its colour,
 * width and style. A setter that changes one of those three first releases the current handle into
 * a two-slot spare list, then stores the new value and fires OnChange. The next Handle() call
 * takes a matching spare or creates a pen. Handles adopted through SetHandle share the same slots,
 * told apart by the FMadeHere flag.
 */
#include "platform/gfx/Pens.h"

#include "platform/gfx/Brushes.h"
#include "platform/gfx/DeviceContext.h"

HPEN CreatePen(int Style, int Width, COLORREF Color) {
    if (Style < int(PS_SOLID) || Style > int(PS_INSIDEFRAME)) return nullptr;
    auto* p = new TPenObject;
    p->Style = DWORD(Style);
    p->Width = Width < 0 ? 0 : Width;
    p->Color = Color;
    // A styled line wider than one pixel is drawn solid.
    if (p->Width > 1 && Style >= int(PS_DASH) && Style <= int(PS_DASHDOTDOT)) p->Style = PS_SOLID;
    return p;
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.X, lp->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD Style, DWORD Width, const LOGBRUSH* lb, DWORD StyleCount, const DWORD* StyleArray) {
    DWORD basic = Style & PS_STYLE_MASK;
    bool geometric = (Style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (basic > PS_ALTERNATE) return nullptr;
    if (!geometric && Width != 1) return nullptr;                 // cosmetic pens are one pixel wide
    if (basic == PS_ALTERNATE && geometric) return nullptr;
    if (basic == PS_USERSTYLE && (StyleCount == 0 || StyleCount > 16 || !StyleArray)) return nullptr;
    auto* p = new TPenObject;
    p->Extended = true;
    p->Style = Style;
    p->Width = int(Width);
    p->Color = lb ? lb->lbColor : 0;
    // A null brush swaps only the basic style and keeps the type, cap and join bits: 0x10200
    // becomes 0x10205.
    if (lb && lb->lbStyle == BS_NULL) p->Style = (Style & ~DWORD(PS_STYLE_MASK)) | PS_NULL;
    if (basic == PS_USERSTYLE) p->UserStyle.assign(StyleArray, StyleArray + StyleCount);
    return p;
}

int PenModeToROP2(TPenMode Mode) {
    // Indexed by TPenMode, so the entries must stay in the enum's order. A mode outside the enum
    // falls back to R2_COPYPEN.
    static constexpr int rop[] = {R2_BLACK,       R2_WHITE,       R2_NOP,        R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,   R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
    return Mode >= pmBlack && Mode <= pmNotXor ? rop[Mode] : R2_COPYPEN;
}

TPen::~TPen() {
    // Moves the current handle into the spares, so the loop below deletes everything still owned.
    FreeHandle();
    for (TSparePen& spare : FSpares)
        if (spare.Handle) DeleteObject(spare.Handle);
}

void TPen::FreeHandle() {
    if (FHandle) {
        // Kept as the newest spare; the oldest goes.
        if (FSpares[1].Handle) DeleteObject(FSpares[1].Handle);
        FSpares[1] = FSpares[0];
        // The spare is labelled with the fields as they are now, so callers must release the
        // handle before changing a field.
        FSpares[0] = {FHandle, FMadeHere, ColorToRGB(FColor), FWidth, FStyle};
    }
    FHandle = nullptr;
    FMadeHere = false;
}

void TPen::Changed() {
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FreeHandle();
    FColor = Value;
    Changed();
}

void TPen::SetWidth(int Value) {
    if (Value < 0 || Value == FWidth) return;
    FreeHandle();
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == FStyle) return;
    FreeHandle();
    FStyle = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value) {
    if (Value == FMode) return;
    // The mix mode is no part of the GDI pen, so the handle stays.
    FMode = Value;
    Changed();
}

HPEN TPen::Handle() {
    if (!FHandle && (FSpares[0].Handle || FSpares[1].Handle))
        for (TSparePen& spare : FSpares)
            if (spare.Handle && spare.Made && spare.Color == ColorToRGB(FColor) && spare.Width == FWidth &&
                spare.Style == FStyle) {
                FHandle = spare.Handle;
                FMadeHere = true;
                // Emptying the slot leaves the handle with one owner; otherwise it could be
                // deleted twice.
                spare = {};
                return FHandle;
            }
    if (!FHandle) {
        FMadeHere = true;
        COLORREF c = ColorToRGB(FColor);
        if (FStyle == psAlternate) {
            LOGBRUSH lb{BS_SOLID, c, 0};
            FHandle = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
        } else {
            // CreatePen rejects styles above PS_INSIDEFRAME, and TPen holds no dash lengths, so
            // psUserStyle gets a solid pen.
            FHandle = CreatePen(FStyle == psUserStyle ? int(PS_SOLID) : int(FStyle), FWidth, c);
        }
    }
    return FHandle;
}

void TPen::SetHandle(HPEN Value) {
    if (Value == FHandle) return;
    // A pen let go of and handed back is this pen's again, and no spare.
    for (TSparePen& spare : FSpares)
        if (spare.Handle == Value) spare = {};
    // Runs after the slots are cleared, since it may delete the oldest spare, which could be Value
    // itself.
    FreeHandle();
    FHandle = Value;
    if (Value) {
        FColor = TColor(Value->Color & 0xFFFFFF);
        FWidth = Value->Width;
        DWORD s = Value->BasicStyle();
        FStyle = s <= PS_ALTERNATE ? TPenStyle(s) : psSolid;
    }
    Changed();
}

void TPen::SetExtendedHandle(DWORD Style, int Width, COLORREF Color) {
    for (TSparePen& spare : FSpares) {
        const HPEN h = spare.Handle;
        // Compares the pen object's full style, because FStyle keeps no cap, join or type bits.
        if (h && !spare.Made && h->Extended && h->Style == Style && h->Width == Width && h->Color == Color &&
            h->UserStyle.empty()) {
            SetHandle(h);
            return;
        }
    }
    LOGBRUSH brush{BS_SOLID, Color, 0};
    SetHandle(ExtCreatePen(Style, DWORD(Width), &brush, 0, nullptr));
}

bool TPen::DrawsAs(const TPen& Other) const {
    return (FHandle == nullptr || FMadeHere) && FColor == Other.FColor && FWidth == Other.FWidth &&
           FStyle == Other.FStyle && FMode == Other.FMode;
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p == this) return;
        // The source's handle is not shared; the next Handle() call works from the copied fields.
        FreeHandle();
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}
