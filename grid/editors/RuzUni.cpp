// The Unicode edit: its window, caption holder, character stash and text routing.
#include "grid/editors/RuzUni.h"

#include <algorithm>

#include "platform/rtl/CodePages.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/sys/SystemMessages.h"
#include "platform/win/InputMethod.h"
#include "platform/win/Windows.h"

TWideCaptionHolder* CaptionHolderOf(TWinControl* Control, const WideString& Default) {
    for (int i = 0; i < Control->ComponentCount(); ++i)
        if (auto* H = dynamic_cast<TWideCaptionHolder*>(Control->Components(i))) return H;
    auto* H = new TWideCaptionHolder(Control);
    H->Caption = Default;
    return H;
}

WideString ReadWideCaption(TWinControl* Control) {
    if (Control->HandleAllocated() && IsWindowUnicode(Control->Handle())) {
        const int Len = GetWindowTextLengthW(Control->Handle());
        WideString S(static_cast<size_t>(Len) + 1, u'\0');
        const int Got = GetWindowTextW(Control->Handle(), S.data(), Len + 1);
        S.resize(static_cast<size_t>(std::max(Got, 0)));
        return S;
    }
    return CaptionHolderOf(Control, AnsiToWide(Control->Text()))->Caption;
}

void WriteWideCaption(TWinControl* Control, const WideString& Text) {
    if (Control->HandleAllocated() && IsWindowUnicode(Control->Handle())) {
        if (ReadWideCaption(Control) == Text) return;
        SetWindowTextW(Control->Handle(), Text.c_str());
        Control->Perform(CM_TEXTCHANGED, 0, 0);
        return;
    }
    CaptionHolderOf(Control, WideString())->Caption = Text;
}

bool IsTextTransferMessage(UINT Msg) { return Msg == WM_SETTEXT || Msg == WM_GETTEXT || Msg == WM_GETTEXTLENGTH; }

void StashWideChar(TMessage& Message) {
    const auto Code = static_cast<std::uintptr_t>(Message.WParam);
    if ((Code >> 16) != 0) return;  // stashed already
    if (Code > 255) Message.WParam = static_cast<WPARAM>((Code << 16) | 255);
}

void UnstashWideChar(TMessage& Message) {
    const auto Code = static_cast<std::uintptr_t>(Message.WParam);
    const auto High = (Code >> 16) & 0xFFFF;
    if (High != 0 && (Code & 0xFFFF) == 255) Message.WParam = static_cast<WPARAM>(High);
    else Message.WParam = static_cast<WPARAM>(Code & 0xFFFF);
}

// ---- the edit ----

TCustomUNIEdit::TCustomUNIEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    Font()->SetCharset(255);
    FTrap = MakeObjectInstance([this](TMessage& M) { TrapWndProc(M); });
}

TCustomUNIEdit::~TCustomUNIEdit() {
    if (HandleAllocated()) DestroyWindowHandle();
    FreeObjectInstance(FTrap);
}

void TCustomUNIEdit::CreateWindowHandle(const TCreateParams& Params) {
    WNDCLASSW System{};
    if (GetClassInfoW(nullptr, u"EDIT", &System)) FDefWndProc = System.lpfnWndProc;
    const WideString ClassName = AnsiToWide(Params.WinClassName) + u".UnicodeClass";
    WNDCLASSW Twin{};
    if (!GetClassInfoW(nullptr, ClassName.c_str(), &Twin)) {
        WNDCLASS Narrow{};
        GetClassInfo(nullptr, Params.WinClassName.c_str(), &Narrow);
        Twin.style = Narrow.style;
        Twin.lpfnWndProc = Narrow.lpfnWndProc;
        Twin.hCursor = Narrow.hCursor;
        Twin.hbrBackground = Narrow.hbrBackground;
        Twin.lpszClassName = ClassName.c_str();
        if (RegisterClassW(&Twin) == 0) RaiseLastOSError();
    }
    const HWND Made = CreateWindowExW(Params.ExStyle, ClassName.c_str(), u"", Params.Style, Params.X, Params.Y,
                                      Params.Width, Params.Height, Params.WndParent, nullptr, nullptr, Params.Param);
    if (Made == nullptr || FHandle != Made) return;
    // The window counts as Unicode from here on; the trap sees every message first.
    FControlProc = FObjectInstance;
    SetWindowLongPtrW(Made, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FTrap));
    const WideString Kept = CaptionHolderOf(this, AnsiToWide(Params.Caption))->Caption;
    WriteWideCaption(this, Kept);
}

