/*
 * Gives each list item a speed button that the item creates on the list owner's control and
 * deletes itself. Plain settings such as the caption go straight to that button, while a change
 * inside the glyph, layout or a font object comes back through ItemChanged. ItemChanged and the
 * constructor end in Changed, which leads to the list's Update and from there to the owner's
 * layout. Clicks travel the other way, from the speed button through DoClick to the item's handler
 * and then to an owning edit.
 */
#include "controls/ZEVButtonItems.h"

#include "controls/ZEVButtonPanel.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

// ---- TZEVSpecialButton ----

TZEVSpecialButton::TZEVSpecialButton(TCollection* Collection)
    : TCollectionItem(Collection), FGlyph(std::make_unique<TBitmap>()), FLayout(std::make_unique<TZEVButtonLayout>()),
      FFont(std::make_unique<TFont>()), FFontFX(std::make_unique<TZEVFxCaption>()) {
    // ItemChanged uses FButton, so nothing may alter these four objects before the speed button
    // below exists.
    FGlyph->OnChange = [this](TObject* Sender) { ItemChanged(Sender); };
    FLayout->OnChange = [this](TObject* Sender) { ItemChanged(Sender); };
    FFont->OnChange = [this](TObject* Sender) { ItemChanged(Sender); };
    FFontFX->OnChange = [this](TObject* Sender) { ItemChanged(Sender); };
    TWinControl* owner = Buttons() != nullptr ? Buttons()->OwnerControl() : nullptr;
    FButton = new TZEVSpeedButton(owner);
    FButton->SetCtlXP(false);
    FButton->SetParent(owner);
    FButton->OnClick = [this](TObject* Sender) { DoClick(Sender); };
    FButton->SetEnabled(true);
    FButton->SetColor(clBtnFace);
    FButton->SetCursor(crArrow);
    FButton->SetTag(Index());  // the number the panel reports, kept when items move
    FButton->SetHideHint(false);
    Changed(false);  // the owner places the new button
}

TZEVSpecialButton::~TZEVSpecialButton() {
    // The handlers go first, so nothing that happens during the teardown can call back into a
    // half-destroyed item.
    FFontFX->OnChange = nullptr;
    FFont->OnChange = nullptr;
    FLayout->OnChange = nullptr;
    FButton->OnClick = nullptr;
    FGlyph->OnChange = nullptr;
    delete FButton;
}

TZEVSpecialButtons* TZEVSpecialButton::Buttons() const { return dynamic_cast<TZEVSpecialButtons*>(Collection()); }

// Passes on all four objects whichever one changed. The parent-font flag comes after the font, so
// it is applied over the font just set.
void TZEVSpecialButton::ItemChanged(TObject*) {
    FButton->SetGlyph(FGlyph.get());
    FButton->SetButtonLayout(FLayout.get());
    FButton->SetFontFX(FFontFX.get());
    FButton->SetFont(FFont.get());
    FButton->SetParentFont(FParentFont);
    Changed(false);
}

void TZEVSpecialButton::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVSpecialButton*>(Source);
    if (other == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Going through the setters brings the speed button along with each value. AllowAllUp, CtlXP
    // and Pressed live on the speed button alone and are not copied.
    SetCaption(other->FCaption);
    SetHint(other->FHint);
    SetGlyph(other->FGlyph.get());
    SetEnabled(other->FEnabled);
    SetCursor(other->FCursor);
    SetGroupIndex(other->FGroupIndex);
    SetLayout(other->FLayout.get());
    SetFont(other->FFont.get());
    SetFontFX(other->FFontFX.get());
    SetParentFont(other->FParentFont);
    OnClick = other->OnClick;
}

void TZEVSpecialButton::SetText(int Index, const String& Value) {
    if (Index == 0) {
        FCaption = Value;
        FButton->SetCaption(Value);
    } else if (Index == 1) {
        FHint = Value;
        FButton->SetHint(Value);
    }
}

void TZEVSpecialButton::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);  // the glyph's change event passes it on
}

void TZEVSpecialButton::SetCursor(TCursor Value) {
    FCursor = Value;
    FButton->SetCursor(Value);
}

void TZEVSpecialButton::SetGroupIndex(Integer Value) {
    FGroupIndex = Value;
    FButton->SetGroupIndex(Value);
}

void TZEVSpecialButton::SetEnabled(bool Value) {
    FEnabled = Value;
    FButton->SetEnabled(Value);
}

void TZEVSpecialButton::SetFont(TFont* Value) { FFont->Assign(Value); }

// Leaving the parent's font, the speed button shows the item's own again, whichever of
// the two was set first.
void TZEVSpecialButton::SetParentFont(bool Value) {
    FParentFont = Value;
    FButton->SetParentFont(Value);
    if (!Value) FButton->SetFont(FFont.get());
}

void TZEVSpecialButton::SetBtn(TZEVSpeedButton* Button) {
    if (Button == nullptr) return;
    FButton->SetCaption(Button->Caption());
    FButton->SetHint(Button->Hint());
    FButton->SetGlyph(Button->Glyph());
    FButton->SetButtonLayout(Button->ButtonLayout());
    FButton->SetFontFX(Button->FontFX());
    FButton->SetFont(Button->Font());
    FButton->SetEnabled(Button->Enabled());
    FButton->SetGroupIndex(Button->GroupIndex());
    FButton->SetButtonStyle(Button->ButtonStyle());
}

void TZEVSpecialButton::DoClick(TObject*) {
    // Read before the handler runs, so both receivers get the same number even if the handler
    // moves the item. This is the current place, unlike the Tag, which keeps the place at
    // creation.
    const Integer index = Index();
    if (OnClick) OnClick(this, index);
    TZEVSpecialButtons* list = Buttons();
    if (list == nullptr) return;
    if (auto* edit = dynamic_cast<IZEVSpecialButtonsEdit*>(list->OwnerControl())) edit->DoAClick(FButton, index);
}

// ---- TZEVSpecialButtons ----

TZEVSpecialButtons::TZEVSpecialButtons(TWinControl* AOwner, bool LayoutUpdate)
    : TCollection(TCollection::ItemClassOf<TZEVSpecialButton>()), FOwner(AOwner), FLayoutUpdate(LayoutUpdate) {}

TPersistent* TZEVSpecialButtons::GetOwner() const { return FOwner; }

// OnChange is called before the layout. A panel is laid out at once; an edit is posted a WM_SIZE
// and reacts when its queue reaches it, which needs an existing window handle.
void TZEVSpecialButtons::Update(TCollectionItem*) {
    if (OnChange) OnChange(this);
    if (!FLayoutUpdate || FOwner == nullptr) return;
    if (auto* panel = dynamic_cast<TZEVButtonPanel*>(FOwner)) {
        panel->SetBorders();
    } else if (dynamic_cast<IZEVSpecialButtonsEdit*>(FOwner) != nullptr && FOwner->HandleAllocated()) {
        PostMessage(FOwner->Handle(), WM_SIZE, 0, 0);
    }
}
