#pragma once
// The plain panel of the library (spacers and containers of the program's windows) and
// the status-bar base that labels look for in their parent. In the Windows bevel mode
// with visual styles the panel draws its one-pixel border with the theme in the
// non-client area.
#include "controls/base/ZEVCustomPanel.h"

class TZEVSimplePanel : public TZEVCustomBevelPanel {
public:
    explicit TZEVSimplePanel(TComponent* AOwner) : TZEVCustomBevelPanel(AOwner) {}
    const TPropList& PublishedProperties() const override;

    bool ControlSupportsXP() override { return true; }
    // Kept with the panel's settings; no embedded document takes a locked panel's place here.
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }

protected:
    // A sizing grip takes 16 pixels from the bottom of the children's area.
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void WndProc(TMessage& Message) override;

private:
    bool ThemedBorder();
    void PaintThemedBorder();

    bool FLocked = false;
};

class TZEVCustomStatusBar : public TZEVCustomBevelPanel {
public:
    explicit TZEVCustomStatusBar(TComponent* AOwner) : TZEVCustomBevelPanel(AOwner) {}

    // The gap a bar leaves between the controls it holds.
    virtual Integer GetControlGap() { return 0; }
};
