#pragma once
// A small windowless control of one, two or four arrow buttons that fires a click per
// button on mouse down and repeats it while the mouse is held. All four looks of each
// button (normal, hot, pressed, disabled) are painted into one strip bitmap per paint,
// and each button copies its cell into its own region. The scroll bar uses two of them
// in the scroll-bar look as its arrow buttons.
#include <array>
#include <memory>

#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVGraph.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Themes.h"

class TBitmap;
class TZEVTimer;

enum TZEVSingleSpinButton : Byte { sbUp, sbDown, sbLeft, sbRight };
using TZEVSpinButtons = TSet<TZEVSingleSpinButton>;
enum TZEVExtSpinBtnStyle : Byte { seSpinEdit, seSpinScrollBar };
enum TZEVSpinButtonState : Byte { sbUpper, sbUpDown, sbDownDown, sbLeftDown, sbRightDown, sbDisabled };
enum TZEVButtonPartState : Byte { bpsNormal, bpsHot, bpsPressed, bpsDisabled };

class TZEVSpinButton : public TZEVGraphicControl {
public:
    explicit TZEVSpinButton(TComponent* AOwner);
    ~TZEVSpinButton() override;

    TZEVSpinButtons Btns() const { return FBtns; }
    void SetBtns(TZEVSpinButtons Value);
    // The up/down pair split along the diagonal (classic drawing only).
    bool Skew() const { return FSkew; }
    void SetSkew(bool Value);
    TZEVExtSpinBtnStyle ExtStyle() const { return FExtStyle; }
    void SetExtStyle(TZEVExtSpinBtnStyle Value) { FExtStyle = Value; }
    // Kept for callers; the drawing does not depend on it.
    TZEVSpinButtonState Down() const { return FDown; }
    void SetDown(TZEVSpinButtonState Value);
    TZEVBorderStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TZEVBorderStyle Value) { FFrameStyle = Value; }
    TColor HotColor() const { return FHotColor; }
    void SetHotColor(TColor Value) { FHotColor = Value; }
    // The first repeat comes after RepeatingInterval + 200 ms.
    Word RepeatingInterval() const { return FRepeatingInterval; }
    void SetRepeatingInterval(Word Value) { FRepeatingInterval = Value; }
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }

    bool ControlSupportsXP() override { return true; }
    void DoThemeChanged() override;
    // Exactly [sbUp, sbDown], either themed or in the spin look split into halves: each
    // cell is half the height and is copied without clipping.
    bool SimpleMode();
    // Every button back to normal, as a move far outside would do.
    void MouseLeave();

    // What a caller (or a test) may ask: a button's state, and its region in the
    // control's own coordinates (null when the button has none).
    TZEVButtonPartState ButtonState(TZEVSingleSpinButton Button) const { return FStates[Button]; }
    HRGN ButtonRegion(TZEVSingleSpinButton Button) const { return FRegions[Button]; }
    // Builds the strip and the regions for the present size and settings.
    void CreateStates();

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;
    TNotifyEvent OnLeftClick;
    TNotifyEvent OnRightClick;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void WndProc(TMessage& Message) override;

private:
    void FreeRegions();
    void CreateXPThemeHandles();
    void FreeXPThemeHandles();
    void DrawState(TZEVSingleSpinButton Button, int Slot);
    void DrawSimpleCells(int Slot, TZEVSingleSpinButton Button, int CellHeight);
    void DrawThemedCells(int Slot, TZEVSingleSpinButton Button, int CellHeight);
    void DrawArrow(TCanvas* C, TZEVSingleSpinButton Button, TZEVButtonPartState State, int W, int H);
    // The button's state follows the point; answers whether it changed.
    bool CheckRgn(TZEVSingleSpinButton Button, TShiftState Shift, int X, int Y);
    void Fire(TZEVSingleSpinButton Button);
    void TimerExpired(TObject* Sender);
    void RemoveTimer();
    int SlotOf(TZEVSingleSpinButton Button) const;

    TZEVSpinButtons FBtns{sbUp};
    bool FSkew = true;
    TZEVExtSpinBtnStyle FExtStyle = seSpinEdit;
    TZEVSpinButtonState FDown = sbUpper;
    TZEVBorderStyle FFrameStyle = lsSingleRaised;
    TColor FHotColor = clTeal;
    Word FRepeatingInterval = 100;
    bool FUseGlobalTimer = false;
    std::array<TZEVButtonPartState, 4> FStates{bpsNormal, bpsNormal, bpsNormal, bpsNormal};
    std::array<HRGN, 4> FRegions{};
    std::unique_ptr<TBitmap> FStrip;
    int FCellHeight = 0;
    TZEVTimer* FTimer = nullptr;
    HTHEME FScrollTheme = nullptr;
    HTHEME FSpinTheme = nullptr;
};
