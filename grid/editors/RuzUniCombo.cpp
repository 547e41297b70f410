// The Unicode combo box: its window imitates the system's combo box, which keeps the
// wide items and text and makes the edit window; the item list reaches them through
// the wide combo messages.
#include "grid/editors/RuzUniCombo.h"

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemControls.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

// ---- the item list ----

bool TComboBoxStrings::Unicode() const {
    // The wide items live in the window: it is made as soon as it can be.
    if (!FCombo->HandleAllocated() && FCombo->Parent() != nullptr) FCombo->HandleNeeded();
    // Without a parent no window can be made, so this gives false and the callers use the narrow
    // list.
    return FCombo->UnicodeWindow();
}

// An index the window rejects gives an empty string: both messages answer with a negative number,
// and each answer is tested.
WideString TComboBoxStrings::Get(int Index) const {
    if (!Unicode()) return AnsiToWide(FCombo->NarrowItems()->Strings(Index));
    const HWND H = FCombo->Handle();
    const LRESULT Len = SendMessageW(H, CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (Len < 0) return WideString();
    // The reported length leaves out the closing zero, so the buffer is one longer: for "abc" Len
    // is 3 and the buffer holds 4.
    WideString S(static_cast<size_t>(Len) + 1, u'\0');
    if (SendMessageW(H, CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.data())) < 0)
        return WideString();
    // The window may report more characters than it then copies, so the string is cut at the first
    // zero rather than at Len.
    S.resize(WideStrLen(S.c_str()));
    return S;
}

int TComboBoxStrings::GetCount() const {
    if (!Unicode()) return FCombo->NarrowItems()->Count();
    return static_cast<int>(SendMessageW(FCombo->Handle(), CB_GETCOUNT, 0, 0));
}

// The object pointer is kept as the item's data in the window. A bad index answers CB_ERR, which
// must become null here and not be taken for a pointer.
TObject* TComboBoxStrings::GetObject(int Index) const {
    if (!Unicode()) return FCombo->NarrowItems()->Objects(Index);
    const LRESULT R = SendMessageW(FCombo->Handle(), CB_GETITEMDATA, static_cast<WPARAM>(Index), 0);
    return R == CB_ERR ? nullptr : reinterpret_cast<TObject*>(R);
}

