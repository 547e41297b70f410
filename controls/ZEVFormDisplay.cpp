/*
 * Hosts forms inside a panel by turning their windows into children of the panel's own window. An
 * executed form goes through Execute, which deletes its predecessor, while listed forms go through
 * SetActiveFormIndex, which hides the old active form before it places and shows the new one. Both
 * paths share MakeChildWindow and FocusForm. FActiveFormIndex and FSavedWndProc belong together:
 * HideForm resets both, so it has to run before the list or the index is changed. Notification
 * drops pointers to forms that are freed elsewhere.
 */
#include "controls/ZEVFormDisplay.h"

#include <algorithm>

#include "controls/base/ZEVResWinControl.h"
#include "controls/base/ZEVStrings.h"
#include "controls/base/Zevutils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Screen.h"
#include "platform/win/Windows.h"

TZEVFormDisplay::TZEVFormDisplay(TComponent* AOwner) : TZEVCustomBevelPanel(AOwner) {
    // Panels on a shown form take their background from the display they are shown in.
    ZEVFormDisplayTest() = [](TWinControl* Control) { return dynamic_cast<TZEVFormDisplay*>(Control) != nullptr; };
    Bevel()->BeginUpdate();
    Bevel()->SetMode(bmWindows);
    Bevel()->EndUpdate(false);
    SetTabStop(false);
}

TZEVFormDisplay::~TZEVFormDisplay() {
    // A form that outlives the display must not go on sending its messages here.
    if (TCustomForm* active = ActiveForm(); active != nullptr && FSavedWndProc) active->WindowProc = FSavedWndProc;
    FSavedWndProc = nullptr;
    // This drops only the pointers; no listed form is deleted here.
    FForms.clear();
}

// ---- the executed form ----

void TZEVFormDisplay::MakeChildWindow(TCustomForm* Form) {
    HWND window = Form->Handle();
    // The visibility the window has stays with it: showing the form is done afterwards.
    const LONG_PTR visible = GetWindowLong(window, GWL_STYLE) & WS_VISIBLE;
    // The style is replaced, not extended: caption and frame bits vanish, and only WS_VISIBLE is
    // carried over from the old value.
    SetWindowLong(window, GWL_STYLE, static_cast<LONG_PTR>(ZEVFormDisplayChildStyle) | visible);
    SetWindowLong(window, GWL_EXSTYLE, 0);
    ::SetParent(window, Handle());
}

void TZEVFormDisplay::FocusForm(TCustomForm* Form) {
    // The GetFocus test keeps a form that already has the focus from asking for it again, which
    // matters because NewWndProc calls this on WM_SETFOCUS.
    if (Form != nullptr && Form->CanFocus() && GetFocus() != Form->Handle()) Form->SetFocus();
}

bool TZEVFormDisplay::Execute(TForm* Form) {
    if (Form == nullptr) throw Exception("TZEVFormDisplay: Form not instanced!");
    if (Form == FForm) return false;
    bool result = false;
    {
        // Runs when the block is left, so the form becomes visible and takes the focus only after
        // it has been placed.
        TScopeExit showForm([&] {
            Form->Show();
            FocusForm(Form);
        });
        UnLoad();
        if (!ComponentState().contains(csDestroying)) {
            if (!FUseResForms) Form->SetParent(this);
            MakeChildWindow(Form);
            const TRect r = BeveledRect();
            Form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            Form->BringToFront();
            FForm = Form;
            FFormName = Form->Name();
            // Asks to be told when the form is freed, so that Notification can clear FForm before
            // UnLoad would delete it a second time.
            Form->FreeNotification(this);
            result = true;
        }
    }
    return result;
}

TForm* TZEVFormDisplay::ExecuteEnh(const TZEVFormClass& FormClass) {
    TCustomForm* made = FormClass(this);
    auto* form = dynamic_cast<TForm*>(made);
    // An object of the wrong kind is deleted first, because Execute then gets a null form and
    // throws.
    if (form == nullptr) delete made;
    return Execute(form) ? FForm : nullptr;
}

void TZEVFormDisplay::SetFormName(const String& Value) {
    if (Value == FFormName) return;
    const TComponentState s = ComponentState();
    if (s.contains(csDesigning) || s.contains(csReading) || s.contains(csLoading)) {
        FFormName = Value;
        return;
    }
    if (ZEVEmpty(Value)) {
        UnLoad();
        return;
    }
    // The first form with the name is taken; when none has it, the executed form and its name stay
    // as they are.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(Screen->Forms(i));
        if (form != nullptr && form->Name() == Value) {
            Execute(form);
            return;
        }
    }
}

void TZEVFormDisplay::Hide() {
    if (FForm == nullptr) return;
    FForm->SetAlign(alNone);
    FForm->SetVisible(false);
    if (FSaveResources) ZEVFreeResources(FForm);
    // With the pointer forgotten, a later Execute or UnLoad no longer deletes this form.
    FForm = nullptr;
    FFormName.clear();
}

void TZEVFormDisplay::UnLoad() {
    if (FForm == nullptr) return;
    // The members are cleared before the deletion, so nothing that runs while the form is being
    // destroyed finds it through FForm.
    TForm* form = FForm;
    FForm = nullptr;
    FFormName.clear();
    delete form;
}

