/*
 * Paints a single edge, diagonal or standard frame over the client area, chosen by the style. The
 * setters store a value and invalidate only if it differs, and Paint turns the stored values into
 * Windows edge flags on each call.
 */
#include "controls/base/ZEVDrawEdge.h"

#include "controls/base/Zevutils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"

TZEVDrawEdge::TZEVDrawEdge(TComponent* AOwner) : TZEVControl(AOwner) {
    TControlStyleSet style = ControlStyle();
    style.include(csReplicatable);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 40, 40);
}

// An index other than 0 or 1 is ignored.
void TZEVDrawEdge::SetBool(int Index, bool Value) {
    if (Index == 0)
        Store(FFilled, Value);
    else if (Index == 1)
        Store(FSoft, Value);
}

void TZEVDrawEdge::Paint() {
    TRect r = ClientRect();
    unsigned flags = (FSoft ? BF_SOFT : 0u) | (FFilled ? BF_MIDDLE : 0u);
    if (FStyle == esStandard) {
        // The standard frame takes the flags as a Word; the soft and middle bits both fit into 16
        // bits.
        ZEVDrawStdFrame(Canvas(), r, FStandardStyle, static_cast<Word>(flags));
        return;
    }
    // Indexed by the edge style, so the order has to follow that enumeration; the same holds for
    // the diagonal table below.
    static constexpr unsigned Edges[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                                         EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};
    const unsigned edge = Edges[FEdgeStyle];
    if (FStyle == esDiagonal) {
        static constexpr unsigned Diagonals[] = {BF_DIAGONAL_ENDBOTTOMLEFT, BF_DIAGONAL_ENDBOTTOMRIGHT,
                                                 BF_DIAGONAL_ENDTOPLEFT, BF_DIAGONAL_ENDTOPRIGHT};
        flags |= Diagonals[FDiagonalStyle];
    } else {
        // Sides add up: with all four chosen a full rectangle is drawn, with none no border line.
        // The diagonal style does not use them.
        if (FFrameSides.contains(fsBottom)) flags |= BF_BOTTOM;
        if (FFrameSides.contains(fsLeft)) flags |= BF_LEFT;
        if (FFrameSides.contains(fsRight)) flags |= BF_RIGHT;
        if (FFrameSides.contains(fsTop)) flags |= BF_TOP;
    }
    DrawEdge(Canvas()->Handle(), &r, edge, flags);
}
