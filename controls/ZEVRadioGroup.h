#pragma once
// The radio group: one radio button per item, ItemIndex the selected one (-1 none).
// Setting the index moves the check (and the focus with it) without an event; OnClick
// and OnChange report the user's choices only.
#include "controls/ZEVButtonGroup.h"
#include "controls/ZEVRadioButton.h"

class TZEVCustomRadioGroup;

class TZEVRadioGroupButton : public TZEVRadioButton {
public:
    explicit TZEVRadioGroupButton(TZEVCustomRadioGroup* Group);
    ~TZEVRadioGroupButton() override;

    bool CanModify() override;

protected:
    void DblClick() override;
    void WndProc(TMessage& Message) override;

private:
    TZEVCustomRadioGroup* FGroup;
};

class TZEVCustomRadioGroup : public TZEVCustomButtonGroup {
public:
    explicit TZEVCustomRadioGroup(TComponent* AOwner);

    Integer ItemIndex() const { return FValue; }
    // Clamped to -1..count - 1; fires neither OnClick nor OnChange.
    void SetItemIndex(Integer Index);
    void SetButtonCount(Integer Count) override;
    void UpdateButtons() override;

protected:
    void CheckItemCount() override;
    bool ComputeValue(Integer Index) override;
    void WndProc(TMessage& Message) override;
};

class TZEVRadioGroup : public TZEVCustomRadioGroup {
public:
    explicit TZEVRadioGroup(TComponent* AOwner) : TZEVCustomRadioGroup(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
