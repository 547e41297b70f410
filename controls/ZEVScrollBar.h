#pragma once
// The library's own scroll bar: two arrow buttons (spin buttons in the scroll-bar look),
// a thumb that can be dragged, and a track that pages on a press and keeps paging while
// the mouse is held. It handles the page and arrow keys, shows the keyboard focus as a
// tiled caret on the thumb, and draws through the visual style when one is active.
// TZEVScrollBarObject carries a bar's appearance and copies it onto a bar.
#include <memory>

#include "controls/base/ZEVCustomPanel.h"
#include "controls/ZEVSpinButton.h"
#include "platform/ui/controls/ProgressBars.h"

class TZEVCaret;
class TZEVScrollBar;
class TZEVTimer;

enum TZEVScrollBarKind : Byte { skVertical, skHorizontal };
// The platform's bitmaps also call their transparency modes tmAuto and tmFixed: the
// thumb modes live in a namespace of their own, to be qualified where both are seen.
namespace zev_thumb {
enum TZEVThumbMode : Byte { tmFixed, tmAuto };
}
using zev_thumb::TZEVThumbMode;
enum TZEVBackStyle : Byte { bsDefault, bsUser };

// The thumb: a filled panel without children whose mouse goes to its bar.
class TZEVScrollBarThumb : public TZEVCustomPanelFill {
public:
    explicit TZEVScrollBarThumb(TZEVScrollBar* Bar);

    bool Pressed() const { return FPressed; }
    // The theme's thumb and gripper, or the panel as it paints itself.
    void Paint() override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseEnter() override;
    void MouseExit() override;
    void WndProc(TMessage& Message) override;

private:
    TPoint ToBar(int X, int Y) const { return {X + Left(), Y + Top()}; }

    TZEVScrollBar* FBar;
    bool FPressed = false;
};

class TZEVScrollBar : public TZEVCustomBevelPanel {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVScrollBar(TComponent* AOwner);
    ~TZEVScrollBar() override;

    TZEVScrollBarKind Kind() const { return FKind; }
    void SetKind(TZEVScrollBarKind Value);
    Integer Min() const { return FMin; }
    Integer Max() const { return FMax; }
    Integer Position() const { return FPosition; }
    Integer ButtonWidth() const { return FButtonWidth; }
    Integer ThumbLength() const { return FThumbLength; }
    Integer BarWidth() const { return FBarWidth; }
    // 0 Max, 1 Min, 2 Position, 3 ButtonWidth, 4 ThumbLength, 5 BarWidth. The range and
    // the position are kept consistent; no OnScroll is fired.
    void SetInteger(int Index, Integer Value);
    void SetMin(Integer Value) { SetInteger(1, Value); }
    void SetMax(Integer Value) { SetInteger(0, Value); }
    void SetPosition(Integer Value) { SetInteger(2, Value); }
    void SetButtonWidth(Integer Value) { SetInteger(3, Value); }
    void SetThumbLength(Integer Value) { SetInteger(4, Value); }
    void SetBarWidth(Integer Value) { SetInteger(5, Value); }
    Integer SmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer Value) { FSmallChange = Value; }
    Integer LargeChange() const { return FLargeChange; }
    void SetLargeChange(Integer Value) { FLargeChange = Value; }
    TZEVThumbMode ThumbMode() const { return FThumbMode; }
    void SetThumbMode(TZEVThumbMode Value);
    bool ThumbFlat() const { return FThumbFlat; }
    void SetBoolean(bool Value);
    void SetThumbFlat(bool Value) { SetBoolean(Value); }
    TColor ThumbColor() const { return FThumbColor; }
    // (Color stays the bar's own colour.)
    void SetThumbColor(TColor Value);
    TZEVBevel* ThumbBevel() const { return FThumbBevel.get(); }
    void SetThumbBevel(TZEVBevel* Value);
    TCursor ThumbCursor() const { return FThumbCursor; }
    void SetThumbCursor(TCursor Value);
    TZEVFillObject* Back() const { return FBack.get(); }
    void SetBack(TZEVFillObject* Value);
    TZEVBackStyle BackStyle() const { return FBackStyle; }
    void SetBackStyle(TZEVBackStyle Value);
    bool AllowMousePos() const { return FAllowMousePos; }
    void SetAllowMousePos(bool Value) { FAllowMousePos = Value; }
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }
    bool HideFocus() const { return FHideFocus; }
    void SetHideFocus(bool Value);
    // The help topic of the bar, kept for the application's help.
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    bool CanBeFocused() const { return FCanBeFocused; }
    // Also the tab stop of the bar and the thumb.
    void SetCanBeFocused(bool Value);

    // The parts, for callers that look at them.
    TZEVSpinButton* UpButton() const { return FUpButton; }
    TZEVSpinButton* DownButton() const { return FDownButton; }
    TZEVScrollBarThumb* Thumb() const { return FThumb; }
    TZEVCaret* FocusCaret() const { return FCaret.get(); }
    const TRect& TrackRect() const { return FTrackRect; }
    Integer TrackLength() const { return FTrackLength; }

    // Lays out the buttons, the thumb and the focus caret for the present values.
    void SetButtons();
    // The themed lower track as the default track picture.
    void RefreshBackground();
    void CheckBounds();
    // OnScroll with scEndScroll, then with Code.
    void ExecuteEvent(TScrollCode Code);
    void DoInc();
    void DoDec();

    bool ControlSupportsXP() override { return true; }
    WideString GetXPMainThemeClass() override { return u"SCROLLBAR"; }
    TZEVFillObject* GetFillObject() override;
    void DoThemeChanged() override;

    TScrollEvent OnScroll;