void TCustomUNIEdit::DestroyWnd() {
    // The text outlives the window in the holder.
    if (HandleAllocated() && !ComponentState().contains(csDestroying))
        CaptionHolderOf(this, WideString())->Caption = ReadWideCaption(this);
    TCustomEdit::DestroyWnd();
}

bool HandleImeResult(HWND Window, TMessage& Message) {
    if (Message.Msg != WM_IME_COMPOSITION || (Message.LParam & GCS_RESULTSTR) == 0) return false;
    HIMC Context = ImmGetContext(Window);
    if (Context == nullptr) return false;
    const LONG Bytes = ImmGetCompositionStringW(Context, GCS_RESULTSTR, nullptr, 0);
    WideString Result;
    if (Bytes > 0) {
        Result.assign(static_cast<size_t>(Bytes) / 2, u'\0');
        ImmGetCompositionStringW(Context, GCS_RESULTSTR, Result.data(), static_cast<DWORD>(Bytes));
    }
    ImmReleaseContext(Window, Context);
    for (char16_t C : Result) SendMessageW(Window, WM_CHAR, C, 1);
    Message.Result = 0;
    return true;
}

void TCustomUNIEdit::TrapWndProc(TMessage& Message) {
    if (HandleImeResult(FHandle, Message)) return;
    FWindowMsg = Message.Msg;
    Message.Result = CallWindowProcW(FControlProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TCustomUNIEdit::WndProc(TMessage& Message) {
    const bool FromWindow = FWindowMsg == Message.Msg && FWindowMsg != 0;
    FWindowMsg = 0;
    if (HandleAllocated() && IsWindowUnicode(FHandle)) {
        if (IsTextTransferMessage(Message.Msg)) {
            // A narrow caller's text is converted on its way to the wide window.
            if (!FromWindow) Message.Result = SendMessage(FHandle, Message.Msg, Message.WParam, Message.LParam);
            else DefaultHandler(Message);
            if (Message.Msg == WM_SETTEXT && FromWindow) Perform(CM_TEXTCHANGED, 0, 0);
            return;
        }
        if (Message.Msg == WM_PAINT || Message.Msg == WM_ERASEBKGND) {
            DefaultHandler(Message);
            return;
        }
        if (Message.Msg == WM_CHAR) {
            StashWideChar(Message);
            // The narrow key-press step hands the character on as a byte: the wide one
            // is kept aside for the window.
            FStashedChar = static_cast<std::uintptr_t>(Message.WParam) >> 16;
        }
    }
    TCustomEdit::WndProc(Message);
}

void TCustomUNIEdit::DefaultHandler(TMessage& Message) {
    if (!HandleAllocated() || !IsWindowUnicode(FHandle) || FDefWndProc == nullptr) {
        TCustomEdit::DefaultHandler(Message);
        return;
    }
    if (Message.Msg == WM_CHAR) {
        if (FStashedChar != 0 && (static_cast<std::uintptr_t>(Message.WParam) & 0xFFFF) == 255)
            Message.WParam = static_cast<WPARAM>(FStashedChar << 16 | 255);
        FStashedChar = 0;
        UnstashWideChar(Message);
    }
    Message.Result = CallWindowProcW(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
    if (Message.Msg == WM_CHAR || Message.Msg == WM_KEYDOWN) Perform(CM_TEXTCHANGED, 0, 0);
}

WideString TCustomUNIEdit::SelText() {
    if (!HandleAllocated() || !IsWindowUnicode(FHandle)) return AnsiToWide(TCustomEdit::SelText());
    DWORD Start = 0, End = 0;
    SendMessageW(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    const WideString T = Text();
    if (Start >= T.size() || End <= Start) return WideString();
    return T.substr(Start, End - Start);
}

void TCustomUNIEdit::SetSelText(const WideString& Value) {
    if (!HandleAllocated() || !IsWindowUnicode(FHandle)) {
        TCustomEdit::SetSelText(WideToAnsi(Value));
        return;
    }
    SendMessageW(FHandle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}
