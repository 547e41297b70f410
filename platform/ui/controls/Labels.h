#pragma once
// The label: text drawn on its parent, sized to its text (AutoSize), wrapped at its
// width (WordWrap), placed top, centre or bottom (Layout), transparent or filled, with
// a hot key ("&") that moves the focus to its FocusControl.
#include "platform/ui/Controls.h"

enum TLabelLayout : int { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    TLabelLayout Layout() const { return FLayout; }
    void SetLayout(TLabelLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // Draws (or with DT_CALCRECT measures) the caption in Rect.
    void DoDrawText(HDC DC, TRect& Rect, unsigned Flags);
    // Fits the bounds to the text when AutoSize is on.
    void AdjustBounds();

private:
    TAlignment FAlignment = taLeftJustify;
    TLabelLayout FLayout = tlTop;
    TWinControl* FFocusControl = nullptr;
    bool FAutoSize = true, FWordWrap = false, FTransparent = false, FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};