protected:
    void Paint() override;
    void Loaded() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseExit() override;
    void GetXPBevelParams(WideString& ClassName, int& Part, int& State) override;
    void WndProc(TMessage& Message) override;

private:
    friend class TZEVScrollBarThumb;
    void ThumbMouseDown(TMouseButton Button, TShiftState Shift, TPoint At);
    void ThumbMouseUp(TMouseButton Button);
    void FocusBar();
    void EnableTimer();
    void RemoveTimer();
    void TimerTick(TObject* Sender);
    void KeyPressed(Word Key);
    void BuildTrackBitmap();
    bool Vertical() const { return FKind == skVertical; }
    // Along the bar's axis.
    int Along(TPoint P) const { return Vertical() ? P.Y : P.X; }
    // The divisor from positions to thumb pixels.
    double PixelsPerStep() const;
    void ApplyBarWidth();

    TZEVScrollBarKind FKind = skHorizontal;
    Integer FMin = 0, FMax = 100, FPosition = 0;
    Integer FSmallChange = 1, FLargeChange = 10;
    Integer FButtonWidth = 16, FThumbLength = 16, FBarWidth = 16;
    TZEVThumbMode FThumbMode = zev_thumb::tmFixed;
    bool FThumbFlat = false;
    TColor FThumbColor = clBtnFace;
    TCursor FThumbCursor = crDefault;
    TZEVBackStyle FBackStyle = bsDefault;
    bool FAllowMousePos = true;
    bool FUseGlobalTimer = false;
    bool FHideFocus = false;
    int FHelpContext = 0;
    bool FCanBeFocused = true;
    TZEVSpinButton* FUpButton = nullptr;
    TZEVSpinButton* FDownButton = nullptr;
    TZEVScrollBarThumb* FThumb = nullptr;
    std::unique_ptr<TZEVBevel> FThumbBevel;
    bool FThumbBevelChanged = true;
    std::unique_ptr<TZEVFillObject> FBack;
    std::unique_ptr<TBitmap> FTrackBitmap;
    std::unique_ptr<TZEVCaret> FCaret;
    TRect FTrackRect;
    Integer FTrackLength = 100;
    bool FDragging = false;
    TPoint FDragPoint;
    TPoint FLastMouse;
    // The way the held press pages: -1 up, +1 down, 0 none. A repeat never turns back.
    int FPaging = 0;
    bool FRepeating = false;
    TZEVTimer* FTimer = nullptr;
};

// A scroll bar's appearance, kept apart from any bar and copied onto one.
class TZEVScrollBarObject : public TZEVObject {
public:
    TZEVScrollBarObject();
    ~TZEVScrollBarObject() override;

    // The same fields, without a change notice.
    void Assign(TPersistent* Source) override;
    // Everything but Cursor.
    void AssignToScrollBar(TZEVScrollBar* Bar);

    TZEVFillObject* Back() const { return FBack.get(); }
    TZEVBevel* Bevel() const { return FBevel.get(); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { Store(FTransparent, Value); }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value) { Store(FCtl3D, Value); }
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value) { Store(FParentCtl3D, Value); }
    bool AllowMousePos() const { return FAllowMousePos; }
    void SetAllowMousePos(bool Value) { Store(FAllowMousePos, Value); }
    Integer ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(Integer Value) { Store(FButtonWidth, Value); }
    Integer SmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer Value) { Store(FSmallChange, Value); }
    Integer LargeChange() const { return FLargeChange; }
    void SetLargeChange(Integer Value) { Store(FLargeChange, Value); }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { Store(FCursor, Value); }
    TZEVBackStyle BackStyle() const { return FBackStyle; }
    void SetBackStyle(TZEVBackStyle Value) { Store(FBackStyle, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Store(FColor, Value); }
    TColor ThumbColor() const { return FThumbColor; }
    void SetThumbColor(TColor Value) { Store(FThumbColor, Value); }
    Integer BarWidth() const { return FBarWidth; }
    void SetBarWidth(Integer Value) { Store(FBarWidth, Value); }

private:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

    std::unique_ptr<TZEVFillObject> FBack;
    std::unique_ptr<TZEVBevel> FBevel;
    bool FTransparent = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FAllowMousePos = true;
    Integer FButtonWidth = 16;
    Integer FSmallChange = 1;
    Integer FLargeChange = 10;
    TCursor FCursor = crDefault;
    TZEVBackStyle FBackStyle = bsDefault;
    TColor FColor = clBtnFace;
    TColor FThumbColor = clBtnFace;
    Integer FBarWidth = 16;
};
