/*
 * Keeps a group box filled with a set of check or radio style controls, laid out in columns and
 * reporting their choices as one value. Settings are held in the group and handed to the buttons
 * by ApplyCommon or by the individual setters, while ArrangeButtons alone decides positions.
 * Changes to the items, the layout, the 3D font and the image list arrive through callbacks that
 * end in UpdateButtons or Refresh. A button's click goes through ButtonClick, which compares
 * FValue before and after ComputeValue to decide what to report. While the group is being read
 * from a stream, FReading holds back the arranging, and Loaded brings the buttons up to date
 * afterwards.
 */
#include "controls/ZEVButtonGroup.h"

#include <algorithm>

#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomContainer.h"
#include "controls/base/ZEVCustomImageList.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

TZEVCustomButtonGroup::TZEVCustomButtonGroup(TComponent* AOwner)
    : TZEVCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()),
      FBtnAlignment(std::make_unique<TZEVGlyphTextLayout>()), FFont3D(std::make_unique<TZEV3DCaption>()),
      FChangeLink(std::make_unique<TZEVChangeLink>()) {
    // No click of its own: the group's OnClick reports the buttons' choices only.
    SetControlStyle(TControlStyleSet{csSetCaption, csOpaque, csDoubleClicks});
    FFont3D->OnChange = [this](TObject*) { Refresh(); };
    FItems->OnChange = [this](TObject* Sender) { ItemsChange(Sender); };
    FChangeLink->OnChange = [this](TObject*) { ImageListChange(); };
    // Set before the handler is connected, so the default alignment does not run ItemsChange
    // during construction.
    FBtnAlignment->SetAlignment(agCenterLeft);
    FBtnAlignment->OnChange = [this](TObject* Sender) { ItemsChange(Sender); };
}

TZEVCustomButtonGroup::~TZEVCustomButtonGroup() {
    // The buttons go first, while the group is whole; they unregister themselves.
    while (!FButtons.empty()) delete FButtons.back();
    // The image list can outlive the group, so it must not keep a pointer to the change link that
    // is about to be freed.
    if (FGlyphImageList != nullptr) FGlyphImageList->UnRegisterChanges(FChangeLink.get());
    // The members are destroyed after this body, and their handlers capture this; clearing them
    // keeps a late change from calling into a half-destroyed group.
    FBtnAlignment->OnChange = nullptr;
    FFont3D->OnChange = nullptr;
    FItems->OnChange = nullptr;
    FChangeLink->OnChange = nullptr;
}

void TZEVCustomButtonGroup::RegisterButton(TZEVButtonControl* Button) { FButtons.push_back(Button); }

// Later buttons move down one place, so indexes taken from FButtons before this call no longer
// hold. A button that is not registered changes nothing.
void TZEVCustomButtonGroup::UnRegisterButton(TZEVButtonControl* Button) {
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), Button), FButtons.end());
}

// Index is the button's place in FButtons, or -1 for a sender that is not registered. When
// ComputeValue answers false, an unchanged FValue ends the matter silently and a changed one
// raises Click and then OnChange. When it answers true, OnChange follows without Click, even if
// FValue is the same.
void TZEVCustomButtonGroup::ButtonClick(TObject* Sender) {
    if (FUpdating) return;
    const Integer old = FValue;
    const auto at = std::find(FButtons.begin(), FButtons.end(), Sender);
    const Integer index = at == FButtons.end() ? -1 : static_cast<Integer>(at - FButtons.begin());
    if (!ComputeValue(index)) {
        if (FValue == old) return;
        Click();
    }
    if (!IsUpdating() && OnChange) OnChange(this, index);
}

void TZEVCustomButtonGroup::ItemsChange(TObject*) {
    if (FReading) return;
    CheckItemCount();
    if (!IsLoading()) UpdateButtons();
}

