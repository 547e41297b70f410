#pragma once
// A filled panel that lays its special buttons out as a grid of equal cells, row by row,
// fits its own size to the grid, and reports the click of any of them as one event with
// the button's number.
#include <functional>
#include <memory>

#include "controls/ZEVButtonItems.h"
#include "controls/base/ZEVCustomPanel.h"

using TZEVBtnClickEvent = std::function<void(TObject* Sender, TObject* SendBtn, Integer Btn)>;

class TZEVButtonPanel : public TZEVCustomPanelFill {
public:
    explicit TZEVButtonPanel(TComponent* AOwner);
    ~TZEVButtonPanel() override;
    const TPropList& PublishedProperties() const override;

    TZEVSpecialButtons* Buttons() const { return FButtons.get(); }
    void SetButtons(TZEVSpecialButtons* Value) { FButtons->Assign(Value); }
    Integer ButtonWidth() const { return FButtonWidth; }
    Integer ButtonHeight() const { return FButtonHeight; }
    // Index 0 the height, 1 the width; values below 1 are refused (the layout divides by them).
    void SetButtonSize(int Index, Integer Value);
    void SetButtonWidth(Integer Value) { SetButtonSize(1, Value); }
    void SetButtonHeight(Integer Value) { SetButtonSize(0, Value); }
    TZEVUserButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TZEVUserButtonStyle Value);
    bool ButtonParentCtlXP() const { return FButtonParentCtlXP; }
    void SetButtonParentCtlXP(bool Value);

    // The index of the new item.
    int AddButton();
    void InsertButton(int Index);
    // Lays the buttons out and fits the panel to them.
    void SetBorders();
    void InitBtnStyle();
    void SetCustomButtonsXPMode(bool Value);

    void GetChange(TObject* Sender) override;
    bool GetEmpty() override { return FButtons == nullptr || FButtons->Count() == 0; }
    void DoThemeChanged() override;

    TZEVBtnClickEvent OnButtonClick;

protected:
    void Loaded() override;
    void WndProc(TMessage& Message) override;

private:
    void DoBtnClick(TObject* Sender);
    void GetBtnsChange(TObject* Sender);
    bool Busy() const;
    TZEVSpeedButton* ItemButton(int Index) const;

    std::unique_ptr<TZEVSpecialButtons> FButtons;
    Integer FButtonWidth = 20;
    Integer FButtonHeight = 20;
    TZEVUserButtonStyle FButtonStyle = ubsWin40;
    bool FButtonParentCtlXP = true;
    bool FLayingOut = false;
};
