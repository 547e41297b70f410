// The library's list box from the keyboard and the mouse: the in-place editor that
// inserts, edits and deletes items, and the hint that shows an item text too long for
// the list.
#include "controls/ZEVExtListBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hints.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

namespace {
// The editor of a line added for editing carries the line's index plus this in its tag,
// so that Escape can take the line away again.
constexpr int AppendedLineTag = 255;
}  // namespace

void TZEVCustomListBox::DisplayEditor(int Index) {
    if (Index < 0 || Index >= Count()) return;
    SetItemIndex(Index);
    EnterEditMode(false, -1);
}

void TZEVCustomListBox::EnterEditMode(bool Append, int Index) {
    CancelHint();
    if (!CanEdit()) return;
    CancelEditMode();
    auto* editor = new TZEVCustomListBoxEdit(this);
    editor->SetParent(this);
    if (FEditOptions.contains(lboNo3DFrame)) editor->SetCtl3D(false);
    bool cancel = false;
    if (OnEditShow) OnEditShow(this, ItemIndex(), cancel);
    if (cancel) {
        delete editor;
        return;
    }
    // The editor counts as open only once its line is there: a line that brings the
    // scroll bar resizes the list, and a resize closes an open editor.
    if (!Append) {
        FEditIndex = ItemIndex();
    } else if (Index < 0 || Index >= Count() || Sorted()) {
        FEditIndex = Items()->Add("");
    } else {
        Items()->Insert(Index, "");
        FEditIndex = Index;
    }
    if (MultiSelect())
        ClearSelection();
    else
        SetItemIndex(-1);
    FEditor = editor;

    editor->OnExit = [this](TObject*) { CancelEditMode(); };
    editor->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { EditorKeyDown(Sender, Key, Shift); };
    editor->SetWantTabs(true);
    if (Append) editor->SetTag(FEditIndex + AppendedLineTag);
    if (FEditIndex >= 0) {
        editor->SetText(GetStringValue(FEditIndex));
        if (!ItemVisible(FEditIndex)) SetTopIndex(FEditIndex);
    }
    if (FEditOptions.contains(lboSelectText)) editor->SelectAll();
    const TRect r = GetEditRect(FEditIndex);
    int height = r.Height() + 1;
    if (OnEditMeasure) OnEditMeasure(this, FEditIndex, height);
    editor->SetBounds(r.Left, r.Top - 1, r.Right, height);
    if (editor->CanFocus()) editor->SetFocus();
}

void TZEVCustomListBox::CancelEditMode() {
    if (FEditor == nullptr) return;
    TZEVCustomListBoxEdit* editor = FEditor;
    FEditor = nullptr;
    editor->OnExit = nullptr;
    editor->OnKeyDown = nullptr;
    if (OnEditHide) OnEditHide(this);
    if (FEditIndex >= 0 && FEditIndex < Count()) {
        if (MultiSelect())
            SetSelected(FEditIndex, true);
        else
            SetItemIndex(FEditIndex);
    }
    FEditIndex = -1;
    if (CanFocus()) SetFocus();
    // The editor may be inside one of its own handlers: it goes once that is over.
    editor->SetVisible(false);
    FClosedEditors.push_back(editor);
    if (HandleAllocated()) PostMessage(Handle(), ListEditorClosedMessage, 0, 0);
}

void TZEVCustomListBox::FreeClosedEditors() {
    std::vector<TZEVCustomListBoxEdit*> closed;
    closed.swap(FClosedEditors);
    for (TZEVCustomListBoxEdit* editor : closed) delete editor;
}

void TZEVCustomListBox::EditorKeyDown(TObject* Sender, Word& Key, TShiftState) {
    auto* editor = static_cast<TZEVCustomListBoxEdit*>(Sender);
    switch (Key) {
    case VK_TAB:
        Key = 0;
        return;
    case VK_RETURN: {
        const String text = editor->Text();
        int index = FEditIndex;
        // The editor closes below, after the change is told: a resize the new text brings
        // (a scroll bar) must not close it first.
        FCommitting = true;
        if (Sorted()) {
            // The text takes its place in the order.
            if (index >= 0 && index < Count()) Items()->Delete(index);
            index = Items()->Add(text);
            FEditIndex = index;
            if (!ItemVisible(index)) SetTopIndex(index);
        } else if (index >= 0 && index < Count()) {
            Items()->SetStrings(index, text);
        } else {
            Items()->Add(text);
        }
        FCommitting = false;
        if (OnEditChange) OnEditChange(this, index);
        CancelEditMode();
        Key = 0;
        return;
    }
    case VK_ESCAPE: {
        const int appended = editor->Tag() - AppendedLineTag;
        if (editor->Tag() >= AppendedLineTag && appended < Count()) Items()->Delete(appended);
        CancelEditMode();
        Key = 0;
        return;
    }
    default:
        return;
    }
}

void TZEVCustomListBox::KeyDown(Word& Key, TShiftState Shift) {
    CancelHint();
    if (Key == VK_INSERT && FEditOptions.contains(lboAllowInsert)) {
        EnterEditMode(true, Shift.contains(ssCtrl) ? ItemIndex() + 1 : ItemIndex());
        Key = 0;
        return;
    }
    if (Key == VK_DELETE && FEditOptions.contains(lboAllowDelete)) {
        DeleteSelected();
        Key = 0;
        return;
    }
    if (Key == VK_F2 && FEditOptions.contains(lboAllowEdit)) {
        EnterEditMode(false, -1);
        Key = 0;
        return;
    }
    TCustomListBox::KeyDown(Key, Shift);
}

void TZEVCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomListBox::MouseDown(Button, Shift, X, Y);
    CancelHint();
}

// ---- the hint for a long text ----

void TZEVCustomListBox::CancelHint() {
    if (FHintWindow != nullptr) FHintWindow->ReleaseHandle();
    FHintItem = -1;
    FHintText.clear();
}

void TZEVCustomListBox::ShowLargeTextHint() {
    if (FLargeTextOptions != lbltShowHint || ComponentState().contains(csDesigning) || FEditor != nullptr) return;
    TPoint cursor;
    GetCursorPos(&cursor);
    const TPoint p = ScreenToClient(cursor);
    if (!PtInRect(ClientRect(), p)) {
        CancelHint();
        return;
    }
    const int index = ItemAtPos(p, true);
    if (index < 0 || (MultiSelect() ? Selected(index) : index == ItemIndex())) {
        CancelHint();
        return;
    }
    const TRect r = ItemRect(index);
    if (GetHorzExtent(index) < r.Width()) {
        CancelHint();
        return;
    }
    const String text = GetStringValue(index);
    if (FHintWindow != nullptr && FHintWindow->HandleAllocated() && FHintItem == index) {
        if (text != FHintText) CancelHint();
        return;
    }
    if (FHintWindow == nullptr) {
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(static_cast<TColor>(Application->HintColor()));
    }
    const int limit = Parent() != nullptr ? Parent()->Width() : Width();
    TRect bounds = FHintWindow->CalcHintRect(limit, text, nullptr);
    const TPoint at = ClientToScreen(r.TopLeft());
    OffsetRect(&bounds, at.X, at.Y);
    FHintWindow->ActivateHint(bounds, text);
    FHintItem = index;
    FHintText = text;
}