// Buttons fill column by column, top to bottom. With 5 buttons in 2 columns, rows is (5 + 1) / 2 =
// 3, so buttons 0 to 2 stand in the first column and 3 and 4 in the second. The early return for
// an empty list also keeps rows from being zero in the divisions below.
void TZEVCustomButtonGroup::ArrangeButtons() {
    if (FReading || FButtons.empty()) return;
    const Integer b = BevelExt();
    const Integer c = Caption().empty() ? 0 : GetCaptionHeight();
    // The side that carries the caption gives up the larger of bevel and caption height; the other
    // three sides give up only the bevel.
    const Integer m = std::max(b, c);
    const Integer W = Width(), H = Height();
    TRect area;
    switch (Alignment()) {
    case gcaTopLeft: case gcaTopCenter: case gcaTopRight: area = {b, m, W - b, H - b}; break;
    case gcaLeftBottom: case gcaLeftCenter: case gcaLeftTop: area = {m, b, W - b, H - b}; break;
    case gcaBottomLeft: case gcaBottomCenter: case gcaBottomRight: area = {b, b, W - b, H - m}; break;
    default: area = {b, b, W - m, H - b}; break;
    }
    area = {area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1};
    const Integer count = ButtonCount();
    const Integer rows = (count + FColumns - 1) / FColumns;
    // Each column loses one pixel as a gap: an area 200 wide with an offset of 8 and 2 columns
    // gives 192 / 2 - 1 = 95.
    const Integer cw = (area.Width() - FItemOffset) / FColumns - 1;
    // A negative item height means the rows share the area: 100 high with 3 rows gives 98 / 3 = 32
    // each.
    const Integer ih = FItemHeight >= 0 ? FItemHeight : (area.Height() - 2) / rows;
    area.Top += 1 + (ih % rows) / 2;
    for (Integer i = 0; i < count; ++i) {
        TZEVButtonControl* button = FButtons[static_cast<size_t>(i)];
        button->SetBounds((i / rows) * cw + area.Left + FItemOffset, (i % rows) * ih + area.Top, cw, ih);
        button->SetVisible(true);
    }
}

// Only a positive item height can determine the group's height. A negative one is derived from
// that height in ArrangeButtons, so answering false leaves NewHeight alone.
bool TZEVCustomButtonGroup::CanAutoSize(int&, int& NewHeight) {
    if (FButtons.empty() || FItemHeight <= 0) return false;
    NewHeight = (Caption().empty() ? DblBevelExt() : GetCaptionHeight() + BevelExt()) +
                ButtonCount() * (FItemHeight + 1);
    return true;
}

void TZEVCustomButtonGroup::SetColumns(Integer Value) {
    // The lower bound matters: ArrangeButtons divides by FColumns.
    Value = std::clamp(Value, 1, 32);
    if (FColumns == Value) return;
    FColumns = Value;
    ArrangeButtons();
}

void TZEVCustomButtonGroup::SetItemHeight(Integer Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    ArrangeButtons();
}

void TZEVCustomButtonGroup::SetItemOffset(Integer Value) {
    if (FItemOffset == Value) return;
    FItemOffset = Value;
    ArrangeButtons();
}

void TZEVCustomButtonGroup::SetMultiLine(bool Value) {
    if (FMultiLine == Value) return;
    FMultiLine = Value;
    for (TZEVButtonControl* b : FButtons) b->SetMultiLine(Value);
    ArrangeButtons();
}

void TZEVCustomButtonGroup::SetFlatGlyphs(bool Value) {
    if (FFlatGlyphs == Value) return;
    FFlatGlyphs = Value;
    if (IsLoading()) return;
    for (TZEVButtonControl* b : FButtons) b->SetFlat(Value);
    ArrangeButtons();
}

