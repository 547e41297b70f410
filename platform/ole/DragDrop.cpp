#include "platform/ole/DragDrop.h"

#include <map>

#include "platform/win/Backend.h"
#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

namespace {

// The registered targets by window. A window destroyed without revoking its target
// drops the registration (and its reference) the next time the list is used.
std::map<HWND, TInterfaceRef<IDropTarget>>& Targets() {
    static std::map<HWND, TInterfaceRef<IDropTarget>> t;
    return t;
}

void DropDeadWindows() { std::erase_if(Targets(), [](const auto& e) { return !IsWindow(e.first); }); }

// The program's window under a screen point; none where the display shows another
// program's window there, which takes no drops from this one.
HWND WindowAt(TPoint screen) {
    HWND h = WindowFromPoint(screen);
    HWND shown = nullptr;
    TDisplayBackend* b = DisplayBackend();
    if (h != nullptr && b != nullptr && b->TopLevelAt(screen, &shown) && GetAncestor(h, GA_ROOT) != shown) return nullptr;
    return h;
}

// The registered target under a screen point: the window there or its nearest
// registered ancestor.
TInterfaceRef<IDropTarget> TargetAt(TPoint screen, HWND* window) {
    DropDeadWindows();
    for (HWND h = WindowAt(screen); h != nullptr && h != GetDesktopWindow(); h = GetAncestor(h, GA_PARENT)) {
        auto it = Targets().find(h);
        if (it != Targets().end()) {
            *window = h;
            return it->second;
        }
    }
    *window = nullptr;
    return {};
}

DWORD KeyState() {
    DWORD k = 0;
    if (GetKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
    if (GetKeyState(VK_MENU) < 0) k |= MK_ALT;
    return k;
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Where a mouse message puts the pointer, in screen coordinates.
TPoint PointOf(const MSG& m) {
    TPoint p = LParamToPoint(m.lParam);
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.message != WM_MOUSEWHEEL && m.hwnd != nullptr)
        ClientToScreen(m.hwnd, &p);
    return p;
}

bool gDragging = false;

// One drag: the state between the loop's steps.
class TDrag {
public:
    TDrag(IDataObject* data, IDropSource* source, DWORD okEffects)
        : FData(data), FSource(source), FOkEffects(okEffects) {}

    // Asks the source and follows the pointer; false once the drag is over (Result set).
    bool Step(TPoint pointer, bool escape) {
        FPointer = pointer;
        const DWORD keys = KeyState();
        const HRESULT go = FSource->QueryContinueDrag(escape ? TRUE : FALSE, keys);
        if (go != S_OK) {
            Finish(go, keys);
            return false;
        }
        HWND window = nullptr;
        TInterfaceRef<IDropTarget> target = TargetAt(pointer, &window);
        if (window != FWindow) {
            Leave();
            FWindow = window;
            FTarget = target;
            if (FTarget) {
                FEffect = FOkEffects;
                FTarget->DragEnter(FData, keys, pointer, &FEffect);
            }
        } else if (FTarget) {
            FEffect = FOkEffects;
            FTarget->DragOver(keys, pointer, &FEffect);
        }
        if (!FTarget) FEffect = DROPEFFECT_NONE;
        FEffect &= FOkEffects | DROPEFFECT_SCROLL;
        if (FSource->GiveFeedback(FEffect) == DRAGDROP_S_USEDEFAULTCURSORS)
            SetCursor(StockCursorById((FEffect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW));
        return true;
    }

    // The drag ends without a drop (the loop itself stops it).
    void Abandon() {
        Leave();
        FResult = DRAGDROP_S_CANCEL;
        FEffect = DROPEFFECT_NONE;
    }

    HRESULT Result() const { return FResult; }
    DWORD Effect() const { return FEffect; }
    TPoint Pointer() const { return FPointer; }

private:
    void Leave() {
        if (FTarget) FTarget->DragLeave();
        FTarget = {};
        FWindow = nullptr;
    }

    void Finish(HRESULT answer, DWORD keys) {
        FResult = answer;
        if (answer == DRAGDROP_S_DROP && FTarget && (FEffect & ~DROPEFFECT_SCROLL) != DROPEFFECT_NONE) {
            TInterfaceRef<IDropTarget> target = FTarget;
            FTarget = {};
            FEffect = FOkEffects;
            const HRESULT dropped = target->Drop(FData, keys, FPointer, &FEffect);
            FEffect &= FOkEffects;
            if (FAILED(dropped)) FResult = dropped;
            return;
        }
        Leave();
        FEffect = DROPEFFECT_NONE;
    }

    IDataObject* FData;
    IDropSource* FSource;
    DWORD FOkEffects;
    TInterfaceRef<IDropTarget> FTarget;
    HWND FWindow = nullptr;
    DWORD FEffect = DROPEFFECT_NONE;
    HRESULT FResult = DRAGDROP_S_CANCEL;
    TPoint FPointer;
};

}  // namespace

HRESULT RegisterDragDrop(HWND Window, IDropTarget* Target) {
    if (Target == nullptr) return E_INVALIDARG;
    if (!IsWindow(Window)) return DRAGDROP_E_INVALIDHWND;
    DropDeadWindows();
    if (Targets().count(Window) != 0) return DRAGDROP_E_ALREADYREGISTERED;
    Targets().emplace(Window, Target);
    return S_OK;
}

HRESULT RevokeDragDrop(HWND Window) {
    DropDeadWindows();
    return Targets().erase(Window) != 0 ? S_OK : DRAGDROP_E_NOTREGISTERED;
}

HRESULT DoDragDrop(IDataObject* DataObject, IDropSource* Source, DWORD OkEffects, DWORD* Effect) {
    if (DataObject == nullptr || Source == nullptr || Effect == nullptr) return E_INVALIDARG;
    if (gDragging) return E_UNEXPECTED;
    gDragging = true;
    TInterfaceRef<IDataObject> keepData(DataObject);
    TInterfaceRef<IDropSource> keepSource(Source);
    TDrag drag(DataObject, Source, OkEffects);
    // However the loop ends (an error escaping a message handler too), the capture goes
    // and no target is left entered.
    struct TEnd {
        TDrag& Drag;
        bool Over = false;
        ~TEnd() {
            if (!Over) Drag.Abandon();
            ReleaseCapture();
            gDragging = false;
        }
    } end{drag};

    TPoint pointer;
    GetCursorPos(&pointer);
    bool going = drag.Step(pointer, false);
    while (going) {
        MSG m;
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            // The program is ending: the drag gives way, and the loop outside sees the quit too.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (IsMouseMessage(m.message)) {
            if (m.message != WM_MOUSEWHEEL) pointer = PointOf(m);
            going = drag.Step(pointer, false);
        } else if (IsKeyMessage(m.message)) {
            const bool escape = m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE;
            going = drag.Step(pointer, escape);
        } else {
            DispatchMessage(&m);
        }
    }
    if (going) drag.Abandon();
    end.Over = true;
    *Effect = drag.Effect();
    return drag.Result();
}
