#pragma once
// Pens: the GDI pen object with its create functions, and the class library's TPen.
#include <memory>
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/gfx/GdiObject.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Object.h"

enum : DWORD {
    PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
    PS_INSIDEFRAME = 6, PS_USERSTYLE = 7, PS_ALTERNATE = 8, PS_STYLE_MASK = 0x0F,
    PS_ENDCAP_ROUND = 0, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00,
    PS_JOIN_ROUND = 0, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000,
    PS_COSMETIC = 0, PS_GEOMETRIC = 0x10000, PS_TYPE_MASK = 0xF0000,
};

struct LOGPEN {
    DWORD lopnStyle = PS_SOLID;
    TPoint lopnWidth;  // X is the width
    COLORREF lopnColor = 0;
};

struct TPenObject : TGdiObject {
    TPenObject() : TGdiObject(gokPen) {}
    DWORD Style = PS_SOLID;            // PS_ style, end cap, join and type bits
    int Width = 1;                     // 0 and 1 both draw one pixel wide
    COLORREF Color = 0;
    std::vector<DWORD> UserStyle;      // dash and gap lengths for PS_USERSTYLE
    bool Extended = false;             // made by ExtCreatePen (GetObject answers EXTLOGPEN)
    DWORD BasicStyle() const { return Style & PS_STYLE_MASK; }
};

struct LOGBRUSH;
HPEN CreatePen(int Style, int Width, COLORREF Color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HPEN ExtCreatePen(DWORD Style, DWORD Width, const LOGBRUSH* lb, DWORD StyleCount, const DWORD* StyleArray);

enum TPenStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum TPenMode : int {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
// The ROP2 mix mode a pen mode sets on the device context.
int PenModeToROP2(TPenMode Mode);

// A pen of the class library: colour, width, style and mix mode, with a GDI pen made
// on demand and an OnChange event for the canvas that holds it.
class TPen : public TPersistent {
public:
    TPen() = default;
    ~TPen() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);

    // The GDI pen for the current colour, width and style; owned by this object.
    HPEN Handle();
    // Takes over a pen made elsewhere; its description becomes this pen's.
    void SetHandle(HPEN Value);
    // Takes a solid geometric pen as ExtCreatePen(Style, Width, solid Color) makes it,
    // one this pen let go of before where there is one.
    void SetExtendedHandle(DWORD Style, int Width, COLORREF Color);

    void Assign(TPersistent* Source) override;
    // Whether assigning Other would change nothing: the same colour, width, style and mode,
    // and no pen taken over from elsewhere (its description may not tell all it draws).
    bool DrawsAs(const TPen& Other) const;
    TNotifyEvent OnChange;

private:
    void Changed();
    void FreeHandle();

    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    HPEN FHandle = nullptr;
    // Whether FHandle was made by Handle() from the fields (not taken over).
    bool FMadeHere = false;
    // The last pens a change let go, kept for when the pen comes back to one of them: a
    // line drawn in two colours by turns then makes no pen at all. One Handle() made is
    // handed back for the same fields, one taken over for the same description.
    struct TSparePen {
        HPEN Handle = nullptr;
        bool Made = false;
        COLORREF Color = 0;
        int Width = 1;
        TPenStyle Style = psSolid;
    };
    TSparePen FSpares[2];
};
