#pragma once
// The library's check box: unchecked, checked or grayed, toggled by a click, the space
// key or its caption's accelerator; OnChange follows every change of state, OnClick only
// the mouse.
#include "controls/ZEVButtonControl.h"
#include "platform/ui/ControlTypes.h"

class TZEVCustomCheckBox : public TZEVButtonControl {
public:
    explicit TZEVCustomCheckBox(TComponent* AOwner);

    bool GetChecked() override { return FState == cbChecked; }
    // A grayed box is not checked: unchecking it changes nothing.
    void SetChecked(bool Value) override;
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    virtual TCheckBoxState GetFieldState() { return FState; }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    // States in an image-list strip; 0 counts as 1.
    Byte GlyphNumber() const { return FGlyphNumber; }
    void SetGlyphNumber(Byte Value);
    // Unchecked, then grayed (when allowed) or checked; checked to unchecked; grayed to checked.
    virtual void Toggle();
    int CellIndex() override;

    void DrawItem(TCanvas* Canvas, bool Paint, TRect& R, Integer Extra) override;
    void DrawGlyph(TCanvas* Canvas) override;
    void GetIMLChange(TObject* Sender) override;
    void Click() override;

protected:
    void CreateStandardGlyph() override;
    void CreateGlyph() override { BuildGlyph(); }
    Integer ListCellDivisor() override;
    void DoFlatChanged() override;
    void DoEnter() override;
    void WndProc(TMessage& Message) override;

private:
    bool FAllowGrayed = false;
    TCheckBoxState FState = cbUnchecked;
    Byte FGlyphNumber = 3;
    static constexpr int StandardStates = 3;
};

class TZEVCheckBox : public TZEVCustomCheckBox {
public:
    explicit TZEVCheckBox(TComponent* AOwner) : TZEVCustomCheckBox(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
