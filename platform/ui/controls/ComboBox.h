#pragma once
// Combo boxes: a selection field (an edit for the drop-down and simple styles, a
// static field for the drop-down list styles) with a list of items below it, always
// shown (simple) or dropped down as a popup window. The combo window's own behaviour
// lives in DefaultHandler and reaches the control as CBN_ notifications through
// CN_COMMAND: a selection change fires OnClick and then OnSelect (OnChange when there is
// no OnSelect), typing in the edit fires OnChange.
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/SystemControls.h"  // the CBS_ styles

enum TComboBoxStyle : int { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboEditPart;
class TComboDropList;

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() { return &FItems; }
    void SetItems(TStrings* Value) { FItems.Assign(Value); }
    int ItemIndex();
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    // The edit's text (drop-down and simple styles) or the selected item's.
    String Text();
    void SetText(const String& Value);
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value);
    // Closes the drop-down as Enter (Commit: the highlighted item becomes the selection)
    // or Escape would.
    void CloseUp(bool Commit) { HideList(Commit); }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = std::max(Value, 1); }
    int DroppedWidth() const { return FDroppedWidth; }
    void SetDroppedWidth(int Value) { FDroppedWidth = Value; }
    int ItemHeight();
    void SetItemHeight(int Value);
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool Value) { FItems.SetSorted(Value); }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    String SelText();
    void SelectAll();
    void Clear();
    TCanvas* Canvas() { return FCanvas; }
    // The window of the edit over the selection field (drop-down and simple styles; null
    // for the list styles): it answers the edit messages (EM_CHARFROMPOS and the rest).
    HWND EditHandle();
    bool Focused() override;
    void SetFocus() override;
    // The drop-down styles keep the height of their selection field.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    String GetTextBuf() override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void CNDrawItem(DRAWITEMSTRUCT& Item);
    // For a descendant whose window is the system's combo box, which brings its own edit
    // and item list: the control drops its own parts and makes none from here on.
    void LeavePartsToWindow();
    bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
    bool OwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

private:
    friend class TComboEditPart;
    friend class TComboDropList;
    void Notify(int Code);
    int FieldHeight();
    TRect ButtonRect();
    TRect FieldRect();
    void LayoutParts();
    void ShowList();
    // Closes the drop-down; Commit makes the highlighted item the selection.
    void HideList(bool Commit);
    // The selection made by the user: one CBN_SELCHANGE when it changed.
    void UserSelect(int Index);
    void SetEditTextQuietly(const String& Text);
    // Keys of the combo (also those typed into its edit); true when the combo took it.
    bool ComboKeyDown(Word Key, TShiftState Shift);
    bool ComboChar(char Ch);
    void ItemsChanged(TItemsChange Change, int Index);

    TControlItems FItems;
    TControlCanvas* FCanvas;
    TComboEditPart* FEdit = nullptr;
    TComboDropList* FList = nullptr;
    TComboBoxStyle FStyle = csDropDown;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    int FDroppedWidth = 0;
    int FItemHeight = 16;
    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FDroppedDown = false;
    bool FSettingEdit = false;   // the combo itself changes its edit's text
    bool FPartsByWindow = false; // the window brings its own edit and list
    String FStaticText;          // the text of a drop-down list without a window
    TTypedPrefix FTyped;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};
