#pragma once
// A bevel panel that shows other forms inside itself as borderless child windows, in two
// independent ways: one executed form, which the display owns and frees when another is
// executed, and a list of forms of which one at a time is the active form, like pages
// without tabs.
#include <functional>
#include <vector>

#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVProcs.h"
#include "platform/ui/Forms.h"

enum TZEVFormDisplayPosition : Byte {
    fdpTopLeft, fdpTopCenter, fdpTopRight, fdpCenterLeft, fdpCenter, fdpCenterRight, fdpBottomLeft, fdpBottomCenter,
    fdpBottomRight, fdpClient
};

// Before the active form changes; Cancel keeps the old one.
using TZEVFormDisplayChangeEvent = std::function<void(TObject* Sender, TCustomForm* NewForm, bool& Cancel)>;
// A message of the hooked active form.
using TZEVFDMessageEvent = std::function<void(TObject* Sender, TMessage& Message)>;
// A form class (ZEVProcs.h) of forms of T.
template <class T>
TZEVFormClass ZEVFormClassOf() {
    return [](TComponent* Owner) -> TCustomForm* {
        auto* form = new T(Owner);
        form->AfterConstruction();
        return form;
    };
}

// The window style a shown form gets: a child that clips its siblings and children.
constexpr DWORD ZEVFormDisplayChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

class TZEVFormDisplay : public TZEVCustomBevelPanel {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVFormDisplay(TComponent* AOwner);
    ~TZEVFormDisplay() override;

    // ---- the executed form ----
    // Shows Form in the display, freeing the form executed before; false when Form is
    // the executed one already. Exception "TZEVFormDisplay: Form not instanced!" for none.
    bool Execute(TForm* Form);
    // Executes a new form of the class, owned by the display; none when it was not executed.
    // A class whose forms are not TForm gives the error of a missing form.
    TForm* ExecuteEnh(const TZEVFormClass& FormClass);
    TForm* Form() const { return FForm; }
    void SetForm(TForm* Value) { Execute(Value); }
    const String& FormName() const { return FFormName; }
    // Executes the screen's form of that name; blanks only unload the executed form.
    void SetFormName(const String& Value);
    // Takes the executed form out of the display without freeing it.
    void Hide();
    // Frees the executed form.
    void UnLoad();

    // ---- the form list ----
    // Appends the form, hidden and borderless; Activate makes it the active form.
    Integer AddFormExt(TCustomForm* Form, bool Activate);
    Integer AddFormClass(const TZEVFormClass& FormClass, bool Activate);
    Integer Count() const { return static_cast<Integer>(FForms.size()); }
    // None for an index outside the list.
    TCustomForm* Forms(Integer Index) const;
    // The form's position in the list, or -1.
    Integer FormIndex(TCustomForm* Form) const;
    Integer ActiveFormIndex() const { return FActiveFormIndex; }
    void SetActiveFormIndex(Integer Index);
    TCustomForm* ActiveForm() const { return Forms(FActiveFormIndex); }
    void SetActiveForm(TCustomForm* Form);
    // Hides the active form (another form: nothing).
    void HideForm(TCustomForm* Form);
    // Moves the form in the list; the form then at the active position becomes active.
    void MoveForm(TCustomForm* Form, Integer NewIndex);
    // Takes the form out of the list (the active form is hidden first); FreeIt frees it.
    void RemoveForm(TCustomForm* Form, bool FreeIt);
    // The next (GoForward) or previous form of the list, without wrapping; none at an end.
    TCustomForm* FindNextForm(TCustomForm* Form, bool GoForward) const;
    void SelectNextForm(bool GoForward);

    // ---- settings ----
    TZEVFormDisplayPosition Position() const { return FPosition; }
    void SetPosition(TZEVFormDisplayPosition Value);
    bool HookWindowProc() const { return FHookWindowProc; }
    void SetHookWindowProc(bool Value) { FHookWindowProc = Value; }
    bool SaveResources() const { return FSaveResources; }
    void SetSaveResources(bool Value) { FSaveResources = Value; }
    bool UseResForms() const { return FUseResForms; }
    void SetUseResForms(bool Value) { FUseResForms = Value; }
    bool AssignColor() const { return FAssignColor; }
    void SetAssignColor(bool Value) { FAssignColor = Value; }

    TNotifyEvent OnChange;
    TZEVFormDisplayChangeEvent OnChanging;
    TZEVFDMessageEvent OnMessage;

    void GetChange(TObject* Sender) override;
    void DoThemeChanged() override;

protected:
    // A shown or listed form freed elsewhere leaves the display.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Resize() override;
    void WndProc(TMessage& Message) override;
    // The hooked active form's messages.
    void NewWndProc(TMessage& Message);

private:
    // The form's window made a borderless child of the display's.
    void MakeChildWindow(TCustomForm* Form);
    void PlaceActiveForm(TCustomForm* Form);
    void FocusForm(TCustomForm* Form);
    bool Designing() const { return ComponentState().contains(csDesigning); }

    TForm* FForm = nullptr;
    String FFormName;
    std::vector<TCustomForm*> FForms;
    Integer FActiveFormIndex = -1;
    TWndMethod FSavedWndProc;
    TZEVFormDisplayPosition FPosition = fdpClient;
    bool FHookWindowProc = false;
    bool FSaveResources = false;
    bool FUseResForms = false;
    bool FAssignColor = false;
};