void TZEVCustomButtonGroup::SetGlyphFlat(bool Value) {
    if (FGlyphFlat == Value) return;
    FGlyphFlat = Value;
    // With an image list the new value is only stored here; it reaches the buttons the next time
    // ApplyCommon runs.
    if (IsLoading() || FGlyphImageList != nullptr) return;
    for (TZEVButtonControl* b : FButtons) b->SetGlyphFlat(Value);
}

void TZEVCustomButtonGroup::SetGlyphSize(Byte Value) {
    if (FGlyphSize == Value) return;
    FGlyphSize = Value;
    if (IsLoading() || FGlyphImageList != nullptr) return;
    for (TZEVButtonControl* b : FButtons) b->SetGlyphSize(Value);
    ArrangeButtons();
}

void TZEVCustomButtonGroup::SetGlyphTransparent(bool Value) {
    if (FGlyphTransparent == Value) return;
    FGlyphTransparent = Value;
    Refresh();
}

void TZEVCustomButtonGroup::SetGlyphTransparentColor(TColor Value) {
    if (FGlyphTransparentColor == Value) return;
    FGlyphTransparentColor = Value;
    Refresh();
}

void TZEVCustomButtonGroup::SetFocusStyle(TZEVGlyphTextFocusStyle Value) {
    if (FFocusStyle == Value) return;
    FFocusStyle = Value;
    if (!ComponentState().contains(csDesigning)) Refresh();
}

void TZEVCustomButtonGroup::SetFocusColor(TColor Value) {
    if (FFocusColor == Value) return;
    FFocusColor = Value;
    if (!ComponentState().contains(csDesigning)) Refresh();
}

void TZEVCustomButtonGroup::SetUseFocusColor(bool Value) {
    if (FUseFocusColor == Value) return;
    FUseFocusColor = Value;
    if (!ComponentState().contains(csDesigning)) Refresh();
}

void TZEVCustomButtonGroup::SetUseBitmap(bool Value) {
    if (FUseBitmap == Value) return;
    FUseBitmap = Value;
    Refresh();
}

void TZEVCustomButtonGroup::SetGlyphImageList(TZEVCustomImageList* Value) {
    if (FGlyphImageList == Value) return;
    ZEVLinkImageList(this, FChangeLink.get(), FGlyphImageList, Value);
    Refresh();
}

void TZEVCustomButtonGroup::SetGlyphImageIndex(Integer Value) {
    if (Value < 0 || Value == FGlyphImageIndex) return;
    FGlyphImageIndex = Value;
    if (FGlyphImageList != nullptr) Refresh();
}

void TZEVCustomButtonGroup::SetGlyphListIndex(Integer Value) {
    if (Value < 0 || Value == FGlyphListIndex) return;
    FGlyphListIndex = Value;
    if (FGlyphImageList != nullptr) Refresh();
}

void TZEVCustomButtonGroup::ImageListChange() { Refresh(); }

// The buttons are updated even during reading, but arranging and repainting wait. The loop goes
// through the components the group owns and skips those that are not controls.
void TZEVCustomButtonGroup::Refresh() {
    UpdateButtons();
    if (FReading) return;
    GetChange(this);
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(Components(i))) c->Invalidate();
}

// The alignment and 3D font are copied into each button by Assign, so later changes to the group's
// objects must be handed over again.
void TZEVCustomButtonGroup::ApplyCommon(TZEVButtonControl* Button, Integer) {
    Button->SetAlignment(FBtnAlignment.get());
    Button->SetImageList(FGlyphImageList);
    Button->SetImageIndex(FGlyphImageIndex);
    Button->SetListIndex(FGlyphListIndex);
    Button->SetParentColor(true);
    Button->SetGlyphTransparent(FGlyphTransparent);
    Button->SetGlyphTransparentColor(FGlyphTransparentColor);
    Button->SetGlyphSize(FGlyphSize);
    Button->SetGlyphFlat(FGlyphFlat);
    Button->SetFocusStyle(FFocusStyle);
    Button->SetFocusColor(FFocusColor);
    Button->SetUseFocusColor(FUseFocusColor);
    Button->SetFont3D(FFont3D.get());
    Button->SetUseBitmap(FUseBitmap);
    Button->SetFlat(FFlatGlyphs);
    Button->SetMultiLine(FMultiLine);
    Button->SetCtlXP(CtlXP());
}

