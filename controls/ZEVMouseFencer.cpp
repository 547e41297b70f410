/*
 * Confines the cursor through ClipCursor, which holds one rectangle for the whole desktop rather
 * than one per component. Execute and the first WM_ACTIVATE both end in ExecuteEnh, while
 * WM_CANCELMODE and the destructor release the cursor through Stop.
 */
#include "controls/ZEVMouseFencer.h"

#include "platform/win/Cursors.h"
#include "platform/win/Input.h"

TZEVMouseFencer::~TZEVMouseFencer() { Stop(); }

bool TZEVMouseFencer::Execute() { return ExecuteEnh({-1, 0, 0, 0}); }

bool TZEVMouseFencer::ExecuteEnh(const TRect& Rect) {
    TRect fence = Rect;
    // Execute passes a Left of -1 to reach this branch, so a caller's own rectangle starting at -1
    // is also replaced by the target.
    if (Rect.Left == -1 || IsRectEmpty(Rect)) {
        if (!GetTargetRect(fence)) return false;
    }
    TPoint cursor;
    GetCursorPos(&cursor);
    if (!PtInRect(fence, cursor)) SetCursorPos(fence.Left, fence.Top);
    ClipCursor(&fence);
    return true;
}

void TZEVMouseFencer::Stop() { ClipCursor(nullptr); }

void TZEVMouseFencer::WndProc(TMessage& Message) {
    if (!ComponentState().contains(csDestroying)) {
        switch (Message.Msg) {
        case WM_ACTIVATE:
            if (AutoActive() && !Activated()) {
                Execute();
                // Marked whatever Execute returned, so the automatic attempt is made once.
                SetActivated(true);
            }
            break;
        case WM_CANCELMODE: Stop(); break;
        }
    }
    TZEVMouseBaseCtrl::WndProc(Message);
}
