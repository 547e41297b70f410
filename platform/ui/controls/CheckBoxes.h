#pragma once
// Check boxes (checked, unchecked, and greyed when AllowGrayed) and radio buttons
// (checking one unchecks the other radio buttons of its parent), drawn in the classic
// look with the caption to the right (or left) of the box.
#include "platform/ui/Controls.h"


class TButtonControl : public TCustomControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    // The caption is drawn left of the box when Alignment is taLeftJustify.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // Where the box is drawn, for tests and for the radio group.
    TRect BoxRect() const;

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // What the box shows, and what a click or Space does.
    virtual unsigned FrameState() const = 0;
    virtual void Toggle() = 0;

private:
    TAlignment FAlignment = taRightJustify;
    bool FPressed = false;
};

class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return FState; }
    // Any change runs OnClick, as a click would.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

protected:
    unsigned FrameState() const override;
    // Unchecked, checked, then greyed when allowed, round again.
    void Toggle() override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
};

class TCheckBox : public TCustomCheckBox {
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const { return FChecked; }
    // Checking unchecks the parent's other radio buttons and runs OnClick.
    void SetChecked(bool Value);

protected:
    unsigned FrameState() const override;
    void Toggle() override { SetChecked(true); }

private:
    bool FChecked = false;
};
