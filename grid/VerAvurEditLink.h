#pragma once
// An editor of the application's own for edCustom cells. The application derives from
// TEditLink, makes and destroys its control in CreateEditor and DestroyEditor, hands it
// out through GetEditControl and moves the value in and out with SetEditorValue and
// GetEditorValue; EditKeyDown and EditExit are meant as the control's key-down and exit
// events. The grid opens the link over the cell (or in a borderless popup form at the
// cell) and writes its value back when the edit ends.
#include "platform/ui/Forms.h"

class TRedIzevozUvuv;

enum TEditStyle : int { esInplace, esPopup };

class TEditLink : public TComponent {
public:
    explicit TEditLink(TComponent* AOwner);
    ~TEditLink() override;

    virtual void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    virtual TWinControl* GetEditControl() { return nullptr; }
    virtual void CreateEditor(TWinControl* AParent) { (void)AParent; }
    virtual void DestroyEditor() {}
    virtual void SetFocus(bool Value);
    virtual void SetRect(TRect R);
    virtual void SetVisible(bool Value);
    virtual void SetProperties() {}
    virtual void SetCellProps(TColor AColor, TFont* AFont) {
        (void)AColor;
        (void)AFont;
    }
    virtual String GetEditorValue() { return String(); }
    virtual void SetEditorValue(const String& Value) { (void)Value; }

    void EditExit(TObject* Sender);
    void FormExit(TObject* Sender);
    void HideEditor();
    void RestoreWinProc();
    String GetCellValue();
    void SetCellValue(const String& Value);
    // The popup form for esPopup, else the grid.
    TWinControl* GetParent();

    TRedIzevozUvuv* Grid() const { return FGrid; }
    int EditCol() const { return FEditCol; }  // real column
    int EditRow() const { return FEditRow; }
    TForm* PopupForm() const { return FPopupForm; }

    TEditStyle EditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditStyle Value) { FEditStyle = Value; }
    int PopupWidth() const { return FPopupWidth; }
    void SetPopupWidth(int Value) { FPopupWidth = Value; }
    int PopupHeight() const { return FPopupHeight; }
    void SetPopupHeight(int Value) { FPopupHeight = Value; }
    bool AutoPopupWidth() const { return FAutoPopupWidth; }
    void SetAutoPopupWidth(bool Value) { FAutoPopupWidth = Value; }
    bool WantKeyLeftRight() const { return FWantKeyLeftRight; }
    void SetWantKeyLeftRight(bool Value) { FWantKeyLeftRight = Value; }
    bool WantKeyUpDown() const { return FWantKeyUpDown; }
    void SetWantKeyUpDown(bool Value) { FWantKeyUpDown = Value; }
    bool WantKeyHomeEnd() const { return FWantKeyHomeEnd; }
    void SetWantKeyHomeEnd(bool Value) { FWantKeyHomeEnd = Value; }
    bool WantKeyPriorNext() const { return FWantKeyPriorNext; }
    void SetWantKeyPriorNext(bool Value) { FWantKeyPriorNext = Value; }
    bool WantKeyReturn() const { return FWantKeyReturn; }
    void SetWantKeyReturn(bool Value) { FWantKeyReturn = Value; }
    bool WantKeyEscape() const { return FWantKeyEscape; }
    void SetWantKeyEscape(bool Value) { FWantKeyEscape = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

private:
    friend class TRedIzevozUvuv;
    // Takes the grid's focus with the forced-exit flag set, so the popup form's
    // deactivation only stores the value.
    void FocusGridForced();
    // Ends the open edit once its value is written: a popup's editor is destroyed and
    // the popup hidden. Whatever ends the edit later (the control's exit, the popup's
    // deactivation as it hides, the grid) finds it ended.
    void FinishEdit();
    TRedIzevozUvuv* FGrid = nullptr;
    int FEditCol = -1, FEditRow = -1;
    TForm* FPopupForm = nullptr;
    bool FForcedExit = false;
    bool FOpen = false;  // from the grid's showing the link to the end of the edit
    TWinControl* FSubclassed = nullptr;
    TWndMethod FSavedProc;
    TEditStyle FEditStyle = esInplace;
    int FPopupWidth = 0, FPopupHeight = 0;
    bool FAutoPopupWidth = false;
    bool FWantKeyLeftRight = false, FWantKeyUpDown = false, FWantKeyHomeEnd = false;
    bool FWantKeyPriorNext = false, FWantKeyReturn = false, FWantKeyEscape = false;
    int FTag = 0;
};
