// Dragging between controls: the dragged control holds the mouse, the control under the
// mouse is asked whether it would take the drop (the cursor tells the answer), and the
// release drops there or, over no taker, ends the drag with nothing dropped.
#include "platform/ui/ControlDrag.h"

#include <cstdlib>
#include <memory>

#include "platform/ui/ControlCursors.h"
#include "platform/ui/Screen.h"
#include "platform/win/Input.h"
#include "platform/win/VirtualKeys.h"

namespace {

// How far the mouse moves, with the button held, before a drag that waits starts.
constexpr int SystemDragThreshold = 5;

struct TRunningDrag {
    TControl* Control = nullptr;  // the control being dragged
    TDragObject* Object = nullptr;
    std::unique_ptr<TDragObject> Owned;  // the object the framework made
    bool Active = false;  // past the threshold: targets are being asked
    TPoint Start;
    int Threshold = SystemDragThreshold;
    bool Accepted = false;  // the last answer of the target under the mouse
    TCursor Cursor = crDefault;
};
TRunningDrag gDrag;

// The source and the target of a drag that is ending, forgotten when they go away while
// their events run.
struct TEndingDrag {
    TControl* Source = nullptr;
    TControl* Target = nullptr;
};
TEndingDrag gEnding;

TPoint CursorPosition() {
    TPoint p;
    GetCursorPos(&p);
    return p;
}

void ShowDragCursor(TCursor Cursor) {
    gDrag.Cursor = Cursor;
    SetCursor(Screen->Cursors(Cursor));
}

bool Ask(TControl* Target, TDragObject* Object, TPoint ScreenPos, TDragState State) {
    const TPoint p = Target->ScreenToClient(ScreenPos);
    bool accept = false;
    Target->DragOver(Object->Source(), p.X, p.Y, State, accept);
    return accept;
}

}  // namespace

// ---- the objects ------------------------------------------------------------------------------

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }
void TDragObject::Finished(TObject*, int, int, bool) {}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int, int) {
    return Accepted ? FControl->DragCursor() : TCursor{crNoDrop};
}

// ---- the control's side ----------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (gDrag.Control != nullptr || ComponentState().contains(csDesigning)) return;
    TDragSession::Begin(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
    if (Dragging()) TDragSession::Done(Drop);
}

bool TControl::Dragging() const { return gDrag.Control == this; }

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

TControl* DragControl() { return gDrag.Control; }
TCursor DragCursorShown() { return gDrag.Control != nullptr && gDrag.Active ? gDrag.Cursor : TCursor{crDefault}; }
void CancelDrag() {
    if (gDrag.Control != nullptr) TDragSession::Done(false);
}

// ---- the session -----------------------------------------------------------------------------

void TDragSession::Begin(TControl* Control, bool Immediate, int Threshold) {
    TDragObject* object = nullptr;
    Control->DoStartDrag(object);
    if (gDrag.Control != nullptr) return;  // OnStartDrag began another drag
    // The mouse is the dragged control's until the drag ends.
    SetCaptureControl(Control);
    gDrag.Control = Control;
    if (object == nullptr) {
        gDrag.Owned = std::make_unique<TDragControlObject>(Control);
        object = gDrag.Owned.get();
    }
    gDrag.Object = object;
    gDrag.Active = false;
    gDrag.Accepted = false;
    gDrag.Cursor = crDefault;
    gDrag.Threshold = Threshold < 0 ? SystemDragThreshold : Threshold;
    gDrag.Start = CursorPosition();
    object->FDragTarget = nullptr;
    object->FDragPos = gDrag.Start;
    if (Immediate) MoveTo(gDrag.Start);
}

void TDragSession::MoveTo(TPoint ScreenPos) {
    TDragObject* object = gDrag.Object;
    gDrag.Active = true;
    TControl* target = FindDragTarget(ScreenPos, false);
    if (target != object->FDragTarget) {
        if (TControl* old = object->FDragTarget) {
            object->FDragTarget = nullptr;
            Ask(old, object, ScreenPos, dsDragLeave);
            if (gDrag.Object != object) return;  // the handler ended the drag
        }
        object->FDragTarget = target;
        if (target != nullptr) {
            Ask(target, object, ScreenPos, dsDragEnter);
            if (gDrag.Object != object) return;
        }
    }
    object->FDragPos = ScreenPos;
    target = object->FDragTarget;  // null when the target went away meanwhile
    const bool accepted = target != nullptr && Ask(target, object, ScreenPos, dsDragMove);
    if (gDrag.Object != object) return;
    gDrag.Accepted = accepted && object->FDragTarget != nullptr;
    ShowDragCursor(object->GetDragCursor(gDrag.Accepted, ScreenPos.X, ScreenPos.Y));
}

