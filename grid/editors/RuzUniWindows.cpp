// The Unicode window of a narrow control: the twin class, the trap on the window, the
// caption holder, the character stash and the input-method result.
#include "grid/editors/RuzUniWindows.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/sys/Process.h"
#include "platform/sys/SystemMessages.h"
#include "platform/win/Atoms.h"
#include "platform/win/InputMethod.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/win/Windows.h"

// The trap on one Unicode window: every message the system sends the window passes its
// window procedure first, the control's own message handler is its handler, and the
// control's default procedure is its default procedure.
class TWinControlTrap {
public:
    // The trap builds both callable procedures here but installs neither; InstallWindowTrap fills
    // in the previous procedures and the handler before any message can reach them.
    TWinControlTrap(TWinControl* AControl, WNDPROC& DefSlot)
        : Control(AControl), Handle(AControl->Handle()), DefWndProcSlot(&DefSlot) {
        WndProcInstance = MakeObjectInstance([this](TMessage& M) { WindowProcedure(M); });
        DefWndProcInstance = MakeObjectInstance([this](TMessage& M) { DefaultProcedure(M); });
    }
    // Must not run while either procedure is still executing, which is why RemoveWindowTrap
    // retires a trap instead of deleting it.
    ~TWinControlTrap() {
        FreeObjectInstance(WndProcInstance);
        FreeObjectInstance(DefWndProcInstance);
    }

    TWinControl* const Control;
    const HWND Handle;
    // Address of the control's own default procedure slot, kept so that removal can restore it;
    // the slot has to outlive the trap.
    WNDPROC* const DefWndProcSlot;
    WNDPROC PrevWndProc = nullptr;
    WNDPROC PrevDefWndProc = nullptr;
    TWndMethod PrevHandler;
    UINT LastWndProcMsg = 0;  // the message that last came through the window
    WNDPROC WndProcInstance = nullptr;
    WNDPROC DefWndProcInstance = nullptr;
    int Depth = 0;            // calls of the window procedure under way

    void WindowProcedure(TMessage& M);
    void Handler(TMessage& M);
    void DefaultProcedure(TMessage& M);
};

namespace {

// The window property each trap is kept under, named for this process.
ATOM TrapAtom() {
    // Made once and kept for the life of the process. The process id in the name keeps the
    // property apart from one set by another program, whose pointer would mean nothing here.
    static const ATOM Atom = GlobalAddAtom(Format("WinControlTrap.UnicodeClass.%d", int(GetCurrentProcessId())).c_str());
    return Atom;
}

// Null for a window that has no trap.
TWinControlTrap* TrapOf(HWND Window) {
    return reinterpret_cast<TWinControlTrap*>(GetProp(Window, MAKEINTATOM(TrapAtom())));
}

// Traps removed while their own window procedure ran: freed once nothing runs in them.
std::vector<std::unique_ptr<TWinControlTrap>>& RetiredTraps() {
    static std::vector<std::unique_ptr<TWinControlTrap>> Retired;
    return Retired;
}

// A retired trap whose window procedure is still running has a Depth above 0 and stays in the list
// until a later call finds it idle.
void FreeRetiredTraps() {
    auto& R = RetiredTraps();
    R.erase(std::remove_if(R.begin(), R.end(), [](const auto& T) { return T->Depth == 0; }), R.end());
}

}  // namespace

void TWinControlTrap::WindowProcedure(TMessage& M) {
    ++Depth;
    // Counted down on every way out, exceptions included; otherwise the trap would stay retired
    // for good.
    TScopeExit Leave([&] { --Depth; });
    if (M.Msg == WM_DESTROY) {
        // The trap goes before the window's own destroy processing.
        const WNDPROC Proc = PrevWndProc;
        const HWND H = Handle;
        // Reads the caption while the window still exists and takes the trap off. Depth is at
        // least 1 here, so the trap is only retired, and the scope exit above can still write to
        // it.
        ReleaseUnicodeWindow(Control);
        M.Result = CallWindowProcW(Proc, H, M.Msg, M.WParam, M.LParam);
        return;
    }
    // A finished composition stops here. Its characters come back through this procedure as
    // separate WM_CHAR messages.
    if (HandleImeResult(Handle, M)) return;
    // Set before the message is passed on, so that Handler can tell a message that came through
    // the window from one handed straight to the control.
    LastWndProcMsg = M.Msg;
    M.Result = CallWindowProcW(PrevWndProc, Handle, M.Msg, M.WParam, M.LParam);
}

void TWinControlTrap::Handler(TMessage& M) {
    // Read and cleared at once, so a message performed on the control while this one is being
    // handled finds 0 and counts as a direct call. A direct text message is sent to the window,
    // comes back through WindowProcedure with the mark set, and then goes on to the previous
    // handler instead of looping.
    const UINT Recorded = LastWndProcMsg;
    LastWndProcMsg = 0;
    if (Recorded == 0 && IsTextTransferMessage(M.Msg)) {
        // A narrow caller's text is converted on its way to and from the wide window.
        M.Result = SendMessage(Handle, M.Msg, M.WParam, M.LParam);
        return;
    }
    // Undone in DefaultProcedure, at the far end of the control's own handling.
    if (IsCharMessage(M.Msg)) StashWideChar(M);
    // Called through a copy, because handling the message may remove the trap that holds the
    // member.
    const TWndMethod Prev = PrevHandler;
    Prev(M);
}

