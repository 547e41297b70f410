#pragma once
// Auto-completion for the library's edits: while the user types, the text is completed
// in place from a list of known strings (the completed tail selected, so typing on
// replaces it), a drop-down of the matching strings can open under the edit, and new
// strings can be learned on Enter or when the edit loses the focus. The strings come from
// one item of a string list container.
#include <functional>

#include "controls/base/Zevbase.h"
#include "platform/ui/Controls.h"
#include "platform/win/WinTypes.h"

class TListBox;
class TStrings;
class TZEVBaseEdit;
class TZEVCustomEdit;
class TZEVStringList;

enum TZEVAutoCompleteMode : int { amText, amPopup };
using TZEVAutoCompleteModes = TSet<TZEVAutoCompleteMode>;
enum TZEVAutoCompleteAddOn : int { aaControlExit, aaControlReturn };
using TZEVAutoCompleteAddOns = TSet<TZEVAutoCompleteAddOn>;
enum TZEVAutoCompleteSource : int { asStringList };
// Asked before AddText is learned: the handler may change it, refuse (Add false) or send
// it elsewhere.
using TZEVAutoCompleteAddEvent = std::function<void(TObject* Sender, TZEVBaseEdit* EditControl, String& AddText,
                                                    bool& Add, TZEVAutoCompleteSource& AddTo)>;

class TZEVEditAutoComplete : public TZEVCustomComponent {
public:
    explicit TZEVEditAutoComplete(TComponent* AOwner);
    ~TZEVEditAutoComplete() override;

    TZEVStringList* StringList() const { return FStringList; }
    void SetStringList(TZEVStringList* Value);
    Integer StringListIndex() const { return FStringListIndex; }
    // Only with a container, and at most its last item.
    void SetStrListIndex(Integer Value);
    TZEVAutoCompleteModes Mode() const { return FMode; }
    void SetMode(TZEVAutoCompleteModes Value) { FMode = Value; }
    TZEVAutoCompleteAddOns AddUnknownOn() const { return FAddUnknownOn; }
    void SetAddUnknownOn(TZEVAutoCompleteAddOns Value) { FAddUnknownOn = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    Integer DropDownRows() const { return FDropDownRows; }
    // The known strings: the item's lines, or null without a container or item.
    TStrings* Strings() const;

    // The edit's whole text after each replacement: completes it in place.
    void AutoCompleteText(TZEVCustomEdit* Edit, const String& S);
    // Result: the first known string that begins with S, else S; the drop-down follows.
    void CompleteText(TZEVCustomEdit* Edit, const String& S, String& Result);
    // Learns S unless it is known (or OnAdd refuses).
    void Add(TZEVBaseEdit* Edit, const String& S);
    // The drop-down of the known strings that begin with S.
    void Popup(TZEVCustomEdit* Edit, const String& S);
    void CreatePopup(TZEVCustomEdit* Edit, TStrings* Strings);
    // Closes the drop-down and gives the edit its window procedure back.
    void CancelPopup();
    // The open drop-down, or null.
    TListBox* PopupList() const { return FListBox; }
    const String& TypedText() const { return FTypedText; }

    // Messages sent to the component: cancel mode and focus loss close the drop-down.
    void Dispatch(TMessage& Message);
    // The edit's window procedure while the drop-down is open.
    virtual void ControlWndProc(TMessage& Message);

    TZEVAutoCompleteAddEvent OnAdd;
    const TPropList& PublishedProperties() const override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    String getS(const String& S) const;
    bool BeginsWith(const String& A, const String& B) const;
    // The typed text back in the edit, all selected.
    void RestoreTyped(TZEVCustomEdit* Edit, const String& S);
    void FreeRetiredInstance();
    void FreeRetiredList();

    TZEVStringList* FStringList = nullptr;
    Integer FStringListIndex = 0;
    TZEVAutoCompleteModes FMode;
    TZEVAutoCompleteAddOns FAddUnknownOn;
    bool FCaseSensitive = true;
    bool FEnabled = true;
    bool FPopupFilter = true;
    Integer FDropDownRows = 8;
    String FTypedText;
    TZEVCustomEdit* FCurrentEdit = nullptr;
    // The same edit as a plain control, and its window: while the edit is being
    // destroyed only these may be looked at.
    TWinControl* FCurrentControl = nullptr;
    HWND FHooked = nullptr;
    TListBox* FListBox = nullptr;
    WNDPROC FInstance = nullptr;
    WNDPROC FSavedProc = nullptr;
    // An instance let go while it ran; freed once it no longer runs.
    WNDPROC FRetired = nullptr;
    // A closed drop-down, hidden: a click on it may be what closed it, so it goes later.
    TListBox* FRetiredList = nullptr;
    int FInProc = 0;
};
