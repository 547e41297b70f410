#pragma once
// Drag and drop between the windows of the program. A window takes drops once a drop
// target is registered for it (RegisterDragDrop; the registration holds a reference to
// the target until RevokeDragDrop). DoDragDrop runs a drag: a modal loop on the calling
// thread's queue that follows the pointer and the keys as the input messages arrive
// (they are taken by the loop, not handed to the windows; everything else, painting and
// timers included, goes on as usual) and talks to both sides:
//
// - at the start and after each input message, the drop source is asked whether the
//   drag goes on (QueryContinueDrag, with Escape pressed since the last question and the
//   key state MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_SHIFT, MK_CONTROL, MK_ALT);
// - while it goes on, the registered window under the pointer (the window itself or its
//   nearest registered ancestor) is the target: a new one gets DragEnter (the one left
//   DragLeave), the same one DragOver, each with the pointer in screen coordinates and
//   the effects the source allows, which the target narrows to what a drop would do
//   (kept within the allowed ones); over no target the effect is DROPEFFECT_NONE. Then
//   the source gets that effect in GiveFeedback, which may leave the cursor to the loop
//   (DRAGDROP_S_USEDEFAULTCURSORS);
// - when the source answers DRAGDROP_S_DROP, a target with an effect gets Drop and the
//   answer is DRAGDROP_S_DROP with the target's effect; without one (no target, or its
//   effect DROPEFFECT_NONE) the target gets DragLeave and the answer is DRAGDROP_S_DROP
//   with DROPEFFECT_NONE. DRAGDROP_S_CANCEL (Escape, say) leaves the target with
//   DragLeave and is the answer, with DROPEFFECT_NONE. Any failure of the source ends
//   the drag the same way and is the answer.
//
// The mouse capture is released when the drag ends, so the window that started it
// learns that the button's gesture is over (it never sees the button come up). Drags
// never leave the program: under X11 the pointer over another program's window is over
// no target.
#include "platform/ole/DataObject.h"

// {00000121-0000-0000-C000-000000000046}
constexpr TGUID IID_IDropSource{0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000122-0000-0000-C000-000000000046}
constexpr TGUID IID_IDropTarget{0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

enum : DWORD {
    DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4,
    DROPEFFECT_SCROLL = 0x80000000,
};
// The Alt key in a drag's key state (with the MK_ flags of Messages.h).
constexpr DWORD MK_ALT = 0x20;

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);

class IDropSource : public virtual IInterface {
public:
    // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to give up.
    virtual HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) = 0;
    // The effect a drop would have now; DRAGDROP_S_USEDEFAULTCURSORS leaves the cursor
    // to the loop (S_OK: the source set one itself).
    virtual HRESULT GiveFeedback(DWORD Effect) = 0;

protected:
    ~IDropSource() = default;
};

class IDropTarget : public virtual IInterface {
public:
    // Effect comes in as the effects the source allows and goes out as what a drop here
    // would do. Point is in screen coordinates.
    virtual HRESULT DragEnter(IDataObject* DataObject, DWORD KeyState, TPoint Point, DWORD* Effect) = 0;
    virtual HRESULT DragOver(DWORD KeyState, TPoint Point, DWORD* Effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* DataObject, DWORD KeyState, TPoint Point, DWORD* Effect) = 0;

protected:
    ~IDropTarget() = default;
};

// E_INVALIDARG for no target; DRAGDROP_E_INVALIDHWND for a handle that is no window;
// DRAGDROP_E_ALREADYREGISTERED when the window has a target already.
HRESULT RegisterDragDrop(HWND Window, IDropTarget* Target);
// DRAGDROP_E_NOTREGISTERED when the window has no target (a destroyed window has none).
HRESULT RevokeDragDrop(HWND Window);
// Runs a drag of DataObject from Source allowing OkEffects; the answer and Effect as the
// header says. E_INVALIDARG for a missing argument; E_UNEXPECTED inside another drag.
HRESULT DoDragDrop(IDataObject* DataObject, IDropSource* Source, DWORD OkEffects, DWORD* Effect);
