#pragma once
// Hints: the small window with a control's hint text that shows when the mouse rests
// on the control (after the hint pause) and goes after the hide pause, a click, a key
// or when the mouse leaves. A control can change or refuse its hint by answering
// CM_HINTSHOW (LParam: the THintInfo); a program can put its own hint window class in
// place of THintWindow.
#include <functional>

#include "platform/ui/Controls.h"

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);
    // Shows the window over Rect (screen coordinates) with the text.
    virtual void ActivateHint(TRect Rect, const String& AHint);
    virtual void ActivateHintData(TRect Rect, const String& AHint, void* AData);
    // The size the text needs, as a rectangle at (0, 0), at most MaxWidth wide.
    virtual TRect CalcHintRect(int MaxWidth, const String& AHint, void* AData);
    virtual bool IsHintMsg(MSG& Msg);
    void ReleaseHandle() { DestroyHandle(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    // The mouse passes through to the window under the hint (HTTRANSPARENT).
    void WndProc(TMessage& Message) override;
};

struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint HintPos;          // screen point of the window's top-left corner
    int HintMaxWidth = 0;
    TColor HintColor = 0;
    TRect CursorRect;        // the hint stays while the mouse is inside (control coordinates)
    TPoint CursorPos;        // control coordinates
    int ReshowTimeout = 0;
    int HideTimeout = 0;
    String HintStr;
    void* HintData = nullptr;
};

using THintWindowClass = std::function<THintWindow*(TComponent* Owner)>;
// The class of the hint window the application shows (THintWindow unless replaced).
void SetHintWindowClass(THintWindowClass Class);

// The pauses, in milliseconds of the layer's clock.
struct THintTimes {
    int Pause = 500;       // resting time before a hint shows
    int ShortPause = 50;   // moving on from one shown hint to the next control
    int HidePause = 2500;  // a shown hint goes after this
};
THintTimes& HintTimes();
// Whether hints show at all (the application's ShowHint).
void SetShowHints(bool Value);

// The text before '|' (shown in the hint window) and after it (the long hint for a status line).
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);

// The hint window now showing (null when none), for tests and the program.
THintWindow* ShownHintWindow();

// The framework's side: the mouse moved over Control; a hint is cancelled; a control goes away.
void HintMouseMessage(TControl* Control, const MSG& Msg);
void CancelHintWindow();
void HintControlDestroyed(TControl* Control);