// The last stop for a message the control passes on: the wide character is restored just before
// the system's wide procedure sees it.
void TWinControlTrap::DefaultProcedure(TMessage& M) {
    if (IsCharMessage(M.Msg)) UnstashWideChar(M);
    M.Result = CallWindowProcW(PrevDefWndProc, Handle, M.Msg, M.WParam, M.LParam);
}

// ---- windows ----

void MakeUnicodeWindow(TWinControl* Control, WNDPROC& DefWndProc, const TCreateParams& Params,
                       const char16_t* SystemClass) {
    WNDCLASSW System{};
    // The slot is filled before the window is created, because CreateWindowExW already sends
    // messages that can end in the default procedure.
    if (SystemClass != nullptr && GetClassInfoW(nullptr, SystemClass, &System)) DefWndProc = System.lpfnWndProc;
    else DefWndProc = DefWindowProcWInstance();
    const WideString ClassName = AnsiToWide(Params.WinClassName) + u".UnicodeClass";
    WNDCLASSW Twin{};
    // The twin is registered on first use; later windows of the same class find it by name.
    if (!GetClassInfoW(nullptr, ClassName.c_str(), &Twin)) {
        WNDCLASS Narrow{};
        GetClassInfo(nullptr, Params.WinClassName.c_str(), &Narrow);
        Twin.style = Narrow.style;
        // The twin starts with the narrow class's own procedure, so creation runs through the same
        // code as for the narrow window.
        Twin.lpfnWndProc = Narrow.lpfnWndProc;
        Twin.cbClsExtra = Narrow.cbClsExtra;
        Twin.cbWndExtra = Narrow.cbWndExtra;
        Twin.hCursor = Narrow.hCursor;
        Twin.hbrBackground = Narrow.hbrBackground;
        Twin.lpszClassName = ClassName.c_str();
        if (RegisterClassW(&Twin) == 0) RaiseLastOSError();
    }
    const HWND Made = CreateWindowExW(Params.ExStyle, ClassName.c_str(), u"", Params.Style, Params.X, Params.Y,
                                      Params.Width, Params.Height, Params.WndParent, nullptr, nullptr, Params.Param);
    // Without a window, or when the control does not hold the one just made, there is nothing to
    // trap.
    if (Made == nullptr || Control->Handle() != Made) return;
    // The control's procedure, set again with the wide call: the window counts as Unicode.
    const auto Proc = GetWindowLongPtr(Made, GWLP_WNDPROC);
    // Has to come before InstallWindowTrap, which leaves a window that is not Unicode alone.
    SetWindowLongPtrW(Made, GWLP_WNDPROC, Proc);
    InstallWindowTrap(Control, DefWndProc);
    // A holder left from an earlier window wins over Params.Caption, which only serves as the
    // default for a new holder.
    WriteWideCaption(Control, CaptionHolderOf(Control, AnsiToWide(Params.Caption))->Caption);
}

void ReleaseUnicodeWindow(TWinControl* Control) {
    // A control being destroyed gets no new holder, and its caption is not needed again.
    if (!Control->ComponentState().contains(csDestroying))
        CaptionHolderOf(Control, WideString())->Caption = ReadWideCaption(Control);
    RemoveWindowTrap(Control);
}

void InstallWindowTrap(TWinControl* Control, WNDPROC& DefWndProc) {
    FreeRetiredTraps();
    const HWND H = Control->Handle();
    // Installing twice is harmless: a window that already has its trap is left as it is.
    if (!IsWindowUnicode(H) || TrapOf(H) != nullptr) return;
    auto* Trap = new TWinControlTrap(Control, DefWndProc);
    // From here the window property is the only owner of the trap, until RemoveWindowTrap takes it
    // back.
    SetProp(H, MAKEINTATOM(TrapAtom()), reinterpret_cast<HANDLE>(Trap));
    // The three previous values are saved before any of them is replaced, since the trap forwards
    // to them from its first message.
    Trap->PrevWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(H, GWLP_WNDPROC));
    Trap->PrevDefWndProc = DefWndProc;
    Trap->PrevHandler = Control->WindowProc;
    SetWindowLongPtrW(H, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Trap->WndProcInstance));
    DefWndProc = Trap->DefWndProcInstance;
    Control->WindowProc = [Trap](TMessage& M) { Trap->Handler(M); };
}

