/*
 * Arranges the speed buttons in a grid and sizes the panel to match. A change in the list has two
 * effects: OnChange hands the buttons the panel's CtlXP mode, and the list's Update calls
 * SetBorders. While the panel is being loaded, read or destroyed such a change causes neither, and
 * Loaded makes up for it at the end. FLayingOut keeps the layout from starting again through the
 * resize it causes itself.
 */
#include "controls/ZEVButtonPanel.h"
#include "platform/rtl/ScopeExit.h"

#include <algorithm>

TZEVButtonPanel::TZEVButtonPanel(TComponent* AOwner) : TZEVCustomPanelFill(AOwner) {
    TControlStyleSet style = ControlStyle();
    style.exclude(csAcceptsControls);
    style.exclude(csSetCaption);
    style.exclude(csReplicatable);
    SetControlStyle(style);
    FButtons = std::make_unique<TZEVSpecialButtons>(this, true);
    FButtons->OnChange = [this](TObject* Sender) { GetBtnsChange(Sender); };
}

TZEVButtonPanel::~TZEVButtonPanel() {
    FButtons->OnChange = nullptr;
    FLayingOut = true;  // the items going one by one need no layout
    FButtons.reset();
}

TZEVSpeedButton* TZEVButtonPanel::ItemButton(int Index) const {
    // An item still being made is not yet a special button and has no speed button.
    auto* item = dynamic_cast<TZEVSpecialButton*>(FButtons->Items(Index));
    return item != nullptr ? item->Btn() : nullptr;
}

bool TZEVButtonPanel::Busy() const {
    const TComponentState s = ComponentState();
    return s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying);
}

void TZEVButtonPanel::SetButtonSize(int Index, Integer Value) {
    if (Value < 1) return;
    Integer& field = Index == 0 ? FButtonHeight : FButtonWidth;
    if (Index != 0 && Index != 1) return;
    if (field == Value) return;
    field = Value;
    GetChange(nullptr);
}

void TZEVButtonPanel::SetButtonStyle(TZEVUserButtonStyle Value) {
    if (FButtonStyle == Value) return;
    FButtonStyle = Value;
    InitBtnStyle();
}

void TZEVButtonPanel::SetButtonParentCtlXP(bool Value) {
    if (FButtonParentCtlXP == Value) return;
    FButtonParentCtlXP = Value;
    // Turning the setting off leaves the buttons in the mode they have.
    if (Value) SetCustomButtonsXPMode(CtlXP());
}

void TZEVButtonPanel::GetChange(TObject* Sender) {
    TZEVCustomPanelFill::GetChange(Sender);
    SetBorders();
}

void TZEVButtonPanel::DoThemeChanged() {
    TZEVCustomPanelFill::DoThemeChanged();
    if (FButtonParentCtlXP) SetCustomButtonsXPMode(CtlXP());
}

void TZEVButtonPanel::GetBtnsChange(TObject*) {
    if (Busy() || !FButtonParentCtlXP) return;
    SetCustomButtonsXPMode(CtlXP());
}

void TZEVButtonPanel::SetCustomButtonsXPMode(bool Value) {
    if (FButtons == nullptr) return;
    for (int i = 0; i < FButtons->Count(); ++i) {
        TZEVSpeedButton* b = ItemButton(i);
        if (b == nullptr) continue;
        b->BeginUpdate();
        // Ends the update at the close of each pass, also when SetCtlXP throws, so BeginUpdate is
        // matched for each button.
        struct TEnd {
            TZEVSpeedButton* B;
            bool Repaint;
            ~TEnd() { B->EndUpdate(Repaint); }
        } end{b, Showing()};
        b->SetCtlXP(Value);
    }
}

void TZEVButtonPanel::InitBtnStyle() {
    for (int i = 0; i < FButtons->Count(); ++i) {
        TZEVSpeedButton* b = ItemButton(i);
        if (b == nullptr) continue;
        b->SetButtonStyle(FButtonStyle);
        if (FButtonParentCtlXP) b->SetCtlXP(CtlXP());
        b->SetHideHint(false);
    }
}

