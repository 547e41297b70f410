#pragma once
// The speed button: a windowless button with a glyph and a caption. With a group index
// it stays down when pressed and lets the others of its group (on the same parent) up;
// AllowAllUp lets the last one of a group come up too. A flat button shows its frame
// only under the mouse or while down. A transparent button paints no face of its own:
// what lies behind it shows between its edges.
#include "platform/ui/controls/ButtonGlyphs.h"
#include "platform/ui/Controls.h"

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TBitmap* Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(TBitmap* Value) { FGlyph.SetGlyph(Value); }
    int NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(int Value) { FGlyph.SetNumGlyphs(Value); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    bool MouseInControl() const { return FMouseInControl; }
    TButtonState State() const { return FState; }

    void Click() override;

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void UpdateExclusive();

    TButtonGlyph FGlyph;
    int FGroupIndex = 0;
    bool FDown = false, FAllowAllUp = false, FFlat = false, FMouseInControl = false, FDragging = false;
    bool FTransparent = false;
    TButtonState FState = TButtonState::bsUp;  // qualified: the control library has a bsUp of its own
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1, FSpacing = 4;
};
