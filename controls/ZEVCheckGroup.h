#pragma once
// The check group: one check box per item (31 at most), its value a bit mask with bit i
// set while button i is checked.
#include "controls/ZEVButtonGroup.h"
#include "controls/ZEVCheckBox.h"

class TZEVCustomCheckGroup;

class TZEVCheckGroupButton : public TZEVCheckBox {
public:
    explicit TZEVCheckGroupButton(TZEVCustomCheckGroup* Group);
    ~TZEVCheckGroupButton() override;

    bool CanModify() override;

protected:
    void WndProc(TMessage& Message) override;

private:
    TZEVCustomCheckGroup* FGroup;
};

class TZEVCustomCheckGroup : public TZEVCustomButtonGroup {
public:
    explicit TZEVCustomCheckGroup(TComponent* AOwner);

    Integer Value() const { return FValue; }
    // Checks the buttons whose bits are set (the value is 0 while values are ignored).
    void SetValue(Integer Mask);
    void UpdateValue();
    bool GetItemCheck(Integer Index);
    void SetItemCheck(Integer Index, bool Checked);
    // No bit mask is kept while set.
    void SetIgnore(bool Value);
    Byte GlyphNumber() const { return FGlyphNumber; }
    void SetGlyphNumber(Byte Value);
    void SetButtonCount(Integer Count) override;
    void UpdateButtons() override;

protected:
    void CheckItemCount() override;
    bool ComputeValue(Integer Index) override;
    void WndProc(TMessage& Message) override;

private:
    Integer CheckedMask();

    Byte FGlyphNumber = 3;
};

class TZEVCheckGroup : public TZEVCustomCheckGroup {
public:
    explicit TZEVCheckGroup(TComponent* AOwner) : TZEVCustomCheckGroup(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
