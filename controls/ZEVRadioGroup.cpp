/*
 * Keeps a row of radio buttons in step with the item list, with FValue as the selected index. Each
 * button sends its clicks to the group and shares its key and mouse messages with it, while the
 * group moves the check and the focus back onto its buttons. FValue may be -1 or, for a time, lie
 * beyond the buttons, so it is range-checked before it is used as an index.
 */
#include "controls/ZEVRadioGroup.h"

#include <algorithm>

#include "controls/ZEVGroupButtonParts.h"

#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Hotkeys.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

// ---- the group's button ----

TZEVRadioGroupButton::TZEVRadioGroupButton(TZEVCustomRadioGroup* Group) : TZEVRadioButton(Group), FGroup(Group) {
    OnClick = [this](TObject* Sender) { FGroup->ButtonClick(Sender); };
    GroupButton::Join(this, FGroup);
}

TZEVRadioGroupButton::~TZEVRadioGroupButton() { FGroup->UnRegisterButton(this); }

bool TZEVRadioGroupButton::CanModify() { return FGroup->CanModify(); }

void TZEVRadioGroupButton::DblClick() {
    TZEVRadioButton::DblClick();
    if (FGroup->OnDblClick) FGroup->OnDblClick(FGroup);
}

// The order differs by message. Key presses and releases reach the button first and the group
// second, a character can be refused by the group before the button sees it, and mouse messages go
// to the group first.
void TZEVRadioGroupButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        TZEVRadioButton::WndProc(Message);
        GroupButton::PassOn(FGroup, Message);
        return;
    case WM_CHAR:
        if (GroupButton::Refused(FGroup, Message)) return;
        TZEVRadioButton::WndProc(Message);
        GroupButton::PassOn(FGroup, Message);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
        FGroup->Perform(Message.Msg, Message.WParam, Message.LParam);
        break;
    case WM_LBUTTONUP: {
        FGroup->Perform(Message.Msg, Message.WParam, Message.LParam);
        TZEVRadioButton::WndProc(Message);
        // A button checked by its press becomes the group's choice on the release.
        if (!ComponentState().contains(csDesigning) && GetChecked()) {
            const Integer selected = FGroup->ItemIndex();
            // The range is tested before Buttons is called, because the selected index is -1 while
            // nothing is chosen. If this button is already the choice, no second click is made.
            if (selected < 0 || selected >= FGroup->ButtonCount() || FGroup->Buttons(selected) != this) Click();
        }
        return;
    }
    default:
        break;
    }
    TZEVRadioButton::WndProc(Message);
}

// ---- the group ----

TZEVCustomRadioGroup::TZEVCustomRadioGroup(TComponent* AOwner) : TZEVCustomButtonGroup(AOwner) {
    SetGlyphTransparent(true);
    SetGlyphSize(13);
}

// Each new button joins the group in its own constructor, which is what raises ButtonCount and
// ends the loop. Nothing has to be stored here.
void TZEVCustomRadioGroup::SetButtonCount(Integer Count) {
    while (ButtonCount() < Count) new TZEVRadioGroupButton(this);
    DropButtonsBeyond(Count);
}

void TZEVCustomRadioGroup::UpdateButtons() {
    SetButtonCount(Items()->Count());
    FUpdating = true;
    {
        // The flag is cleared even if a caption or a property setter throws. The buttons are
        // arranged after this scope, with FUpdating already false.
        TScopeExit restoreUpdating([&] { FUpdating = false; });
        for (Integer i = 0; i < ButtonCount(); ++i) {
            TZEVButtonControl* b = Buttons(i);
            b->UpDateNow(true);
            b->SetCaption(Items()->Strings(i));
            ApplyCommon(b, i);
            b->UpDateNow(false);
        }
        if (FValue >= 0 && FValue < ButtonCount()) Buttons(FValue)->SetChecked(true);
    }
    ArrangeButtons();
}

void TZEVCustomRadioGroup::CheckItemCount() {
    // The selection moves to the last remaining item: with FValue 5 and 3 items it becomes 2, and
    // with no items it becomes -1.
    if (FValue >= Items()->Count()) FValue = Items()->Count() - 1;
}

bool TZEVCustomRadioGroup::ComputeValue(Integer Index) {
    FValue = Index;
    return false;
}

void TZEVCustomRadioGroup::SetItemIndex(Integer Index) {
    // While reading, the index is stored unclamped and no button is touched. UpdateButtons checks
    // the matching button later, if the index is in range.
    if (FReading) {
        FValue = Index;
        return;
    }
    // With 3 buttons, 7 becomes 2 and -5 becomes -1. Without buttons both limits are -1.
    Index = std::clamp(Index, -1, ButtonCount() - 1);
    if (Index == FValue) return;
    bool hadFocus = false;
    if (FValue >= 0 && FValue < ButtonCount()) {
        TZEVButtonControl* old = Buttons(FValue);
        // The focus is noted before the check moves, so that it can follow to the new button.
        hadFocus = old->HandleAllocated() && old->Focused();
        old->SetChecked(false);
    }
    // The new index is in place before the new button is checked, so code run by that check's
    // click already reads it.
    FValue = Index;
    if (Index == -1) return;
    TZEVButtonControl* now = Buttons(Index);
    now->SetChecked(true);
    if (hadFocus && now->CanFocus()) now->SetFocus();
}

void TZEVCustomRadioGroup::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS: {
        const bool selected = FValue >= 0 && FValue < ButtonCount();
        if (CanFocus() && selected) {
            Message.Result = 0;
            TZEVButtonControl* button = Buttons(FValue);
            // Shift+Tab out of the selected button passes the group by.
            if (button->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == button->Handle()) PassFocusOn();
            else if (button->CanFocus()) button->SetFocus();
            return;
        }
        // With nothing selected the group does not hold the focus itself but hands it on, provided
        // the parent has a window.
        if (Parent() != nullptr && Parent()->HandleAllocated()) {
            PassFocusOn();
            return;
        }
        break;
    }
    case CM_DIALOGCHAR:
        if (IsHotkey(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            Message.Result = 1;
            // With nothing selected the first button gets the focus, and its DoEnter then checks
            // it if the group can be modified. The hotkey counts as handled even when no button
            // can take the focus.
            if (FValue < 0) {
                if (ButtonCount() > 0 && Buttons(0)->CanFocus()) Buttons(0)->SetFocus();
            } else if (FValue < ButtonCount() && Buttons(FValue)->CanFocus()) {
                Buttons(FValue)->SetFocus();
            }
            return;
        }
        break;
    default:
        break;
    }
    TZEVCustomButtonGroup::WndProc(Message);
}
