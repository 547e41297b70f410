#pragma once
// Edits with a button glued to their right edge: TRuzEditBtn (the grid shows it with
// the caption "...") and TRuzUnitEditBtn, which also shows a unit between the text and
// the button and lets the user pick the unit from a popup menu. The grid's edit-button
// cell editors derive from them.
#include "platform/rtl/StringList.h"
#include "platform/ui/controls/SpeedButtons.h"
#include "platform/ui/controls/StdEdit.h"

// The speed button of the edits: a push-button face, a flat soft edge or the themed
// button look, a centred glyph and a caption at the top left.
class TZidEdudaZedure : public TSpeedButton {
public:
    explicit TZidEdudaZedure(TComponent* AOwner) : TSpeedButton(AOwner) {}

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    bool MouseInside() const { return FMouseInside; }

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;

private:
    bool FFlat = false;
    bool FIsWinXP = false;
    bool FMouseInside = false;
};

// The container of the button: its OnClick fires (Sender = the container) when the left
// mouse button is released on the button, and the focus then goes to FocusControl.
class TRuzEditButton : public TWinControl {
public:
    explicit TRuzEditButton(TComponent* AOwner);

    TBitmap* Glyph() const { return FButton->Glyph(); }
    void SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
    String ButtonCaption() { return FButton->Caption(); }
    void SetButtonCaption(const String& Value) { FButton->SetCaption(Value); }
    int NumGlyphs() const { return FButton->NumGlyphs(); }
    void SetNumGlyphs(int Value) { FButton->SetNumGlyphs(Value); }
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value) { FFocusControl = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TZidEdudaZedure* Button() const { return FButton; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    virtual void BtnClick() {}

protected:
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void GetChildren(const std::function<void(TComponent*)>&, TComponent*) override {}

private:
    void FitButton(int& W, int H);
    void ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TZidEdudaZedure* FButton = nullptr;
    TWinControl* FFocusControl = nullptr;
    bool FFlat = false;
};

class TRuzEditBtn : public TCustomEdit {
public:
    explicit TRuzEditBtn(TComponent* AOwner);

    String ButtonCaption() { return GetCaption(); }
    void SetButtonCaption(const String& Value) { SetCaption(Value); }
    String GetCaption() { return FButton->ButtonCaption(); }
    void SetCaption(const String& Value) { FButton->SetButtonCaption(Value); }
    TBitmap* GetGlyph() const { return FButton->Glyph(); }
    void SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    bool RightAlign() const { return FRightAlign; }
    void SetRightAlign(bool Value);
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    TRuzEditButton* Button() const { return FButton; }
    int GetMinHeight();

    virtual void BtnClick(TObject* Sender);

    TNotifyEvent OnClickBtn;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;
    void GetChildren(const std::function<void(TComponent*)>&, TComponent*) override {}
    void SetEditRect();

    int FUnitSize = 0;  // pixels kept free for a unit text between the text and the button

private:
    TRuzEditButton* FButton = nullptr;
    int FButtonWidth = 0;
    bool FEditorEnabled = true;
    bool FRightAlign = false;
    bool FIsWinXP = false;
};

class TRuzUnitEditBtn : public TRuzEditBtn {
public:
    explicit TRuzUnitEditBtn(TComponent* AOwner);

    TStringList* Units() { return &FUnits; }
    void SetUnits(TStrings* Value);
    const String& UnitID() const { return FUnitID; }
    void SetUnitID(const String& Value);
    int GetUnitSize() const { return FUnitSize; }
    void SetUnitSize(int Value);
    // Where the unit menu opens: below the edit's right end, in screen coordinates.
    TPoint UnitMenuPoint();

    // Opens the menu of units in place of the button event.
    void BtnClick(TObject* Sender) override;

protected:
    void WndProc(TMessage& Message) override;
    void PaintWindow(HDC DC) override;

private:
    TStringList FUnits;
    String FUnitID;
};
