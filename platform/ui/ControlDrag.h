#pragma once
// The drag machinery's hooks into the framework's input: the dragged control's mouse
// messages, Escape, the cursor, and controls going away during a drag.
#include "platform/ui/Controls.h"

struct TDragSession {
    // A mouse message of Control: taken by the drag when Control is being dragged, or the
    // press that starts an automatic drag. False: the control handles it as usual.
    static bool MouseMessage(TControl* Control, TMessage& Message);
    // A key message while a drag runs: Escape cancels it. True when taken.
    static bool KeyMessage(const MSG& Msg);
    static void ControlGone(TControl* Control);
    // Window lost the mouse: a drag that held it through Window ends, nothing dropped.
    static void CaptureChanged(TWinControl* Window);

    static void Begin(TControl* Control, bool Immediate, int Threshold);
    static void MoveTo(TPoint ScreenPos);
    static void Done(bool Drop);
};
