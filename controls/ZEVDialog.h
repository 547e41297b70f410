#pragma once
// The base of the library's dialog components: a non-visual component whose Execute
// shows a modal form. It holds what every such dialog shares (caption, an extra button,
// placement against the screen, its work area, the main form, the active window or a
// given form, an opening effect, a coloured caption, a background picture, visual
// styles, hints) and applies it to the form it is given in BaseExecute.
#include <functional>
#include <memory>

#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVProcs.h"
#include "controls/base/intfZEVBase.h"

class TCustomForm;
class TStringList;
class TZEVButton;
class TZEVCustomFormFill;
class TZEVFormStyler;

enum TZEVDlgEffect : Byte { deNone, deExplode, deExplodeExt };

class TZEVBaseDialog : public TZEVContainerComponent, public IZEVThemes {
public:
    explicit TZEVBaseDialog(TComponent* AOwner);
    ~TZEVBaseDialog() override;
    const TPropList& PublishedProperties() const override;

    // The interfaces are offered without counting: the owner frees the dialog.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }
    bool GetCtlXP() override { return TZEVCustomComponent::CtlXP(); }
    void SetCtlXP(bool Value) override { TZEVCustomComponent::SetCtlXP(Value); }
    bool ControlSupportsXP() override { return true; }

    // The form's caption; empty: the dialog's own. Changed while the form is shown, the
    // form follows at once.
    const String& CaptionTitle() const { return FCaptionTitle; }
    void SetCaptionTitle(const String& Value);
    // The extra button's caption; empty: no extra button.
    const String& CustomButton() const { return FCustomButton; }
    void SetCustomButton(const String& Value) { FCustomButton = Value; }
    TZEVDlgEffect Effect() const { return FEffect; }
    void SetEffect(TZEVDlgEffect Value) { FEffect = Value; }
    // Hints of the OK button, the extra button and the picture, in this order.
    TStringList* Hints() const { return FHints.get(); }
    void SetHints(TStringList* Value);
    bool ShowHints() const { return FShowHints; }
    void SetShowHints(bool Value) { FShowHints = Value; }
    bool CaptionFill() const { return FCaptionFill; }
    void SetCaptionFill(bool Value) { FCaptionFill = Value; }
    Byte Colors() const { return FColors; }
    void SetColors(Byte Value) { FColors = Value; }
    TZEVDlgPosition Position() const { return FPosition; }
    void SetPosition(TZEVDlgPosition Value) { FPosition = Value; }
    TZEVDlgPosRel RelatePos() const { return FRelatePos; }
    void SetRelatePos(TZEVDlgPosRel Value) { FRelatePos = Value; }
    // The form while it is shown; null otherwise.
    TCustomForm* DialogForm() const { return FDialogForm; }

    virtual void DoCustomize(TObject* Sender);
    // Shows the dialog; true when it was shown and accepted. The base shows nothing.
    virtual bool Execute() { return false; }

    TNotifyEvent OnCustomize;
    TNotifyEvent OnCustomClick;

protected:
    // Applies the settings to Form, placed against Relative (none: RelatePos), and shows
    // it modally; answers its modal result.
    int BaseExecute(TCustomForm* Form, TCustomForm* Relative, const String& DefaultCaption,
                    TZEVCustomFormFill* Background, TZEVFormStyler* Styler, TZEVButton* Extra);

private:
    String FCaptionTitle;
    String FCustomButton;
    TZEVDlgEffect FEffect = deNone;
    std::unique_ptr<TStringList> FHints;
    bool FShowHints = true;
    bool FCaptionFill = false;
    Byte FColors = 32;
    TZEVDlgPosition FPosition = bpCenter;
    TZEVDlgPosRel FRelatePos = brScreen;
    TCustomForm* FDialogForm = nullptr;
};
