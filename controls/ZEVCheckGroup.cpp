/*
 * Keeps a set of check boxes in step with an integer that holds one bit per item. Going down,
 * SetValue stores the mask and UpdateValue checks the buttons from it; going up, a button's
 * OnChange calls the group's ButtonClick, and CheckedMask rebuilds the mask from the buttons.
 * FUpdating is set while the group itself changes its buttons, which tells those changes from the
 * user's. FIgnore cuts the link: the value stays 0 and the checks are left alone.
 */
#include "controls/ZEVCheckGroup.h"

#include "controls/ZEVGroupButtonParts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

// ---- the group's button ----

TZEVCheckGroupButton::TZEVCheckGroupButton(TZEVCustomCheckGroup* Group) : TZEVCheckBox(Group), FGroup(Group) {
    // The group learns of a button's changes through this handler, so giving the button another
    // OnChange would cut it off.
    OnChange = [this](TObject* Sender) { FGroup->ButtonClick(Sender); };
    GroupButton::Join(this, FGroup);
}

// The destructor calls into the group, so the group must outlive its buttons.
TZEVCheckGroupButton::~TZEVCheckGroupButton() { FGroup->UnRegisterButton(this); }

bool TZEVCheckGroupButton::CanModify() { return FGroup->CanModify(); }

void TZEVCheckGroupButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        TZEVCheckBox::WndProc(Message);
        GroupButton::PassOn(FGroup, Message);
        return;
    case WM_CHAR:
        // A refused character stops here and reaches neither the button nor the code that passes
        // it on.
        if (GroupButton::Refused(FGroup, Message)) return;
        TZEVCheckBox::WndProc(Message);
        GroupButton::PassOn(FGroup, Message);
        return;
    default:
        break;
    }
    TZEVCheckBox::WndProc(Message);
}

// ---- the group ----

TZEVCustomCheckGroup::TZEVCustomCheckGroup(TComponent* AOwner) : TZEVCustomButtonGroup(AOwner) {
    SetGlyphSize(13);
    SetGlyphTransparent(false);
}

void TZEVCustomCheckGroup::SetGlyphNumber(Byte Value) {
    if (Value == 0) Value = 1;
    if (FGlyphNumber == Value) return;
    FGlyphNumber = Value;
    Refresh();
}

// The loop ends because each new button joins the group in its constructor, which raises
// ButtonCount; the pointer need not be kept here.
void TZEVCustomCheckGroup::SetButtonCount(Integer Count) {
    while (ButtonCount() < Count) new TZEVCheckGroupButton(this);
    DropButtonsBeyond(Count);
}

void TZEVCustomCheckGroup::UpdateButtons() {
    SetButtonCount(Items()->Count());
    FUpdating = true;
    {
        // Clears the flag even when one of the calls below throws.
        TScopeExit restoreUpdating([&] { FUpdating = false; });
        for (Integer i = 0; i < ButtonCount(); ++i) {
            auto* b = static_cast<TZEVCheckGroupButton*>(Buttons(i));
            b->UpDateNow(true);
            b->SetCaption(Items()->Strings(i));
            ApplyCommon(b, i);
            b->SetGlyphNumber(FGlyphNumber);
            b->SetTabStop(TabStop());
            b->UpDateNow(false);
        }
    }
    // Must stay outside the block above, since UpdateValue sets and clears FUpdating itself.
    UpdateValue();
    ArrangeButtons();
}

void TZEVCustomCheckGroup::UpdateValue() {
    FUpdating = true;
    const Integer v = GetFieldValue();
    if (!FIgnore) {
        for (Integer i = 0; i < ButtonCount(); ++i) {
            TZEVButtonControl* b = Buttons(i);
            b->UpDateNow(true);
            // A value of 5 (binary 101) checks buttons 0 and 2; a negative value unchecks them
            // all.
            b->SetChecked(v >= 0 && (v & (1 << i)) != 0);
            b->UpDateNow(false);
        }
    }
    FUpdating = false;
}

void TZEVCustomCheckGroup::SetValue(Integer Mask) {
    FValue = FIgnore ? 0 : Mask;
    // During reading the mask is only stored; the buttons are checked when UpdateValue runs later.
    if (!FReading) UpdateValue();
}

void TZEVCustomCheckGroup::SetIgnore(bool Value) {
    FIgnore = Value;
    // FIgnore is already set here, so the value drops to 0 while the buttons keep their checks.
    if (Value) SetValue(0);
}

bool TZEVCustomCheckGroup::GetItemCheck(Integer Index) {
    if (Index < 0 || Index >= ButtonCount()) return false;
    return Buttons(Index)->GetChecked();
}

void TZEVCustomCheckGroup::SetItemCheck(Integer Index, bool Checked) {
    if (Index < 0 || Index >= ButtonCount() || Buttons(Index)->GetChecked() == Checked) return;
    FUpdating = true;
    Buttons(Index)->SetChecked(Checked);
    FUpdating = false;
    // The mask is recomputed here rather than left to the button's notification, which ran with
    // FUpdating set.
    FValue = FIgnore ? 0 : CheckedMask();
}

Integer TZEVCustomCheckGroup::CheckedMask() {
    Integer mask = 0;
    for (Integer i = 0; i < ButtonCount(); ++i)
        if (Buttons(i)->GetChecked()) mask |= 1 << i;
    return mask;
}

void TZEVCustomCheckGroup::CheckItemCount() {
    // With 31 items the highest bit is 30, so the mask never touches the sign bit, and UpdateValue
    // reads a negative value as nothing checked.
    if (!FIgnore && Items()->Count() >= 32) throw Exception(Format("List count out of bounds (%d)", Items()->Count()));
}

bool TZEVCustomCheckGroup::ComputeValue(Integer) {
    FValue = 0;
    if (FIgnore) return true;
    // The whole mask is rebuilt, so the index is not needed: buttons 0 and 3 checked give 1 + 8 =
    // 9.
    FValue = CheckedMask();
    return false;
}

void TZEVCustomCheckGroup::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS) {
        // GetKeyState is negative while the key is down. Without Shift the focus enters at the
        // first button; with Shift, as when tabbing backwards, it is passed on, or it would return
        // to the button it came from.
        if (ButtonCount() > 0 && GetKeyState(VK_SHIFT) >= 0) {
            TZEVCustomButtonGroup::WndProc(Message);
            if (Buttons(0)->CanFocus()) Buttons(0)->SetFocus();
            return;
        }
        Message.Result = 0;
        PassFocusOn();
        return;
    }
    TZEVCustomButtonGroup::WndProc(Message);
}
