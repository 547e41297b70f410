#pragma once
// The library's radio button: checking one unchecks every other radio button of the
// same parent and clicks; entering it by the keyboard or its accelerator checks it.
#include "controls/ZEVButtonControl.h"

class TZEVRadioButton : public TZEVButtonControl {
public:
    explicit TZEVRadioButton(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;

    bool GetChecked() override { return FChecked; }
    void SetChecked(bool Value) override;
    // Another radio button, whatever it belongs to.
    virtual bool isSibling(TControl* Control);
    int CellIndex() override;

    void DrawItem(TCanvas* Canvas, bool Paint, TRect& R, Integer Extra) override;
    void DrawGlyph(TCanvas* Canvas) override;
    void GetIMLChange(TObject* Sender) override;

protected:
    void CreateStandardGlyph() override;
    void CreateGlyph() override { BuildGlyph(); }
    Integer ListCellDivisor() override { return Flat() ? 8 : 4; }
    void DrawFace(TCanvas* Canvas, const String& Text, TRect& R, TCanvas* GlyphCanvas, TRect& Source, unsigned BiDi,
                  TZEVDrawTextStyles Styles, bool TransparentGlyph) override;
    void DoFlatChanged() override;
    void DoEnter() override;
    void WndProc(TMessage& Message) override;

private:
    bool FChecked = false;
};
