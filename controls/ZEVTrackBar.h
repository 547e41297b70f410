#pragma once
// An own-drawn track bar: a track with a border, tick marks on one or both sides (or
// drawn by the program), and a thumb generated as a bitmap (pointed towards the ticks,
// or rectangular, themed when styles are on) or given by the program. It moves by
// dragging the thumb, by pressing the track (a page at a time, repeated every 300 ms
// while held), by keys and by the mouse wheel.
#include <functional>
#include <memory>

#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVFillObjects.h"
#include "controls/base/ZEVGraph.h"
#include "platform/ui/controls/ProgressBars.h"

class TBitmap;
class TCanvas;
class TZEVTimer;

// The platform's own track bar names some of these values too; code that sees both
// qualifies them (zev_trackbar::tmBoth).
namespace zev_trackbar {
enum TZEVTickStyle : Byte { tsAuto, tsOwnerDraw, tsNone };
enum TZEVTickMarks : Byte { tmBoth, tmBottomRight, tmTopLeft };
enum TZEVTrackBarFocusStyle : Byte { tbFocus, tbInvisibleFocus, tbNoFocus };
enum TZEVThumbStyle : Byte { tsStandard, tsCustom };
}  // namespace zev_trackbar
using namespace zev_trackbar;

using TZEVDrawTickEvent = std::function<void(TObject* Sender, TCanvas* aCanvas, Integer aValue, TPoint& pos)>;

class TZEVCustomTrackBar : public TZEVCustomPanel {
public:
    explicit TZEVCustomTrackBar(TComponent* AOwner);
    ~TZEVCustomTrackBar() override;

    // ---- values ----
    // Index 0 MaxValue, 1 MinValue, 2 LineSize, 3 PageSize, 4 TrackBorder, 5 TrackWidth,
    // 6 TickLength, 7 Margin, 8 TickGap; a value outside what the index accepts is ignored.
    Integer GetInteger(int Index) const;
    void SetInteger(int Index, Integer Value);
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value) { SetInteger(0, Value); }
    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value) { SetInteger(1, Value); }
    Integer LineSize() const { return FLineSize; }
    void SetLineSize(Integer Value) { SetInteger(2, Value); }
    Integer PageSize() const { return FPageSize; }
    void SetPageSize(Integer Value) { SetInteger(3, Value); }
    Integer TrackBorder() const { return FTrackBorder; }
    void SetTrackBorder(Integer Value) { SetInteger(4, Value); }
    Integer TrackWidth() const { return FTrackWidth; }
    void SetTrackWidth(Integer Value) { SetInteger(5, Value); }
    Integer TickLength() const { return FTickLength; }
    void SetTickLength(Integer Value) { SetInteger(6, Value); }
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value) { SetInteger(7, Value); }
    Integer TickGap() const { return FTickGap; }
    void SetTickGap(Integer Value) { SetInteger(8, Value); }
    virtual Integer GetPosition() { return FPosition; }
    Integer Position() { return GetPosition(); }
    // Clamped to the range; at a limit OnTrack hears scTop or scBottom first; the thumb
    // moves at once and OnChange follows.
    void SetPosition(Integer Value);
    // Range and position as given, without checks, events or repainting.
    void SetRange(Integer Min, Integer Max);

    // ---- colours: index 0 ThumbColor, 1 TrackColor, 2 TickColor, 3 FocusColor ----
    TColor GetColor(int Index) const;
    void SetColor(int Index, TColor Value);
    using TControl::SetColor;
    TColor ThumbColor() const { return FThumbColor; }
    void SetThumbColor(TColor Value) { SetColor(0, Value); }
    TColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(TColor Value) { SetColor(1, Value); }
    TColor TickColor() const { return FTickColor; }
    void SetTickColor(TColor Value) { SetColor(2, Value); }
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor Value) { SetColor(3, Value); }

    // ---- look ----
    TZEVOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TZEVOrientation Value);
    TZEVTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TZEVTickStyle Value);
    TZEVTickMarks TickMarks() const { return FTickMarks; }
    void SetTickMarks(TZEVTickMarks Value);
    TZEVTrackBarFocusStyle FocusStyle() const { return FFocusStyle; }
    void SetFocusStyle(TZEVTrackBarFocusStyle Value) { FFocusStyle = Value; }
    TZEVBorderStyle TrackBorderStyle() const { return FTrackBorderStyle; }
    void SetTrackBorderStyle(TZEVBorderStyle Value);
    bool TrackTransparent() const { return FTrackTransparent; }
    void SetTrackTransparent(bool Value);
    bool UseFocusColor() const { return FUseFocusColor; }
    void SetUseFocusColor(bool Value);
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value);
    TZEVThumbStyle ThumbStyle() const { return FThumbStyle; }
    void SetThumbStyle(TZEVThumbStyle Value);
    // The thumb bitmap: two frames side by side, normal left and pressed right. Only a
    // custom thumb (or one being loaded) is reported; a generated one is never stored.
    TBitmap* GetThumb();
    TBitmap* Thumb() { return GetThumb(); }
    void SetThumb(TBitmap* Value);
    TZEVFillObject* TrackFillObject() const { return FTrackFill.get(); }
    void SetTrackFillObject(TZEVFillObject* Value) { FTrackFill->Assign(Value); }

    // ---- where things were last drawn (client coordinates) ----
    const TRect& ThumbRect() const { return FThumbRect; }
    const TRect& TrackRect() const { return FTrackRect; }
    bool Dragging() const { return FDragging; }
    bool Repeating() const;

    void Assign(TPersistent* Source) override;
    void Loaded() override;
    void Init();
    void DoThemeChanged() override;
    bool ControlSupportsXP() override { return true; }
    WideString GetXPMainThemeClass() override { return u"TRACKBAR"; }
    void GetChange(TObject* Sender) override;
    void GetIMLChange(TObject* Sender) override;
    bool isTransparentSet() override { return Transparent() || FTrackTransparent; }

    TNotifyEvent OnChange;
    TZEVDrawTickEvent OnDrawTick;
    TScrollEvent OnTrack;