void TDragSession::Done(bool Drop) {
    TControl* source = gDrag.Control;
    if (source == nullptr) return;
    TDragObject* object = gDrag.Object;
    std::unique_ptr<TDragObject> owned = std::move(gDrag.Owned);
    const bool wasActive = gDrag.Active;
    TControl* target = object->FDragTarget;
    const bool accepted = Drop && wasActive && gDrag.Accepted && target != nullptr;
    const TPoint at = object->FDragPos;
    gDrag = TRunningDrag{};
    if (GetCaptureControl() == source) SetCaptureControl(nullptr);
    if (wasActive) SetCursor(StockCursor(crArrow));

    const TEndingDrag outer = gEnding;
    gEnding = {source, target};
    TPoint p{0, 0};
    if (target != nullptr) {
        const TPoint q = target->ScreenToClient(at);
        if (accepted) {
            p = q;
            target->DragDrop(object->Source(), q.X, q.Y);
        } else {
            bool ignored = false;
            target->DragOver(object->Source(), q.X, q.Y, dsDragLeave, ignored);
        }
    }
    TControl* taker = accepted ? gEnding.Target : nullptr;
    if (gEnding.Source != nullptr) {
        object->Finished(taker, p.X, p.Y, accepted);
        source->DoEndDrag(taker, p.X, p.Y);
    }
    gEnding = outer;
}

bool TDragSession::MouseMessage(TControl* Control, TMessage& Message) {
    if (gDrag.Control == nullptr) {
        // With automatic dragging a press of the left button starts the drag at once.
        const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
        if (press && Control->DragMode() == dmAutomatic && Control->DragKind() == dkDrag &&
            !Control->ComponentState().contains(csDesigning)) {
            Control->BeginDrag(true);
            return true;
        }
        return false;
    }
    if (gDrag.Control != Control) return false;
    const TPoint p = Control->ClientToScreen(LParamToPoint(Message.LParam));
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        // Until the mouse has gone far enough the control sees its moves as usual.
        if (!gDrag.Active && std::abs(p.X - gDrag.Start.X) < gDrag.Threshold &&
            std::abs(p.Y - gDrag.Start.Y) < gDrag.Threshold)
            return false;
        MoveTo(p);
        return true;
    case WM_LBUTTONUP:
        if (!gDrag.Active) {
            // Released before the drag started: a plain click of the control.
            Done(false);
            return false;
        }
        Control->FControlState.exclude(csClicked);
        Control->FControlState.exclude(csLButtonDown);
        Done(true);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return gDrag.Active;
    default:
        // Another button cancels a drag under way.
        if (!gDrag.Active) return false;
        Done(false);
        return true;
    }
}

bool TDragSession::KeyMessage(const MSG& Msg) {
    if (gDrag.Control == nullptr || Msg.message != WM_KEYDOWN || Msg.wParam != VK_ESCAPE) return false;
    Done(false);
    return true;
}

void TDragSession::CaptureChanged(TWinControl* Window) {
    TControl* source = gDrag.Control;
    if (source == nullptr || !Window->HandleAllocated()) return;
    auto* windowed = dynamic_cast<TWinControl*>(source);
    TWinControl* holder = windowed != nullptr ? windowed : source->Parent();
    if (holder != Window || GetCapture() == Window->Handle()) return;
    Done(false);
}

void TDragSession::ControlGone(TControl* Control) {
    if (gEnding.Source == Control) gEnding.Source = nullptr;
    if (gEnding.Target == Control) gEnding.Target = nullptr;
    if (gDrag.Control == nullptr) return;
    if (gDrag.Object->FDragTarget == Control) {
        gDrag.Object->FDragTarget = nullptr;
        gDrag.Accepted = false;
    }
    if (gDrag.Control == Control) {
        // The dragged control goes: the drag ends with no events for it.
        const bool wasActive = gDrag.Active;
        gDrag = TRunningDrag{};
        if (wasActive) SetCursor(StockCursor(crArrow));
    }
}