void RemoveWindowTrap(TWinControl* Control) {
    if (!Control->HandleAllocated()) return;
    const HWND H = Control->Handle();
    if (!IsWindowUnicode(H)) return;
    // Takes the property away as it reads it, so a second removal finds null and does nothing.
    auto* Trap = reinterpret_cast<TWinControlTrap*>(RemoveProp(H, MAKEINTATOM(TrapAtom())));
    if (Trap == nullptr) return;
    Control->WindowProc = Trap->PrevHandler;
    *Trap->DefWndProcSlot = Trap->PrevDefWndProc;
    SetWindowLongPtr(H, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Trap->PrevWndProc));
    // On WM_DESTROY this runs inside the trap's own procedure, so the trap goes to the retired
    // list; the call below frees it at once when it is idle.
    RetiredTraps().emplace_back(Trap);
    FreeRetiredTraps();
}

// ---- captions ----

TWideCaptionHolder* CaptionHolderOf(TWinControl* Control, const WideString& Default) {
    for (int i = 0; i < Control->ComponentCount(); ++i)
        if (auto* H = dynamic_cast<TWideCaptionHolder*>(Control->Components(i))) return H;
    // Freed by Control as one of its components.
    auto* H = new TWideCaptionHolder(Control);
    H->Caption = Default;
    return H;
}

WideString ReadWideCaption(TWinControl* Control) {
    if (Control->HandleAllocated() && IsWindowUnicode(Control->Handle())) {
        const int Len = GetWindowTextLengthW(Control->Handle());
        // One character more for the terminating zero: a text of 5 gets a buffer of 6 and is cut
        // back to the 5 characters copied. A failed read gives an empty text.
        WideString S(static_cast<size_t>(Len) + 1, u'\0');
        const int Got = GetWindowTextW(Control->Handle(), S.data(), Len + 1);
        S.resize(static_cast<size_t>(std::max(Got, 0)));
        return S;
    }
    return CaptionHolderOf(Control, AnsiToWide(Control->Text()))->Caption;
}

void WriteWideCaption(TWinControl* Control, const WideString& Text) {
    if (Control->HandleAllocated() && IsWindowUnicode(Control->Handle())) {
        // An unchanged text ends here, so CM_TEXTCHANGED is performed only for a real change.
        if (ReadWideCaption(Control) == Text) return;
        SetWindowTextW(Control->Handle(), Text.c_str());
        Control->Perform(CM_TEXTCHANGED, 0, 0);
        return;
    }
    CaptionHolderOf(Control, WideString())->Caption = Text;
}

// ---- messages ----

bool IsCharMessage(UINT Msg) { return Msg == WM_CHAR || Msg == WM_SYSCHAR || Msg == WM_DEADCHAR || Msg == WM_SYSDEADCHAR; }

bool IsTextTransferMessage(UINT Msg) { return Msg == WM_SETTEXT || Msg == WM_GETTEXT || Msg == WM_GETTEXTLENGTH; }

void StashWideChar(TMessage& Message) {
    const auto Code = static_cast<std::uintptr_t>(Message.WParam);
    if (!IsCharMessage(Message.Msg) || (Code >> 16) != 0)
        throw EAssertionFailed("A character message with its high word in use cannot keep a wide character");
    // For example 0x0416 becomes 0x041600FF, while 0x41 stays as it is.
    if (Code > 255) Message.WParam = static_cast<WPARAM>((Code << 16) | 255);
}

void UnstashWideChar(TMessage& Message) {
    if (!IsCharMessage(Message.Msg))
        throw EAssertionFailed("Only a character message keeps a wide character");
    const auto Code = static_cast<std::uintptr_t>(Message.WParam);
    const auto High = (Code >> 16) & 0xFFFF;
    // A low word still at 255 means the key step accepted the character, so 0x041600FF gives
    // 0x0416 again. If the step changed it, say to 0, the changed value stands. A plain 255 has an
    // empty high word and stays 255.
    if (High != 0 && (Code & 0xFFFF) == 255) Message.WParam = static_cast<WPARAM>(High);
    else Message.WParam = static_cast<WPARAM>(Code & 0xFFFF);
}

bool HandleImeResult(HWND Window, TMessage& Message) {
    if (Message.Msg != WM_IME_COMPOSITION || (Message.LParam & GCS_RESULTSTR) == 0) return false;
    HIMC Context = ImmGetContext(Window);
    if (Context == nullptr) return false;
    // The first call only asks for the size in bytes; two bytes make one character.
    const LONG Bytes = ImmGetCompositionStringW(Context, GCS_RESULTSTR, nullptr, 0);
    WideString Result;
    if (Bytes > 0) {
        Result.assign(static_cast<size_t>(Bytes) / 2, u'\0');
        ImmGetCompositionStringW(Context, GCS_RESULTSTR, Result.data(), static_cast<DWORD>(Bytes));
    }
    ImmReleaseContext(Window, Context);
    // One message for each UTF-16 unit, so a character outside the basic plane arrives as two.
    for (char16_t C : Result) SendMessageW(Window, WM_CHAR, C, 1);
    Message.Result = 0;
    return true;
}