void TComboBoxStrings::PutObject(int Index, TObject* AObject) {
    if (!Unicode()) {
        FCombo->NarrowItems()->SetObjects(Index, AObject);
        return;
    }
    SendMessageW(FCombo->Handle(), CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

// BeginUpdate and EndUpdate call this only for the outermost pair. With a Unicode window nothing
// is held back at the start; the combo is just redrawn once at the end.
void TComboBoxStrings::SetUpdateState(bool Updating) {
    if (!Unicode()) {
        if (Updating) FCombo->NarrowItems()->BeginUpdate();
        else FCombo->NarrowItems()->EndUpdate();
        return;
    }
    if (!Updating) FCombo->Invalidate();
}

namespace {
[[noreturn]] void RaiseUnableToInsert() { throw EOutOfResources("Unable to insert a line"); }
}  // namespace

// The window chooses the position: a sorted combo puts the string in its order, not at the end.
// AddObject relies on this result to attach the object to the right item.
int TComboBoxStrings::Add(const WideString& S) {
    if (!Unicode()) {
        FCombo->NarrowItems()->Add(WideToAnsi(S));
        return FCombo->NarrowItems()->Count() - 1;
    }
    const LRESULT R = SendMessageW(FCombo->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    // Any negative answer is a failure, both CB_ERR (-1) and CB_ERRSPACE (-2).
    if (R < 0) RaiseUnableToInsert();
    return static_cast<int>(R);
}

void TComboBoxStrings::Insert(int Index, const WideString& S) {
    if (!Unicode()) {
        FCombo->NarrowItems()->Insert(Index, WideToAnsi(S));
        return;
    }
    // Unlike CB_ADDSTRING, this message puts the string exactly at Index even in a sorted combo.
    const LRESULT R = SendMessageW(FCombo->Handle(), CB_INSERTSTRING, static_cast<WPARAM>(Index),
                                   reinterpret_cast<LPARAM>(S.c_str()));
    if (R < 0) RaiseUnableToInsert();
}

void TComboBoxStrings::Clear() {
    if (!Unicode()) {
        FCombo->NarrowItems()->Clear();
        return;
    }
    // The text in the field outlives the items.
    const WideString Caption = ReadWideCaption(FCombo);
    SendMessageW(FCombo->Handle(), CB_RESETCONTENT, 0, 0);
    // The reset empties the edit field too, so the text has to be read before it and written back
    // after it.
    WriteWideCaption(FCombo, Caption);
    FCombo->Repaint();
}

void TComboBoxStrings::Delete(int Index) {
    if (!Unicode()) {
        FCombo->NarrowItems()->Delete(Index);
        return;
    }
    SendMessageW(FCombo->Handle(), CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

// The window's search ignores case and compares whole strings. Starting from -1 it covers the list
// from the top, so the first of several equal items is found.
int TComboBoxStrings::IndexOf(const WideString& S) const {
    if (!Unicode()) return FCombo->NarrowItems()->IndexOf(WideToAnsi(S));
    const LRESULT R = SendMessageW(FCombo->Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(S.c_str()));
    return R < 0 ? -1 : static_cast<int>(R);
}

// ---- the combo box ----

TCustomUNIComboBox::TCustomUNIComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    Font()->SetCharset(255);
    FItems = new TComboBoxStrings(this);
    // This becomes the window procedure of the combo's edit in CreateWnd, so it has to live until
    // that edit is gone.
    FEditInstance = MakeObjectInstance([this](TMessage& M) { ComboWndProc(M); });
    // The system's combo box makes its own edit and keeps its own items.
    LeavePartsToWindow();
}

TCustomUNIComboBox::~TCustomUNIComboBox() {
    // The window goes while the combo is still whole.
    if (HandleAllocated()) DestroyWindowHandle();
    // Freed only after the window: DestroyWnd may still read the items, and the edit runs through
    // FEditInstance until it is destroyed.
    delete FItems;
    FreeObjectInstance(FEditInstance);
}

// False also while there is no window, so callers need no handle check of their own before they
// send wide messages.
bool TCustomUNIComboBox::UnicodeWindow() { return HandleAllocated() && IsWindowUnicode(FHandle); }

void TCustomUNIComboBox::CreateWindowHandle(const TCreateParams& Params) {
    MakeUnicodeWindow(this, FDefWndProc, Params, u"COMBOBOX");
}

// The steps depend on their order: the inherited step makes the window, the edit is hooked, and
// only then are kept items, selection and text put back, since FItems writes straight into the new
// window. FItemsKept is set only by DestroyWnd, so the first window skips the refill.
void TCustomUNIComboBox::CreateWnd() {
    TCustomComboBox::CreateWnd();
    // Stays null when no Unicode edit is found, as with a drop-down list, whose field is not an
    // edit. Focused and SetSelText count on that.
    FEditWindow = nullptr;
    if (!UnicodeWindow()) return;
    // The edit's messages pass the combo first; its procedure stays wide.
    if (HWND E = GetWindow(FHandle, GW_CHILD); E != nullptr && IsWindowUnicode(E)) {
        FEditWindow = E;
        // Saved before the swap below, because ComboWndProc hands the messages on to this
        // procedure.
        FEditPrevProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(E, GWLP_WNDPROC));
        SetWindowLongPtrW(E, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FEditInstance));
    }
    if (!FItemsKept) return;
    FItemsKept = false;
    for (const TKeptItem& I : FKeptItems) FItems->AddObject(I.Text, I.Object);
    FKeptItems.clear();
    // A kept index of -1 means that nothing was selected; the text is then left as it is.
    if (FKeptIndex < 0) return;
    // The selection comes back under the kept text.
    SetItemIndex(FKeptIndex);
    // Selecting an item also puts its text in the field, so the holder's text must be written
    // last. With item "abc" selected and "abcd" in the holder, the line above shows "abc" and this
    // one brings "abcd" back.
    WriteWideCaption(this, CaptionHolderOf(this, WideString())->Caption);
}

void TCustomUNIComboBox::DestroyWnd() {
    // The items live in the window, so they are copied out before the inherited step destroys it.
    // A combo that is itself being destroyed gets no new window and skips the copy.
    if (UnicodeWindow() && !ComponentState().contains(csDestroying)) {
        // A new window gets the items back, wide.
        FKeptItems.clear();
        // Only the pointers to the objects are copied; the objects themselves stay with whoever
        // owns them.
        for (int i = 0; i < FItems->Count(); ++i) FKeptItems.push_back({FItems->Strings(i), FItems->Objects(i)});
        FKeptIndex = ItemIndex();
        FItemsKept = true;
    }
    // The edit answers through the combo until it is gone.
    TCustomComboBox::DestroyWnd();
    // Cleared only now, because ComboWndProc takes its target from this field, also for the
    // messages that come during destruction.
    FEditWindow = nullptr;
}

HWND TCustomUNIComboBox::EditWindow() {
    if (!HandleAllocated()) return nullptr;
    return FEditWindow;
}

// While the user types, the focus is on the edit window and not on the combo's own handle, so both
// count. The flat variant passes this result to its border decisions.
bool TCustomUNIComboBox::Focused() {
    if (TCustomComboBox::Focused()) return true;
    const HWND F = GetFocus();
    return F != nullptr && HandleAllocated() && F == FEditWindow;
}

bool TCustomUNIComboBox::DroppedDown() {
    if (!UnicodeWindow()) return TCustomComboBox::DroppedDown();
    return SendMessageW(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomUNIComboBox::CloseUp(bool Commit) {
    if (!UnicodeWindow()) {
        TCustomComboBox::CloseUp(Commit);
        return;
    }
    if (!DroppedDown()) return;
    // The window's open list takes the key itself.
    TMessage Key{WM_KEYDOWN, static_cast<WPARAM>(Commit ? VK_RETURN : VK_ESCAPE), 0, 0};
    // Sent straight to DefaultHandler, the made-up key does not pass WndProc or the key-down step.
    DefaultHandler(Key);
}

String TCustomUNIComboBox::GetTextBuf() {
    if (!UnicodeWindow()) return TCustomComboBox::GetTextBuf();
    return WideToAnsi(ReadWideCaption(this));
}

WideString TCustomUNIComboBox::SelText() {
    if (!UnicodeWindow()) return AnsiToWide(TCustomComboBox::SelText());
    if (Style() != csDropDown && Style() != csSimple) return WideString();
    DWORD Start = 0, End = 0;
    // The ends come back through pointers because the message's return value has only 16 bits for
    // each.
    SendMessageW(FHandle, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    const WideString T = Text();
    // A bare caret has equal ends and gives an empty string. For the text "abcdef" with ends 1 and
    // 4 the result is the three characters "bcd".
    if (Start >= T.size() || End <= Start) return WideString();
    return T.substr(Start, End - Start);
}

// With nothing selected the value goes in at the caret. The window is made first if there is a
// parent; without one, or in a style without an edit, the call does nothing.
void TCustomUNIComboBox::SetSelText(const WideString& Value) {
    if (!HandleAllocated() && Parent() != nullptr) HandleNeeded();
    if (!UnicodeWindow()) return;
    if ((Style() == csDropDown || Style() == csSimple) && FEditWindow != nullptr)
        SendMessageW(FEditWindow, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomUNIComboBox::WndProc(TMessage& Message) {
    if (UnicodeWindow()) {
        if (IsTextTransferMessage(Message.Msg)) {
            DefaultHandler(Message);
            return;
        }
        // Painting is left to the system's window; the flat variant adds its frame and button
        // after this returns.
        if (Message.Msg == WM_PAINT || Message.Msg == WM_ERASEBKGND) {
            DefaultHandler(Message);
            return;
        }
        // The dropped list goes with the focus.
        if (Message.Msg == CM_EXIT && DroppedDown()) SetDroppedDown(false);
        // The window sends this notification before the field shows the new item. Setting the text
        // here lets code run by the inherited step below read the new text.
        if (Message.Msg == CN_COMMAND && static_cast<short>(Message.WParamHi()) == CBN_SELCHANGE) {
            const int I = ItemIndex();
            if (I >= 0) SetText(FItems->Strings(I));
        }
    }
    TCustomComboBox::WndProc(Message);
}

// With a Unicode window the step of TCustomComboBox is passed over and TWinControl's is called
// directly.
void TCustomUNIComboBox::DefaultHandler(TMessage& Message) {
    if (!UnicodeWindow()) {
        TCustomComboBox::DefaultHandler(Message);
        return;
    }
    TWinControl::DefaultHandler(Message);
}

void TCustomUNIComboBox::KeyPress(char& Key) {
    // Backspace reaches only the program's handler; the combo's own step stays out.
    if (Key == '\b') {
        if (OnKeyPress) OnKeyPress(this, Key);
        return;
    }
    TCustomComboBox::KeyPress(Key);
}

void TCustomUNIComboBox::DoEditCharMsg(TMessage& Message) { (void)Message; }

// Window procedure of the edit. Text transfer goes straight to the old procedure; characters,
// input-method results and keys are first offered to the combo. A return without PassOn means that
// the edit never sees the message.
void TCustomUNIComboBox::ComboWndProc(TMessage& Message) {
    // Both are copied first: a handler may recreate the window and change the fields, while this
    // message still belongs to the old edit.
    const HWND E = FEditWindow;
    const WNDPROC Prev = FEditPrevProc;
    auto PassOn = [&] { Message.Result = CallWindowProcW(Prev, E, Message.Msg, Message.WParam, Message.LParam); };
    try {
        if (IsTextTransferMessage(Message.Msg)) {
            PassOn();
            return;
        }
        if (IsCharMessage(Message.Msg)) {
            // The key-press step takes a narrow char, so the wide one is set aside around it and
            // put back before the edit gets the message.
            StashWideChar(Message);
            DoEditCharMsg(Message);
            if (Message.Msg == WM_CHAR && DoKeyPress(Message)) return;
            UnstashWideChar(Message);
            const auto Code = Message.WParam;
            // With the list open, Enter and Escape close it and do not reach the edit, Enter
            // taking the highlighted item. With it closed they pass on like other characters.
            if ((Code == VK_RETURN || Code == VK_ESCAPE) && DroppedDown()) {
                CloseUp(Code == VK_RETURN);
                return;
            }
            PassOn();
            return;
        }
        if (HandleImeResult(E, Message)) return;
        switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (DoKeyDown(Message)) return;
            // Up, Down and F4 step through the items and drop the list as in the combo; the
            // page keys, Home and End move in the open list (with it closed, they are the
            // edit's).
            if (Message.WParam == VK_UP || Message.WParam == VK_DOWN || Message.WParam == VK_F4 ||
                (DroppedDown() && (Message.WParam == VK_PRIOR || Message.WParam == VK_NEXT ||
                                   Message.WParam == VK_HOME || Message.WParam == VK_END))) {
                // The key arrived at the edit, so a copy goes to the combo's window. Keeping the
                // message number lets Alt+Down, a WM_SYSKEYDOWN, arrive as such.
                TMessage ToCombo{Message.Msg, Message.WParam, Message.LParam, 0};
                DefaultHandler(ToCombo);
                Message.Result = ToCombo.Result;
                return;
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (DoKeyUp(Message)) return;
            break;
        default:
            break;
        }
        PassOn();
    } catch (...) {
        // The system calls this procedure, and a C++ exception must not unwind through its frames,
        // so it ends here.
        Application->HandleException(this);
    }
}