// ---- the form list ----

TCustomForm* TZEVFormDisplay::Forms(Integer Index) const {
    // The range check also covers -1, which is how ActiveForm yields null when no form is active.
    return Index >= 0 && Index < Count() ? FForms[static_cast<std::size_t>(Index)] : nullptr;
}

Integer TZEVFormDisplay::FormIndex(TCustomForm* Form) const {
    const auto it = std::find(FForms.begin(), FForms.end(), Form);
    return Form != nullptr && it != FForms.end() ? static_cast<Integer>(it - FForms.begin()) : -1;
}

Integer TZEVFormDisplay::AddFormExt(TCustomForm* Form, bool Activate) {
    FForms.push_back(Form);
    const Integer index = Count() - 1;
    Form->FreeNotification(this);
    if (!FUseResForms) Form->SetParent(this);
    Form->SetVisible(false);
    Form->SetIsControl(true);
    Form->SetBorderStyle(bsNone);
    Form->SetBorderIcons({});
    Form->SetPosition(poDefault);
    Form->SetTabStop(false);
    // Activation comes last, when the form already has its parent and has lost its border.
    if (Activate)
        SetActiveFormIndex(index);
    else if (FSaveResources)
        ZEVFreeResources(Form);
    return index;
}

Integer TZEVFormDisplay::AddFormClass(const TZEVFormClass& FormClass, bool Activate) {
    return AddFormExt(FormClass(this), Activate);
}

void TZEVFormDisplay::PlaceActiveForm(TCustomForm* Form) {
    if (FPosition == fdpClient) {
        Form->SetAlign(alClient);
        return;
    }
    Form->SetAlign(alNone);
    // The position is passed on by its number, so the values before fdpClient must keep the same
    // order as those of TZEVAlignment. The form keeps its own client size and is only moved within
    // the bevel.
    const TRect r = ZEVAlignRect(static_cast<TZEVAlignment>(FPosition), Form->ClientRect(), BeveledRect());
    Form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TZEVFormDisplay::SetActiveFormIndex(Integer Index) {
    // Only a form of the list, or none, can be active.
    if (Index == FActiveFormIndex || Index < -1 || Index >= Count()) return;
    bool cancel = false;
    if (OnChanging) OnChanging(this, Forms(Index), cancel);
    if (cancel) return;
    // HideForm sets FActiveFormIndex to -1, so it has to run before the new index is stored.
    if (TCustomForm* active = ActiveForm()) HideForm(active);
    FActiveFormIndex = Index;
    // Choosing none ends here: OnChanging has been asked, but OnChange is not called.
    if (Index == -1) return;
    TCustomForm* form = Forms(Index);
    // Declared first but run last: by then the form is placed, coloured, hooked and raised, so the
    // messages caused by Show already pass through the hook.
    TScopeExit reveal([&] {
        form->Show();
        FocusForm(form);
        if (form->OnActivate) form->OnActivate(form);
        if (OnChange) OnChange(this);
    });
    MakeChildWindow(form);
    PlaceActiveForm(form);
    if (FAssignColor) form->SetColor(Color());
    if (FHookWindowProc) {
        // There is one slot for a saved procedure, so one form at a time can be hooked; HideForm
        // gives the procedure back. A change of FHookWindowProc takes effect at the next
        // activation.
        FSavedWndProc = form->WindowProc;
        form->WindowProc = [this](TMessage& Message) { NewWndProc(Message); };
    }
    form->BringToFront();
}

void TZEVFormDisplay::SetActiveForm(TCustomForm* Form) {
    const Integer index = FormIndex(Form);
    // A null or unlisted form gives -1 and is ignored here rather than clearing the active form.
    if (index >= 0) SetActiveFormIndex(index);
}

void TZEVFormDisplay::HideForm(TCustomForm* Form) {
    if (Form == nullptr || Form != ActiveForm()) return;
    // The handlers run while the index is still set, so they can still read the form from
    // ActiveForm.
    if (Form->OnDeactivate) Form->OnDeactivate(Form);
    if (Form->OnHide) Form->OnHide(Form);
    if (FSavedWndProc) {
        Form->WindowProc = FSavedWndProc;
        FSavedWndProc = nullptr;
    }
    Form->SetAlign(alNone);
    Form->SetVisible(false);
    if (FSaveResources) ZEVFreeResources(Form);
    FActiveFormIndex = -1;
}

void TZEVFormDisplay::MoveForm(TCustomForm* Form, Integer NewIndex) {
    const Integer index = FormIndex(Form);
    if (index < 0 || NewIndex < 0 || NewIndex >= Count()) return;
    const Integer active = FActiveFormIndex;
    // Hiding must come before the list changes, since the index would then point to another form.
    // It also resets the index, without which SetActiveFormIndex below would return early for an
    // equal value. With A, B, C and A active at 0, moving A to 2 gives B, C, A and activates B.
    if (TCustomForm* current = ActiveForm()) HideForm(current);
    FForms.erase(FForms.begin() + index);
    FForms.insert(FForms.begin() + NewIndex, Form);
    if (active >= 0) SetActiveFormIndex(active);
}

void TZEVFormDisplay::RemoveForm(TCustomForm* Form, bool FreeIt) {
    const Integer index = FormIndex(Form);
    if (index < 0) return;
    // The active form is hidden even when a different form is removed, so no form is active
    // afterwards.
    if (TCustomForm* active = ActiveForm()) HideForm(active);
    FForms.erase(FForms.begin() + index);
    if (FForms.empty())
        FActiveFormIndex = -1;
    else if (FActiveFormIndex > Count() - 1)
        --FActiveFormIndex;
    // The form has already left the list, so the notification from its deletion finds no entry to
    // remove.
    if (FreeIt) delete Form;
}

TCustomForm* TZEVFormDisplay::FindNextForm(TCustomForm* Form, bool GoForward) const {
    const Integer index = FormIndex(Form);
    if (index < 0) return nullptr;
    return Forms(GoForward ? index + 1 : index - 1);
}

// At either end, or with no active form, the search gives null and SetActiveForm leaves things
// unchanged.
void TZEVFormDisplay::SelectNextForm(bool GoForward) { SetActiveForm(FindNextForm(ActiveForm(), GoForward)); }

void TZEVFormDisplay::SetPosition(TZEVFormDisplayPosition Value) {
    if (Value == FPosition) return;
    FPosition = Value;
    if (!Designing() && ActiveForm() != nullptr) {
        PlaceActiveForm(ActiveForm());
        Realign();
    }
}

void TZEVFormDisplay::NewWndProc(TMessage& Message) {
    // The handler sees the message before the form does and can alter it, since it is passed by
    // reference.
    if (OnMessage) OnMessage(this, Message);
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_LBUTTONDOWN) FocusForm(ActiveForm());
    if (FSavedWndProc) {
        const TWndMethod saved = FSavedWndProc;  // the message may hide the form meanwhile
        saved(Message);
    }
}

