#pragma once
// A windowless control that draws one Windows edge around its area (on chosen sides,
// soft, optionally filled), a diagonal edge, or one of the library's standard frames.
#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVGraph.h"

enum TZEVDiagonalStyle : Byte { dsEndBottomLeft, dsEndBottomRight, dsEndTopLeft, dsEndTopRight };
enum TZEVDrawEdgeStyle : Byte { esEdge, esDiagonal, esStandard };

class TZEVDrawEdge : public TZEVControl {
public:
    explicit TZEVDrawEdge(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;

    TZEVDiagonalStyle DiagonalStyle() const { return FDiagonalStyle; }
    void SetDiagonalStyle(TZEVDiagonalStyle Value) { Store(FDiagonalStyle, Value); }
    TZEVEdgeStyle EdgeStyle() const { return FEdgeStyle; }
    void SetEdgeStyle(TZEVEdgeStyle Value) { Store(FEdgeStyle, Value); }
    TZEVFrameSides FrameSides() const { return FFrameSides; }
    void SetFrameSides(TZEVFrameSides Value) { Store(FFrameSides, Value); }
    // Index 0 Filled (the middle in the face colour), 1 Soft.
    bool GetBool(int Index) const { return Index == 0 ? FFilled : Index == 1 ? FSoft : false; }
    void SetBool(int Index, bool Value);
    bool Filled() const { return FFilled; }
    void SetFilled(bool Value) { SetBool(0, Value); }
    bool Soft() const { return FSoft; }
    void SetSoft(bool Value) { SetBool(1, Value); }
    // Drawn only in the esStandard style.
    TZEVBorderStyle StandardStyle() const { return FStandardStyle; }
    void SetStandardStyle(TZEVBorderStyle Value) { Store(FStandardStyle, Value); }
    TZEVDrawEdgeStyle Style() const { return FStyle; }
    void SetStyle(TZEVDrawEdgeStyle Value) { Store(FStyle, Value); }

protected:
    void Paint() override;

private:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Invalidate();
    }

    TZEVDiagonalStyle FDiagonalStyle = dsEndBottomLeft;
    TZEVEdgeStyle FEdgeStyle = etEtched;
    TZEVFrameSides FFrameSides{fsBottom, fsLeft, fsRight, fsTop};
    bool FFilled = false;
    bool FSoft = false;
    TZEVBorderStyle FStandardStyle = lsSingleLowered;
    TZEVDrawEdgeStyle FStyle = esEdge;
};
