#pragma once
// The working single-line edit over the engine (ZEVBaseEdit.h): the shown text (the text,
// or one password character per character), painting of text and selection, the caret
// kept visible by scrolling, mouse points mapped to positions, custom buttons at the
// right end, the height following the font, and the labeled edit with its bound label.
#include <functional>
#include <memory>

#include "controls/ZEVBaseEdit.h"
#include "controls/ZEVButtonItems.h"

class TZEVEditAutoComplete;

using TZEVOnBtnClick = std::function<void(TObject* Sender, TObject* Btn, Integer Index)>;

class TZEVCustomEdit : public TZEVBaseEdit, public IZEVSpecialButtonsEdit {
public:
    explicit TZEVCustomEdit(TComponent* AOwner);
    ~TZEVCustomEdit() override;

    char PasswordChar() const { return FPasswordChar; }
    // Repaints and tells OnChange (unless loading).
    void SetPasswordChar(char Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    TZEVSpecialButtons* CustomButtons() const { return FCustomButtons.get(); }
    Integer CustomButtonWidth() const { return FCustomButtonWidth; }
    void SetCustomButtonWidth(Integer Value);
    TZEVUserButtonStyle CustomButtonsStyle() const { return FCustomButtonsStyle; }
    void SetCustomButtonStyle(TZEVUserButtonStyle Value);
    // The custom buttons take the edit's visual-style switch (CtlXP) when set.
    bool CustomButtonParentCtlXP() const { return FCustomButtonParentCtlXP; }
    void SetCustomButtonXP(bool Value);
    const String& ShownText() const { return FShownText; }
    // The linked auto-completion; let go when that component goes away.
    TZEVEditAutoComplete* AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(TZEVEditAutoComplete* Value);

    // Clicks custom button Index; nothing for an index outside the list.
    void BtnClick(Integer Index);
    void DoAClick(TObject* Btn, Integer Index) override;
    // With AutoSize, the height follows the font; the width leaves room for the buttons.
    virtual void CorrectBounds();

    TZEVOnBtnClick OnBtnClick;

protected:
    virtual void CreateSpecialText(String& S);
    virtual void DrawSpecialTextBackground(TCanvas*, const TRect&) {}
    void SetCaret() override;
    void SetNewText() override;
    void GetNewText() override {}
    void DrawText(Integer Pos) override;
    Integer CalcMousePos(TPoint P) override;
    void ChangedText(Integer At) override;
    // Backspace also takes the character before a completed tail.
    bool BackOneMore() override;
    // Each replacement is offered to the auto-completion.
    void FinishedSetSelText() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool AllowCopyPaste() override { return FPasswordChar == '\0'; }
    void ModifyPaintRect() override;
    void Loaded() override;
    void DefineProperties(TFiler* Filer) override;
    void WndProc(TMessage& Message) override;
    void GetCommandKey(Word& Key, TShiftState Shift) override;
    void DoThemeChanged() override;

private:
    void SetCustomButtonsCtlXP(bool Value);
    // The x where the shown text starts, by the alignment, before scrolling.
    int TextOrigin(TCanvas* Canvas);

    char FPasswordChar = '\0';
    String FShownText;
    bool FAutoSize = false;
    std::unique_ptr<TZEVSpecialButtons> FCustomButtons;
    Integer FCustomButtonWidth = 16;
    TZEVUserButtonStyle FCustomButtonsStyle = ubsIntegrated;
    bool FCustomButtonParentCtlXP = false;
    TZEVEditAutoComplete* FAutoComplete = nullptr;
};

class TZEVEdit : public TZEVCustomEdit {
public:
    using TZEVCustomEdit::TZEVCustomEdit;
    const TPropList& PublishedProperties() const override;
};

class TZEVLabeledEdit : public TZEVEdit {
public:
    explicit TZEVLabeledEdit(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
};
