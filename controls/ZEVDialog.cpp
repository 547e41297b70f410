/*
 * Takes a form made by a derived dialog, applies the stored settings to it and runs it modally.
 * BaseExecute sets caption, extra button, place, opening effect, caption styler, background
 * picture and visual style, then calls DoCustomize, so a handler sees the finished form and can
 * still override it before ShowModal. FDialogForm points to the form during that call, which lets
 * SetCaptionTitle update a dialog already on screen.
 */
#include "controls/ZEVDialog.h"

#include "controls/ZEVButton.h"
#include "controls/base/ZEVFormFill.h"
#include "controls/base/ZEVFormStyler.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"

TZEVBaseDialog::TZEVBaseDialog(TComponent* AOwner)
    : TZEVContainerComponent(AOwner), FHints(std::make_unique<TStringList>()) {}

TZEVBaseDialog::~TZEVBaseDialog() = default;

HRESULT TZEVBaseDialog::QueryInterface(const TGUID& IID, void** Obj) {
    // The cast matters: a void pointer carries no type, so it must hold the address of the
    // IZEVThemes part, which differs from that of the dialog.
    if (IID == IZEVThemes::IID || IID == IID_IInterface) {
        *Obj = static_cast<IZEVThemes*>(this);
        return S_OK;
    }
    *Obj = nullptr;
    return E_NOINTERFACE;
}

void TZEVBaseDialog::SetHints(TStringList* Value) { FHints->Assign(Value); }

void TZEVBaseDialog::SetCaptionTitle(const String& Value) {
    FCaptionTitle = Value;
    if (FDialogForm == nullptr) return;
    FDialogForm->SetCaption(Value);
    for (int i = 0; i < FDialogForm->ComponentCount(); ++i)
        if (auto* styler = dynamic_cast<TZEVFormStyler*>(FDialogForm->Components(i))) {
            styler->ForceNCPaint();
            break;
        }
}

void TZEVBaseDialog::DoCustomize(TObject* Sender) {
    if (OnCustomize) OnCustomize(Sender);
}

int TZEVBaseDialog::BaseExecute(TCustomForm* Form, TCustomForm* Relative, const String& DefaultCaption,
                                TZEVCustomFormFill* Background, TZEVFormStyler* Styler, TZEVButton* Extra) {
    FDialogForm = Form;
    // Clears the pointer on each way out, an exception from ShowModal included, so DialogForm
    // never outlives the call.
    TScopeExit forgetForm([&] { FDialogForm = nullptr; });
    Form->SetCaption(FCaptionTitle.empty() ? DefaultCaption : FCaptionTitle);
    if (Extra != nullptr) {
        if (!FCustomButton.empty()) {
            Extra->SetCaption(FCustomButton);
            Extra->SetVisible(true);
            if (OnCustomClick) Extra->OnClick = OnCustomClick;
        } else {
            Extra->SetVisible(false);
        }
    }
    TRect target;
    // Design time outranks both Relative and RelatePos.
    if (ComponentState().contains(csDesigning))
        target = ZEVDlgGetTargetRect(brScreenWorkArea);
    else if (Relative != nullptr)
        target = Relative->BoundsRect();
    else
        target = ZEVDlgGetTargetRect(FRelatePos);
    // Set before placing, since another Position value would let the form move itself when shown.
    if (auto* form = dynamic_cast<TForm*>(Form)) form->SetPosition(poDesigned);
    ZEVPositionWindow(Form->Handle(), target, FPosition);
    if (FEffect == deExplode)
        ZEVExplodeForm(Form);
    else if (FEffect == deExplodeExt)
        ZEVExplodeForm2(Form);
    if (Styler != nullptr) {
        Styler->SetColors(FColors);
        Styler->SetOptions(Styler->Options() + TZEVFormStyleOptions{fsCheckSystemGradient});
        Styler->SetEnabled(FCaptionFill);
    }
    if (Background != nullptr && ImageList() != nullptr) {
        Background->SetImageList(ImageList());
        Background->SetIndex(1, ListIndex());
        Background->SetIndex(0, ImageIndex());
        Background->SetEnabled(true);
    }
    ZEVSetCtlXP(Form, CtlXP());
    DoCustomize(Form);
    return Form->ShowModal();
}
