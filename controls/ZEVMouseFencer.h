#pragma once
// A component that keeps the mouse cursor inside a rectangle of the screen: its form's
// default button, a chosen control, the form's client area or a rectangle given by the
// caller; by itself when the form is first activated, if asked to.
#include "controls/ZEVMouseBaseCtrl.h"

class TZEVMouseFencer : public TZEVMouseBaseCtrl {
public:
    using TZEVMouseBaseCtrl::TZEVMouseBaseCtrl;
    ~TZEVMouseFencer() override;

    // Fences the cursor in the target rectangle; false when there is none.
    bool Execute();
    // Fences the cursor in Rect; an empty Rect, or one whose Left is -1, names the
    // target rectangle. A cursor outside the fence is moved to its top-left corner.
    bool ExecuteEnh(const TRect& Rect);
    // Lets the cursor go.
    void Stop();

    void WndProc(TMessage& Message) override;
};