protected:
    virtual void Change();
    virtual void DoDrawTick(TCanvas* Canvas, Integer Value, TPoint& Pos);
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    // A themed thumb needs the window's theme handle, so it is made again with it.
    void CreateWnd() override;

private:
    bool Horizontal() const { return FOrientation == toHorizontal; }
    // Pixels per value along the track.
    double Scale() const;
    void Track(TScrollCode Code, Integer& Pos);
    // Lays out the tick area and the track, paints both, the ticks and the thumb.
    void PaintPos(Integer Pos);
    void Layout();
    void PaintTrack();
    void PaintTicks();
    void DrawThumb(Integer Pos);
    void RestoreThumbBack();
    // Makes the generated thumb for the current orientation, marks, width and colour.
    void CreateThumb();
    void HookThumb(bool On);
    void ThumbChanged();
    void TakeThumbFrom(TBitmap* Source);
    // Whether the point lies before the thumb (left of it, or above it).
    bool BeforeThumb(const TPoint& P);
    Integer PageTarget(bool Before);
    void TimerExpired(TObject* Sender);
    void StopTimer();

    Integer FMaxValue = 10;
    Integer FMinValue = 0;
    Integer FLineSize = 1;
    Integer FPageSize = 2;
    Integer FPosition = 0;
    Integer FTickLength = 6;
    Integer FMargin = 1;
    std::unique_ptr<TZEVTimer> FTimer;
    TZEVOrientation FOrientation = toHorizontal;
    TZEVTickStyle FTickStyle = zev_trackbar::tsAuto;
    TZEVTickMarks FTickMarks = zev_trackbar::tmBottomRight;
    Integer FTickGap = -1;
    TColor FFocusColor = static_cast<TColor>(8421504);
    TColor FTickColor = clBlack;
    bool FTrackTransparent = false;
    bool FUseFocusColor = false;
    int FRepeatDirection = 1;  // 2: the press was before the thumb; 1: after it
    TZEVTrackBarFocusStyle FFocusStyle = tbFocus;
    TZEVBorderStyle FTrackBorderStyle = lsLoweredExt;
    Integer FTrackBorder = 0;
    TColor FTrackColor = clWhite;
    TColor FThumbColor = clBtnFace;
    Integer FTrackWidth = 10;
    TRect FTrackRect;
    TRect FThumbRect;
    TRect FTickArea;
    TZEVThumbStyle FThumbStyle = tsStandard;
    std::unique_ptr<TBitmap> FThumb;
    std::unique_ptr<TZEVFillObject> FTrackFill;
    bool FDragging = false;
    Integer FThumbBreadth = 0;
    Integer FThumbLength = 0;
    Integer FHalfThumb = 0;
    Integer FTrackLength = 0;
    Integer FTrackHeight = 0;
    std::unique_ptr<TBitmap> FUnderThumb;
    bool FThumbSaved = false;
    TPoint FLastPoint;
    bool FUseGlobalTimer = false;
};

class TZEVTrackBar : public TZEVCustomTrackBar {
public:
    explicit TZEVTrackBar(TComponent* AOwner) : TZEVCustomTrackBar(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