int TZEVButtonPanel::AddButton() {
    // The handler is off while the item is made, since adding one can report more than one change;
    // the buttons then take the CtlXP mode once, below. The scope exit puts the handler back even
    // if Add throws.
    FButtons->OnChange = nullptr;
    TZEVSpecialButton* item = nullptr;
    {
        TScopeExit restoreOnChange([&] { FButtons->OnChange = [this](TObject* Sender) { GetBtnsChange(Sender); }; });
        item = FButtons->Add();
    }
    GetBtnsChange(FButtons.get());
    SetBorders();
    return item->Index();
}

void TZEVButtonPanel::InsertButton(int Index) {
    FButtons->OnChange = nullptr;
    {
        TScopeExit restoreOnChange([&] { FButtons->OnChange = [this](TObject* Sender) { GetBtnsChange(Sender); }; });
        FButtons->Insert(Index);
    }
    GetBtnsChange(FButtons.get());
    SetBorders();
}

void TZEVButtonPanel::SetBorders() {
    if (FLayingOut || FButtons == nullptr) return;
    const TComponentState s = ComponentState();
    if (s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying)) return;
    FLayingOut = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FLayingOut};
    const Integer ext = Bevel()->Mode() == bmWindows ? 0 : BevelExt();
    TRect r = ClientRect();
    r = {r.Left + ext, r.Top + ext, r.Right - ext, r.Bottom - ext};
    const int n = FButtons->Count();
    // One column at least, even for an empty list or a panel narrower than a button, and no more
    // columns than buttons otherwise.
    const int columns = std::max(1, std::min(r.Width() / FButtonWidth, n));
    int rows = 1;
    if (columns < n) {
        // The loops below end at the smallest row count that holds all buttons. Five 20 by 20
        // buttons in a 70 by 50 area give 3 columns and 50 / 20 = 2 rows; 3 * 2 exceeds 5, so rows
        // drops to 1, then 3 * 1 is below 5 and rows returns to 2.
        rows = r.Height() / FButtonHeight;
        if (columns == 1 && n < rows) rows = n;
        if (rows <= 0) rows = 1;
        while (columns * rows > n) --rows;
        while (columns * rows < n) ++rows;
    }
    SetBounds(Left(), Top(), columns * FButtonWidth + 2 * ext, rows * FButtonHeight + 2 * ext + 1);
    for (int i = 0; i < n; ++i) {
        TZEVSpeedButton* b = ItemButton(i);
        if (b == nullptr) break;
        // In that example button 4 lands in column 4 % 3 = 1 and row 4 / 3 = 1.
        b->SetBounds((i % columns) * FButtonWidth + r.Left, ((i / columns) % rows) * FButtonHeight + r.Top,
                     FButtonWidth, FButtonHeight);
        // With OnButtonClick set, this takes the place of the item's DoClick as the speed button's
        // handler, from the next layout on.
        if (OnButtonClick) b->OnClick = [this](TObject* Sender) { DoBtnClick(Sender); };
    }
}

void TZEVButtonPanel::DoBtnClick(TObject* Sender) {
    auto* b = dynamic_cast<TZEVSpeedButton*>(Sender);
    if (OnButtonClick && b != nullptr) OnButtonClick(this, b, b->Tag());
}

void TZEVButtonPanel::Loaded() {
    // The base call comes first because it clears csLoading, and SetBorders returns while that is
    // set.
    TZEVCustomPanelFill::Loaded();
    if (FButtonParentCtlXP) SetCustomButtonsXPMode(CtlXP());
    SetBorders();
}

void TZEVButtonPanel::WndProc(TMessage& Message) {
    TZEVCustomPanelFill::WndProc(Message);
    if (Message.Msg == WM_SIZE && !IsLoading() && !IsDestroying()) SetBorders();
}
