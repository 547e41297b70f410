#pragma once
// A group box that makes one button per line of its Items, lays them out in columns
// inside its frame, passes its glyph, focus and text settings on to every button and
// reports a user's click on one as OnChange(Sender, ButtonIndex). The radio group keeps
// the selected index, the check group a bit mask of the checked buttons.
#include <functional>
#include <memory>
#include <vector>

#include "controls/ZEVButtonControl.h"
#include "controls/ZEVGroupBox.h"
#include "platform/rtl/StringList.h"

class TZEVChangeLink;
class TZEVCustomImageList;

using TZEVChildBtnClick = std::function<void(TObject* Sender, Integer ButtonIndex)>;
enum TZEVChildHelpContextID : Byte { ciDefault, ciSameAsParent, ciAutoNumbered };

class TZEVCustomButtonGroup : public TZEVCustomGroupBox {
public:
    explicit TZEVCustomButtonGroup(TComponent* AOwner);
    ~TZEVCustomButtonGroup() override;

    // ---- items and buttons ----
    TStringList* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }
    TZEVButtonControl* Buttons(Integer Index) const { return FButtons.at(static_cast<size_t>(Index)); }
    virtual void SetButtonCount(Integer Count) = 0;
    virtual void UpdateButtons() = 0;
    void RegisterButton(TZEVButtonControl* Button);
    void UnRegisterButton(TZEVButtonControl* Button);
    // A button's click (radio) or change (check) as the user made it.
    void ButtonClick(TObject* Sender);
    void ArrangeButtons();
    virtual Integer GetFieldValue() { return FValue; }
    virtual bool CanModify() { return !FReadOnly; }
    bool Updating() const { return FUpdating; }

    // ---- layout ----
    Integer Columns() const { return FColumns; }
    // Clamped to 1..32.
    void SetColumns(Integer Value);
    Integer ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value);
    Integer ItemOffset() const { return FItemOffset; }
    void SetItemOffset(Integer Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    TZEVGlyphTextLayout* BtnAlignment() const { return FBtnAlignment.get(); }
    void SetBtnAlignment(TZEVGlyphTextLayout* Value) { FBtnAlignment->Assign(Value); }

    // ---- what the buttons take ----
    bool FlatGlyphs() const { return FFlatGlyphs; }
    void SetFlatGlyphs(bool Value);
    bool GlyphFlat() const { return FGlyphFlat; }
    void SetGlyphFlat(bool Value);
    Byte GlyphSize() const { return FGlyphSize; }
    void SetGlyphSize(Byte Value);
    bool GlyphTransparent() const { return FGlyphTransparent; }
    void SetGlyphTransparent(bool Value);
    TColor GlyphTransparentColor() const { return FGlyphTransparentColor; }
    void SetGlyphTransparentColor(TColor Value);
    TZEV3DCaption* Font3D() const { return FFont3D.get(); }
    void SetFont3D(TZEV3DCaption* Value) { FFont3D->Assign(Value); }
    TZEVGlyphTextFocusStyle FocusStyle() const { return FFocusStyle; }
    void SetFocusStyle(TZEVGlyphTextFocusStyle Value);
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor Value);
    bool UseFocusColor() const { return FUseFocusColor; }
    void SetUseFocusColor(bool Value);
    bool UseBitmap() const { return FUseBitmap; }
    void SetUseBitmap(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TZEVCustomImageList* GlyphImageList() const { return FGlyphImageList; }
    void SetGlyphImageList(TZEVCustomImageList* Value);
    Integer GlyphImageIndex() const { return FGlyphImageIndex; }
    void SetGlyphImageIndex(Integer Value);
    Integer GlyphListIndex() const { return FGlyphListIndex; }
    void SetGlyphListIndex(Integer Value);
    TZEVChildHelpContextID HelpContextBtn() const { return FHelpContextBtn; }
    void SetHelpContextBtn(TZEVChildHelpContextID Value) { FHelpContextBtn = Value; }

    void GetChange(TObject* Sender) override;
    void DoThemeChanged() override;
    void EndUpdate(bool Notify) override;

    TZEVChildBtnClick OnChange;

protected:
    // Frees the last buttons until Count are left; a focused one hands the focus to the
    // group, or to its parent, first.
    void DropButtonsBeyond(Integer Count);
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void ReadState(TReader* Reader) override;
    // The buttons are made from the items, never stored.
    void GetChildren(const std::function<void(TComponent*)>&, TComponent*) override {}
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void WndProc(TMessage& Message) override;
    virtual void ItemsChange(TObject* Sender);
    // Checks the item count against what the group can hold (the radio group moves its
    // index back inside, the check group raises past 31 items).
    virtual void CheckItemCount() = 0;
    // The value after a click on button Index; true when the change is reported
    // without comparing values.
    virtual bool ComputeValue(Integer Index) = 0;
    // The buttons take the group's settings again, then the group repaints.
    void Refresh();
    // The settings every kind of button takes from the group.
    void ApplyCommon(TZEVButtonControl* Button, Integer Index);
    // Sends the focus on to the next (or with Shift the previous) control of the parent.
    void PassFocusOn();

    std::unique_ptr<TStringList> FItems;
    std::vector<TZEVButtonControl*> FButtons;
    Integer FValue = -1;
    bool FUpdating = false;
    bool FReading = false;
    bool FIgnore = false;

private:
    void ImageListChange();

    Integer FColumns = 1;
    Integer FItemHeight = -1;
    Integer FItemOffset = 4;
    bool FMultiLine = true;
    std::unique_ptr<TZEVGlyphTextLayout> FBtnAlignment;
    std::unique_ptr<TZEV3DCaption> FFont3D;
    std::unique_ptr<TZEVChangeLink> FChangeLink;
    bool FFlatGlyphs = false;
    bool FGlyphFlat = false;
    Byte FGlyphSize = 13;
    bool FGlyphTransparent = false;
    TColor FGlyphTransparentColor = static_cast<TColor>(0x008080);
    TZEVGlyphTextFocusStyle FFocusStyle = fcText;
    TColor FFocusColor = static_cast<TColor>(0x808080);
    bool FUseFocusColor = false;
    bool FUseBitmap = false;
    bool FReadOnly = false;
    TZEVCustomImageList* FGlyphImageList = nullptr;
    Integer FGlyphImageIndex = 0;
    Integer FGlyphListIndex = 0;
    TZEVChildHelpContextID FHelpContextBtn = ciDefault;
};
