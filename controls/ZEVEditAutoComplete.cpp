/*
 * Completes what is typed in an edit from one item of a string list container and offers the
 * matching strings in a list box under the edit. AutoCompleteText hands the text to CompleteText,
 * which remembers it, looks for the first match and lets Popup filter the strings for CreatePopup.
 * CreatePopup puts ControlWndProc in place of the edit's window procedure, so keys and focus loss
 * can steer the open list. CancelPopup takes the hook back; since it can run inside a message of
 * that same edit, the list box, and if need be the procedure instance, are set aside and freed
 * later.
 */
#include "controls/ZEVEditAutoComplete.h"

#include <algorithm>
#include <memory>

#include "controls/ZEVEdit.h"
#include "controls/base/ZEVStringList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

TZEVEditAutoComplete::TZEVEditAutoComplete(TComponent* AOwner) : TZEVCustomComponent(AOwner) {}

// CancelPopup comes first because it moves the open list box, and possibly the instance, into the
// retired fields that the next two calls empty.
TZEVEditAutoComplete::~TZEVEditAutoComplete() {
    CancelPopup();
    FreeRetiredInstance();
    FreeRetiredList();
    SetStringList(nullptr);
}

void TZEVEditAutoComplete::SetStringList(TZEVStringList* Value) {
    if (Value == FStringList) return;
    if (FStringList != nullptr) FStringList->RemoveFreeNotification(this);
    FStringList = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

void TZEVEditAutoComplete::SetStrListIndex(Integer Value) {
    if (FStringList == nullptr) return;
    // The upper bound is applied first, so an empty container ends at 0 and not -1; with 3 items,
    // 7 becomes 2.
    FStringListIndex = std::max<Integer>(std::min<Integer>(Value, FStringList->Count() - 1), 0);
}

TStrings* TZEVEditAutoComplete::Strings() const {
    // The index is checked again here because a newly linked or shortened container does not
    // adjust it.
    if (FStringList == nullptr || FStringListIndex < 0 || FStringListIndex >= FStringList->Count()) return nullptr;
    return FStringList->GetArrayItem(FStringListIndex)->Items();
}

String TZEVEditAutoComplete::getS(const String& S) const { return FCaseSensitive ? S : UpperCase(S); }

// Nothing begins with an empty string.
bool TZEVEditAutoComplete::BeginsWith(const String& A, const String& B) const {
    // Searching backwards from position 0 can match only at the start, so the rest of A is not
    // scanned.
    return !B.empty() && getS(A).rfind(getS(B), 0) == 0;
}

void TZEVEditAutoComplete::AutoCompleteText(TZEVCustomEdit* Edit, const String& S) {
    if (!FEnabled || Edit == nullptr) return;
    String r;
    CompleteText(Edit, S, r);
    // Without case sensitivity, a match that differs from S only in case counts as no completion,
    // and the edit keeps the typed spelling.
    if (getS(r) == getS(S)) return;
    const Integer typed = static_cast<Integer>(S.size());
    // The text goes in before the positions, which lie beyond the typed part. With "ab" typed and
    // "abcde" found, the calls pass 3 as the one-based position after the typed part and 3 as the
    // length of the completed tail.
    Edit->SetText(r);
    Edit->SetInteger(5, typed + 1);
    Edit->SetInteger(1, typed + 1);
    Edit->SetInteger(2, static_cast<Integer>(r.size()) - typed);
}

void TZEVEditAutoComplete::CompleteText(TZEVCustomEdit* Edit, const String& S, String& Result) {
    Result = S;
    // Kept so that ControlWndProc can put the typed text back when the drop-down is dismissed.
    FTypedText = S;
    if (FMode.contains(amText)) {
        if (TStrings* strings = Strings()) {
            for (int i = 0; i < strings->Count(); ++i) {
                if (BeginsWith(strings->Strings(i), S)) {
                    Result = strings->Strings(i);
                    break;
                }
            }
        }
    }
    if (FMode.contains(amPopup)) {
        if (!FTypedText.empty())
            Popup(Edit, FTypedText);
        else
            CancelPopup();
    }
}

void TZEVEditAutoComplete::Add(TZEVBaseEdit* Edit, const String& S) {
    if (!FEnabled) return;
    TStrings* strings = Strings();
    if (strings != nullptr) {
        for (int i = 0; i < strings->Count(); ++i)
            if (getS(strings->Strings(i)) == getS(S)) return;
    }
    String text = S;
    bool add = true;
    TZEVAutoCompleteSource addTo = asStringList;
    if (OnAdd) OnAdd(this, Edit, text, add, addTo);
    // Strings is asked again after OnAdd, as the handler may have changed the container or the
    // index.
    if (add && addTo == asStringList && (strings = Strings()) != nullptr) strings->Add(text);
}

void TZEVEditAutoComplete::Popup(TZEVCustomEdit* Edit, const String& S) {
    TStringList list;
    TStrings* strings = Strings();
    if (FPopupFilter && strings != nullptr) {
        // Sorting and deleting work on a copy, so the known strings keep their order.
        list.Assign(strings);
        list.Sort();
        // The run of strings that begin with S, without what comes before and after it.
        int first = 0;
        while (first < list.Count() && !BeginsWith(list.Strings(first), S)) ++first;
        int last = first;
        while (last < list.Count() && BeginsWith(list.Strings(last), S)) ++last;
        // Deleting from the end keeps the remaining indexes valid. For apple, bar, bat, cat and
        // "ba", first is 1 and last is 3: cat goes, then apple.
        for (int i = list.Count() - 1; i >= last; --i) list.Delete(i);
        for (int i = first - 1; i >= 0; --i) list.Delete(i);
    }
    CreatePopup(Edit, &list);
}

void TZEVEditAutoComplete::CreatePopup(TZEVCustomEdit* Edit, TStrings* Strings) {
    if (Edit == nullptr || Strings == nullptr || Strings->Count() == 0) return;
    // A single string equal to the edit's text has nothing left to offer.
    if (Strings->Count() == 1 && getS(Strings->Strings(0)) == getS(Edit->Text())) {
        CancelPopup();
        return;
    }
    if (!Edit->HandleAllocated()) return;
    if (FCurrentEdit != nullptr && FCurrentEdit != Edit) CancelPopup();
    // An instance must not be freed while a message is still running through it.
    if (FInProc == 0) FreeRetiredInstance();
    FreeRetiredList();
    if (FListBox == nullptr) {
        FListBox = new TListBox(this);
        FListBox->SetVisible(false);
    }
    if (FInstance == nullptr) FInstance = MakeObjectInstance([this](TMessage& M) { ControlWndProc(M); });
    FListBox->SetParent(Edit);
    if (FCurrentEdit != Edit) {
        FCurrentEdit = Edit;
        FCurrentControl = Edit;
        Edit->FreeNotification(this);
    }
    // Hooked only once per opening: a second hook would save our own instance as the previous
    // procedure, and messages would call themselves without end.
    if (FSavedProc == nullptr) {
        FHooked = Edit->Handle();
        FSavedProc =
            reinterpret_cast<WNDPROC>(SetWindowLong(FHooked, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FInstance)));
    }

    // Under the edit, as wide as it, above every window, without taking the focus.
    const TPoint p = Edit->ClientToScreen({0, Edit->Height()});
    // The handle is made with the edit as parent, then the window moves to the desktop so that the
    // edit's area does not clip it.
    const HWND list = FListBox->Handle();
    ::SetParent(list, GetDesktopWindow());
    SetWindowLong(list, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | WS_BORDER);
    // Activating the list would take the focus from the edit, and ControlWndProc answers that by
    // closing the drop-down.
    SetWindowPos(list, HWND_TOPMOST, p.X, p.Y, Edit->Width(), FListBox->Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FListBox->Items()->Clear();
    FListBox->Items()->Assign(Strings);
    TBitmap measure;
    measure.Canvas()->Font()->Assign(FListBox->Font());
    const int row = measure.Canvas()->TextHeight(FListBox->Items()->Strings(0));
    // With rows 13 pixels high, 20 strings and the initial limit of 8 give 109 pixels; 3 strings
    // give 44.
    FListBox->SetHeight(row * std::min<int>(FListBox->Items()->Count(), FDropDownRows) + 5);
}

void TZEVEditAutoComplete::CancelPopup() {
    if (FListBox == nullptr) return;
    if (FCurrentEdit != nullptr) {
        // The window may already be destroyed or recreated, so the old handle is tested before the
        // procedure is put back.
        if (FSavedProc != nullptr && IsWindow(FHooked))
            SetWindowLong(FHooked, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FSavedProc));
        FCurrentControl->RemoveFreeNotification(this);
    }
    FSavedProc = nullptr;
    FHooked = nullptr;
    FCurrentEdit = nullptr;
    FCurrentControl = nullptr;
    if (FInstance != nullptr) {
        // The edit's message may still be running inside the instance.
        if (FInProc > 0) {
            FreeRetiredInstance();
            FRetired = FInstance;
        } else {
            FreeObjectInstance(FInstance);
        }
        FInstance = nullptr;
    }
    FreeRetiredList();
    if (FListBox->HandleAllocated()) ShowWindow(FListBox->Handle(), SW_HIDE);
    // Only hidden here; the next CreatePopup or CancelPopup, or the destructor, deletes it.
    FRetiredList = FListBox;
    FListBox = nullptr;
}

