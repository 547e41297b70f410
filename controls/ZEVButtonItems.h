#pragma once
// A list of buttons that one control owns: each item describes its button (caption,
// hint, glyph, layout, font, group, enabled state) and owns the speed button that shows
// it, placed on the owning control. The button panel lays such buttons out in a grid;
// an edit control shows them inside its frame.
#include <functional>
#include <memory>

#include "controls/ZEVSpeedButton.h"
#include "platform/rtl/Collections.h"

class TFont;
class TZEVSpecialButtons;

using TZEVOnCustomBtnClick = std::function<void(TObject* Sender, Integer Index)>;

// What an edit control that owns such a list offers it: a click of one of its buttons,
// and a new look of the list (the edit makes room for it on its next WM_SIZE).
class IZEVSpecialButtonsEdit {
public:
    virtual ~IZEVSpecialButtonsEdit() = default;
    virtual void DoAClick(TObject* SpeedButton, Integer Index) = 0;
};

class TZEVSpecialButton : public TCollectionItem {
public:
    explicit TZEVSpecialButton(TCollection* Collection);
    ~TZEVSpecialButton() override;
    const TPropList& PublishedProperties() const override;

    // Another special button's settings and click handler; others as the platform's.
    void Assign(TPersistent* Source) override;

    const String& Caption() const { return FCaption; }
    const String& Hint() const { return FHint; }
    // Index 0 the caption, 1 the hint; both go to the speed button.
    void SetText(int Index, const String& Value);
    void SetCaption(const String& Value) { SetText(0, Value); }
    void SetHint(const String& Value) { SetText(1, Value); }
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool Enabled() const { return FEnabled; }
    // Always passed on, so the speed button follows even when the value is unchanged.
    void SetEnabled(bool Value);
    TZEVButtonLayout* Layout() const { return FLayout.get(); }
    void SetLayout(TZEVButtonLayout* Value) { FLayout->Assign(Value); }
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TZEVFxCaption* FontFX() const { return FFontFX.get(); }
    void SetFontFX(TZEVFxCaption* Value) { FFontFX->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool AllowAllUp() const { return FButton->AllowAllUp(); }
    void SetAllowAllUp(bool Value) { FButton->SetAllowAllUp(Value); }
    bool CtlXP() const { return FButton->CtlXP(); }
    void SetCtlXP(bool Value) { FButton->SetCtlXP(Value); }
    bool Pressed() const { return FButton->Pressed(); }
    void SetPressed(bool Value) { FButton->SetPressed(Value); }
    // The speed button that shows the item.
    TZEVSpeedButton* Btn() const { return FButton; }
    // Copies another speed button's look into the item's own.
    void SetBtn(TZEVSpeedButton* Button);
    // The click of the item's speed button.
    void DoClick(TObject* Sender);

    TZEVOnCustomBtnClick OnClick;

private:
    void ItemChanged(TObject* Sender);
    TZEVSpecialButtons* Buttons() const;

    String FCaption, FHint;
    std::unique_ptr<TBitmap> FGlyph;
    std::unique_ptr<TZEVButtonLayout> FLayout;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TZEVFxCaption> FFontFX;
    TCursor FCursor = crArrow;
    Integer FGroupIndex = 0;
    bool FEnabled = true;
    bool FParentFont = true;
    TZEVSpeedButton* FButton = nullptr;
};

class TZEVSpecialButtons : public TCollection {
public:
    // LayoutUpdate: a change of an item re-lays out the owner's buttons.
    TZEVSpecialButtons(TWinControl* AOwner, bool LayoutUpdate);

    TPersistent* GetOwner() const override;
    TWinControl* OwnerControl() const { return FOwner; }
    TZEVSpecialButton* Add() { return static_cast<TZEVSpecialButton*>(TCollection::Add()); }
    // Raise the platform's list index error outside 0..Count-1.
    TZEVSpecialButton* GetItem(int Index) const { return static_cast<TZEVSpecialButton*>(Items(Index)); }
    void SetItem(int Index, TZEVSpecialButton* Item) { GetItem(Index)->Assign(Item); }
    void Change() { Update(nullptr); }

    TNotifyEvent OnChange;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TWinControl* FOwner;
    bool FLayoutUpdate;
};