void TZEVCustomButtonGroup::PassFocusOn() {
    const WPARAM back = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
    // For WM_NEXTDLGCTL a zero last parameter makes the first one a direction: 1 goes to the
    // previous control, 0 to the next. Posting lets the current message finish before the focus
    // moves.
    if (Parent() != nullptr && Parent()->HandleAllocated()) PostMessage(Parent()->Handle(), WM_NEXTDLGCTL, back, 0);
}

void TZEVCustomButtonGroup::GetChange(TObject* Sender) {
    TZEVCustomGroupBox::GetChange(Sender);
    ArrangeButtons();
}

void TZEVCustomButtonGroup::DoThemeChanged() {
    TZEVCustomGroupBox::DoThemeChanged();
    UpdateButtons();
}

void TZEVCustomButtonGroup::EndUpdate(bool Notify) {
    // The base class is told not to notify, because the group raises OnChange itself, with -1 for
    // no particular button.
    TZEVCustomGroupBox::EndUpdate(false);
    if (Notify && OnChange) OnChange(this, -1);
}

void TZEVCustomButtonGroup::Loaded() {
    TZEVCustomGroupBox::Loaded();
    UpdateButtons();
}

void TZEVCustomButtonGroup::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomGroupBox::Notification(AComponent, Operation);
    // The list is half gone: its links are its own to drop.
    if (Operation == opRemove && AComponent == FGlyphImageList) {
        // Cleared directly rather than through SetGlyphImageList, and before Refresh, so the
        // buttons are not given the departing list again.
        FGlyphImageList = nullptr;
        if (!IsDestroying()) Refresh();
    }
}

void TZEVCustomButtonGroup::DefineProperties(TFiler* Filer) {
    TZEVCustomGroupBox::DefineProperties(Filer);
    // Reading goes through SetGlyphImageList, so a list found by its identifier is linked for
    // change notices like one set in code.
    Filer->DefineProperty(
        "GlyphInternal", [this](TReader* Reader) { SetGlyphImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FGlyphImageList); }, ZEVIsGlobalIdent(FGlyphImageList));
}

void TZEVCustomButtonGroup::ReadState(TReader* Reader) {
    FReading = true;
    // Resets the flag even when reading throws; left set, it would block ItemsChange and
    // ArrangeButtons for good.
    TScopeExit restoreReading([&] { FReading = false; });
    TZEVCustomGroupBox::ReadState(Reader);
}

void TZEVCustomButtonGroup::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        // The base class handles the message before the buttons follow, and the return keeps it
        // from being handled a second time at the end.
        TZEVCustomGroupBox::WndProc(Message);
        for (TZEVButtonControl* b : FButtons) b->SetEnabled(Enabled());
        return;
    case CM_FONTCHANGED:
    case WM_SIZE:
        TZEVCustomGroupBox::WndProc(Message);
        ArrangeButtons();
        return;
    default:
        break;
    }
    TZEVCustomGroupBox::WndProc(Message);
}

// Removes from the end, so the remaining buttons keep their indexes. The loop relies on each
// deleted button unregistering itself, since that is what lowers the count.
void TZEVCustomButtonGroup::DropButtonsBeyond(Integer Count) {
    while (ButtonCount() > Count) {
        TZEVButtonControl* last = FButtons.back();
        // The focus moves to the group, or else to its parent, before the focused button's window
        // disappears.
        if (last->HandleAllocated() && last->Focused()) {
            if (CanFocus()) SetFocus();
            else if (Parent() != nullptr && Parent()->CanFocus()) Parent()->SetFocus();
        }
        delete last;
    }
}