void TZEVEditAutoComplete::FreeRetiredList() {
    std::unique_ptr<TListBox> list(FRetiredList);
    // The field is cleared before the local pointer deletes the list at the end of the scope, so
    // it does not point to a list being destroyed.
    FRetiredList = nullptr;
}

void TZEVEditAutoComplete::FreeRetiredInstance() {
    if (FRetired == nullptr) return;
    FreeObjectInstance(FRetired);
    FRetired = nullptr;
}

void TZEVEditAutoComplete::RestoreTyped(TZEVCustomEdit* Edit, const String& S) {
    Edit->SetText(S);
    Edit->SetInteger(5, static_cast<Integer>(S.size()) + 1);
    Edit->SelectAll();
}

// The edit's own procedure handles the message first; the drop-down then reacts to the result. The
// edit is remembered beforehand, since that call may close the list or move it to another edit.
void TZEVEditAutoComplete::ControlWndProc(TMessage& Message) {
    TZEVCustomEdit* edit = FCurrentEdit;
    if (edit == nullptr) return;
    ++FInProc;
    Message.Result = CallWindowProc(FSavedProc, FHooked, Message.Msg, Message.WParam, Message.LParam);
    --FInProc;
    // An edit on its way out only passes its messages on.
    if (FCurrentControl == nullptr || FCurrentControl->ComponentState().contains(csDestroying)) return;
    // The edit's own handling may have closed the drop-down (a typed exact match).
    if (FCurrentEdit != edit || FListBox == nullptr) return;
    const bool escape = Message.Msg == WM_CHAR && Message.WParam == VK_ESCAPE;
    if (Message.Msg == WM_KILLFOCUS || Message.Msg == WM_CANCELMODE || escape) {
        // The count is raised again because CancelPopup would otherwise free the instance this
        // very call came through.
        ++FInProc;
        RestoreTyped(edit, FTypedText);
        CancelPopup();
        --FInProc;
        return;
    }
    if (Message.Msg == WM_KEYUP && (Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
        // Nothing selected is -1, so the first press of Down selects 0. At either end the
        // selection stays where it is.
        const int index = FListBox->ItemIndex();
        if (Message.WParam == VK_UP && index > 0) FListBox->SetItemIndex(index - 1);
        if (Message.WParam == VK_DOWN && index + 1 < FListBox->Items()->Count()) FListBox->SetItemIndex(index + 1);
        if (FListBox->ItemIndex() >= 0) RestoreTyped(edit, FListBox->Items()->Strings(FListBox->ItemIndex()));
        return;
    }
    if (Message.Msg == WM_CHAR && Message.WParam == VK_RETURN && FListBox->ItemIndex() >= 0) {
        ++FInProc;
        RestoreTyped(edit, FListBox->Items()->Strings(FListBox->ItemIndex()));
        CancelPopup();
        --FInProc;
    }
}

void TZEVEditAutoComplete::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // Unlike ControlWndProc, this closes the list without putting the typed text back.
    case CM_CANCELMODE:
    case WM_CANCELMODE:
    case WM_KILLFOCUS: CancelPopup(); break;
    default: break;
    }
}