void TZEVFormDisplay::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomBevelPanel::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent == nullptr) return;
    if (AComponent == FForm) {
        FForm = nullptr;
        FFormName.clear();
    }
    const auto it = std::find(FForms.begin(), FForms.end(), AComponent);
    if (it == FForms.end()) return;
    const Integer index = static_cast<Integer>(it - FForms.begin());
    // The form is going: its procedure is not given back, and nothing else is shown.
    if (index == FActiveFormIndex) {
        FSavedWndProc = nullptr;
        FActiveFormIndex = -1;
    } else if (index < FActiveFormIndex) {
        // Keeps the same form active after the shift: with index 2 active, losing the form at 0
        // makes it 1.
        --FActiveFormIndex;
    }
    FForms.erase(it);
}

// ---- layout ----

void TZEVFormDisplay::AlignControls(TControl* AControl, TRect& Rect) {
    TZEVCustomBevelPanel::AlignControls(AControl, Rect);
    TCustomForm* active = ActiveForm();
    if (Designing() || active == nullptr || FPosition == fdpClient) return;
    // Placing the form changes its bounds, which would otherwise start another alignment from
    // within this one.
    DisableAlign();
    TScopeExit enableAlign([&] { EnableAlign(); });
    PlaceActiveForm(active);
    active->NotifyControls(CM_ZEVBACKCHANGED);
}

void TZEVFormDisplay::Resize() {
    TZEVCustomBevelPanel::Resize();
    if (Designing()) return;
    // An active listed form takes precedence; the executed form is fitted to the bevel only when
    // no listed form is active.
    if (ActiveForm() != nullptr) {
        Realign();
    } else if (FForm != nullptr) {
        const TRect r = BeveledRect();
        FForm->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
}

void TZEVFormDisplay::GetChange(TObject* Sender) {
    TZEVCustomBevelPanel::GetChange(Sender);
    if (Designing() || ComponentState().contains(csLoading)) return;
    if (ActiveForm() != nullptr) {
        Realign();
    } else if (FForm != nullptr) {
        const TRect r = BeveledRect();
        FForm->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
}

void TZEVFormDisplay::DoThemeChanged() {
    TZEVCustomBevelPanel::DoThemeChanged();
    const TComponentState s = ComponentState();
    TCustomForm* active = ActiveForm();
    if (!Showing() || s.contains(csLoading) || s.contains(csReading) || active == nullptr) return;
    // Graphic controls have no window to receive the theme message, so it is passed to those
    // placed directly on the form.
    for (int i = 0; i < active->ControlCount(); ++i)
        if (auto* graphic = dynamic_cast<TGraphicControl*>(active->Controls(i))) graphic->Perform(WM_THEMECHANGED, 0, 0);
}

void TZEVFormDisplay::WndProc(TMessage& Message) {
    TZEVCustomBevelPanel::WndProc(Message);
    // Focus is handed on only when the display is a tab stop, which the constructor turns off, and
    // the active form has a control to take it.
    if (Message.Msg == WM_SETFOCUS && TabStop()) {
        TCustomForm* active = ActiveForm();
        if (active != nullptr && active->ActiveControl() != nullptr) FocusForm(active);
    }
}
