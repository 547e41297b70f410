#pragma once
// A narrow combo box that owns a real Unicode window: the window is a Unicode twin of the
// control's class that behaves as the system's "COMBOBOX", so its items and its text are
// UTF-16; the item list is seen through Items as wide strings. The flat variant draws
// itself as the flat combo of the editors library.
#include <vector>

#include "grid/editors/RuzUniStrings.h"
#include "grid/editors/FlatComboState.h"
#include "grid/editors/RuzUniWindows.h"
#include "platform/ui/controls/ComboBox.h"

class TCustomUNIComboBox;

// The items of a Unicode combo box as wide strings: the window's own while it is a
// Unicode window, the narrow item list otherwise.
class TComboBoxStrings : public TWideStrings {
public:
    explicit TComboBoxStrings(TCustomUNIComboBox* Combo) : FCombo(Combo) {}
    WideString Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    int Add(const WideString& S) override;
    void Clear() override;
    void Delete(int Index) override;
    int IndexOf(const WideString& S) const override;
    void Insert(int Index, const WideString& S) override;

private:
    bool Unicode() const;
    TCustomUNIComboBox* FCombo;
};

class TCustomUNIComboBox : public TCustomComboBox {
public:
    explicit TCustomUNIComboBox(TComponent* AOwner);
    ~TCustomUNIComboBox() override;

    TWideStrings* Items() { return FItems; }
    void SetItems(TWideStrings* Value) { FItems->Assign(Value); }
    // The narrow item list the wide one falls back on without a Unicode window.
    TStrings* NarrowItems() { return TCustomComboBox::Items(); }
    WideString Text() { return ReadWideCaption(this); }
    void SetText(const WideString& Value) { WriteWideCaption(this, Value); }
    WideString SelText();
    void SetSelText(const WideString& Value);
    bool DroppedDown();
    // Closes the dropped list as Enter (Commit: the highlighted item becomes the current
    // one) or Escape would.
    void CloseUp(bool Commit);
    // The window of the edit over the selection field (drop-down and simple styles).
    HWND EditWindow();
    bool Focused() override;
    bool UnicodeWindow();

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    String GetTextBuf() override;
    void KeyPress(char& Key) override;
    // A character typed into the combo's edit, before the key-press step; nothing here.
    virtual void DoEditCharMsg(TMessage& Message);
    // The messages of the combo's edit window.
    void ComboWndProc(TMessage& Message);

private:
    TComboBoxStrings* FItems;
    WNDPROC FEditInstance = nullptr;
    WNDPROC FEditPrevProc = nullptr;
    HWND FEditWindow = nullptr;
    // The items, their objects and the selection while no window holds them.
    struct TKeptItem {
        WideString Text;
        TObject* Object;
    };
    std::vector<TKeptItem> FKeptItems;
    int FKeptIndex = -1;
    bool FItemsKept = false;
};

// The flat look of the editors library's combo: a thin frame that turns three-dimensional
// while the mouse is over it or it has the focus (with FocusBorder) and a flat drop-down
// button.
class TRUZUniCustomCombo : public TCustomUNIComboBox {
public:
    explicit TRUZUniCustomCombo(TComponent* AOwner);

    bool Flat() const { return FState.Flat(); }
    void SetFlat(bool Value) { FState.SetFlat(*this, Value); }
    bool Etched() const { return FState.Etched(); }
    void SetEtched(bool Value) { FState.SetEtched(*this, Value); }
    bool FocusBorder() const { return FState.FocusBorder(); }
    void SetFocusBorder(bool Value) { FState.SetFocusBorder(Value); }
    int ButtonWidth() const { return FState.ButtonWidth(); }
    void SetButtonWidth(int Value) { FState.SetButtonWidth(*this, Value); }
    int DropWidth() const { return FState.DropWidth(); }
    void SetDropWidth(int Value) { FState.SetDropWidth(*this, Value); }
    bool AutoFocus() const { return FState.AutoFocus(); }
    void SetAutoFocus(bool Value) { FState.SetAutoFocus(Value); }
    bool MouseInside() const { return FState.MouseInside(); }

    bool IsWinXP = false;

protected:
    void WndProc(TMessage& Message) override;
    bool Is3DBorderControl();
    bool Is3DBorderButton();
    void DrawBorders();
    void DrawControlBorder(HDC DC);
    void DrawButtonBorder(HDC DC);

private:
    void DrawDropButton(HDC DC);

    TFlatComboState FState;
};

class TRUZUniComboBox : public TRUZUniCustomCombo {
public:
    using TRUZUniCustomCombo::TRUZUniCustomCombo;
};