void TZEVEditAutoComplete::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FStringList) FStringList = nullptr;
    if (AComponent != nullptr && AComponent == static_cast<TComponent*>(FCurrentControl)) {
        // Its window goes with it: nothing to give back.
        FSavedProc = nullptr;
        FHooked = nullptr;
        FCurrentEdit = nullptr;
        FCurrentControl = nullptr;
        // With the edit's fields cleared, this skips the unhooking and only retires the instance
        // and the list box.
        CancelPopup();
    }
    // A list box removed elsewhere is forgotten, so it is not deleted a second time.
    if (AComponent == FListBox) FListBox = nullptr;
    if (AComponent == FRetiredList) FRetiredList = nullptr;
}

const TPropList& TZEVEditAutoComplete::PublishedProperties() const {
    using T = TZEVEditAutoComplete;
    // The names follow the order of the enum's values, since only their position ties them to it.
    static const TTypeInfo* modes = EnumTypeInfo("TZEVAutoCompleteMode", {"amText", "amPopup"});
    static const TTypeInfo* addOns = EnumTypeInfo("TZEVAutoCompleteAddOn", {"aaControlExit", "aaControlReturn"});
    static const TPropList list = TPublisher<T>(TZEVCustomComponent::PublishedProperties())
                                      .Object("StringList", &T::StringList, &T::SetStringList)
                                      .Integer("StringListIndex", &T::StringListIndex, &T::SetStrListIndex, 0)
                                      .Set("Mode", modes, &T::Mode, &T::SetMode, 0)
                                      .Set("AddUnknownOn", addOns, &T::AddUnknownOn, &T::SetAddUnknownOn, 0)
                                      .Boolean("CaseSensitive", &T::CaseSensitive, &T::SetCaseSensitive, 1)
                                      .Boolean("Enabled", &T::Enabled, &T::SetEnabled, 1)
                                      .List();
    return list;
}
