/*
 * Builds a combo box from an outer window that paints the field and arrow, an edit over the field
 * in the styles that allow typing, and a list that is a popup or, in the simple style, a child.
 * The outer control owns the items and the selected index; the list stores no strings and reads
 * them back. Keys and clicks end in UserSelect or HideList, which report through Notify as
 * WM_COMMAND to the parent window. WndProc turns the returning CN_COMMAND into events.
 * DefaultHandler answers the CB_ messages.
 */
#include "platform/ui/controls/ComboBox.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Colors.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/rtl/Clock.h"
#include "platform/win/DroppedLists.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

// ---- the edit of the drop-down and simple styles ---------------------------------------------

// A borderless edit over the combo's selection field. Keys typed into it go to the combo
// first (its key events, and the keys that move the selection or drop the list).
class TComboEditPart : public TCustomEdit {
public:
    explicit TComboEditPart(TCustomComboBox* Combo) : TCustomEdit(Combo), FCombo(Combo) {
        SetBorderStyle(bsNone);
        // The combo box selects the text itself when it hands the focus on.
        SetAutoSelect(false);
        // Tab stops at the combo box, whose WM_SETFOCUS passes the focus to this edit; a second
        // stop here would make Tab visit the control twice.
        FTabStop = false;
        SetParent(Combo);
    }

protected:
    void WndProc(TMessage& Message) override {
        switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // The order matters: the combo box's key events may swallow the key, then its list
            // navigation may take it, and only what is left edits the text.
            if (FCombo->DoKeyDown(Message)) return;
            if (FCombo->ComboKeyDown(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam))) return;
            break;
        case WM_CHAR:
            if (FCombo->DoKeyPress(Message)) return;
            if (FCombo->ComboChar(static_cast<char>(Message.WParam))) return;
            break;
        case WM_KEYUP:
            if (FCombo->DoKeyUp(Message)) return;
            break;
        case WM_KILLFOCUS:
            TCustomEdit::WndProc(Message);
            // Losing the focus cancels an open list rather than committing its highlight. The
            // combo box's own WM_KILLFOCUS sends no CBN_KILLFOCUS when it has an edit, so this is
            // the one that is sent.
            if (FCombo->FDroppedDown) FCombo->HideList(false);
            FCombo->Notify(CBN_KILLFOCUS);
            return;
        case WM_SETFOCUS:
            TCustomEdit::WndProc(Message);
            FCombo->Notify(CBN_SETFOCUS);
            return;
        default:
            break;
        }
        TCustomEdit::WndProc(Message);
    }

    void Change() override {
        TCustomEdit::Change();
        // Text put in by SetEditTextQuietly, such as that of a chosen item, must not be reported
        // as typing.
        if (FCombo->FSettingEdit) return;
        FCombo->Notify(CBN_EDITUPDATE);
        FCombo->Notify(CBN_EDITCHANGE);
    }

private:
    TCustomComboBox* FCombo;
};

// ---- the list: a popup window, or a child under the edit of the simple style -------------------

class TComboDropList : public TCustomListBox, private IDroppedList {
public:
    TComboDropList(TCustomComboBox* Combo, bool Popup) : TCustomListBox(Combo), FCombo(Combo), FPopup(Popup) {
        SetStyle(Combo->OwnerDrawn() ? lbVirtualOwnerDraw : lbVirtual);
        // Rows are fetched from the combo box's items when needed, so there is one copy of the
        // strings and Sync has only a count and a selection to pass on.
        OnData = [this](TWinControl*, int i, String& s) { s = FCombo->FItems[i]; };
        FTabStop = false;
        if (!Popup) SetParent(Combo);
        // The popup holds the mouse itself from dropping to closing.
        if (Popup) FControlStyle.exclude(csCaptureMouse);
    }

    void Sync() {
        // The count goes first, since the selection is only valid once the list has that many
        // rows. An index of -1 leaves no row selected.
        Perform(LB_SETCOUNT, static_cast<WPARAM>(FCombo->FItems.Count()), 0);
        Perform(LB_SETCURSEL, static_cast<WPARAM>(FCombo->FItemIndex), 0);
    }
    int Highlighted() { return ItemIndex(); }
    // A key-down of the open popup; true when the list took it.
    bool ListKey(Word Key, bool Alt) { return HandleDroppedListKey(Key, Alt, *this); }

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomListBox::CreateParams(Params);
        if (FCombo->FStyle == csOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
        if (!FPopup) return;
        // A child window would be clipped to its parent; as a popup the list can reach past the
        // form. The tool window style keeps it off the taskbar, and topmost keeps it above the
        // form.
        Params.Style &= ~static_cast<DWORD>(WS_CHILD | WS_TABSTOP | WS_VISIBLE);
        Params.Style |= static_cast<DWORD>(WS_POPUP) | static_cast<DWORD>(WS_BORDER);
        Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
        Params.ExStyle |= static_cast<DWORD>(WS_EX_TOOLWINDOW) | static_cast<DWORD>(WS_EX_TOPMOST);
        // The owner; none only where the params measure a list without a window.
        Params.WndParent = FCombo->HandleAllocated() ? FCombo->Handle() : nullptr;
    }

    // The popup is owned by the combo box's form, so its window is made only once the
    // combo box has its own: asked for before that, it is not made (as a child's is not
    // before its parent's), and whatever asked goes on without it.
    void CreateWnd() override {
        if (FPopup && !FCombo->HandleAllocated()) return;
        TCustomListBox::CreateWnd();
    }

    void WndProc(TMessage& Message) override {
        switch (Message.Msg) {
        case CN_DRAWITEM:
            // List rows are drawn by the combo box's own routine, so one OnDrawItem serves both
            // the list and the selection field.
            FCombo->CNDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
            Message.Result = 1;
            return;
        case CN_MEASUREITEM: {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
            int h = FCombo->ItemHeight();
            // The handler receives the common item height as its starting value and may leave it
            // as it is.
            if (FCombo->FStyle == csOwnerDrawVariable) FCombo->MeasureItem(static_cast<int>(m->itemID), h);
            m->itemHeight = static_cast<UINT>(h);
            Message.Result = 1;
            return;
        }
        case CN_COMMAND:
            // In the simple style a selection in the list is a choice at once. In the popup it
            // only moves the highlight, and HideList decides whether that becomes the choice.
            if (!FPopup && Message.WParamHi() == LBN_SELCHANGE) FCombo->UserSelect(ItemIndex());
            if (!FPopup && Message.WParamHi() == LBN_DBLCLK) FCombo->Notify(CBN_DBLCLK);
            return;
        default:
            break;
        }
        TCustomListBox::WndProc(Message);
    }

    void DefaultHandler(TMessage& Message) override {
        if (!FPopup) {
            TCustomListBox::DefaultHandler(Message);
            return;
        }
        // The popup follows the mouse as every dropped list does and never takes the focus.
        switch (Message.Msg) {
        case WM_MOUSEACTIVATE:
            // A click on the popup must not activate it, or the combo box would lose the focus and
            // close the list.
            Message.Result = MA_NOACTIVATE;
            return;
        case WM_MOUSEWHEEL:
            // Scrolling up stops at the first row.
            SetTopIndex(std::max(TopIndex() + DroppedListWheelRows(Message, ItemsPerPage()), 0));
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TWinControl::DefaultHandler(Message);
            return;
        default:
            break;
        }
        // Only a window gets the mouse: a message to a list without one yet (its count set
        // as the combo box is made) does not ask for it.
        if (HandleAllocated() && HandleDroppedListMouse(Handle(), Message, *this)) return;
        TCustomListBox::DefaultHandler(Message);
    }

private:
    // The rows and the closing of the popup, for the mouse and key handling it shares.
    int RowAt(TPoint ClientPoint) override { return ItemAtPos(ClientPoint, true); }
    int HighlightedRow() override { return ItemIndex(); }
    int RowCount() override { return FCombo->FItems.Count(); }
    int PageRows() override { return ItemsPerPage(); }
    void HighlightRow(int Row) override {
        // Mouse moves within the highlighted row change nothing.
        if (Row != ItemIndex()) SetItemIndex(Row);
    }
    // A row of zero or more commits, a negative one cancels. The row is highlighted first because
    // HideList takes the highlighted row as the choice.
    void CloseList(int Row) override {
        if (Row >= 0) HighlightRow(Row);
        FCombo->HideList(Row >= 0);
    }

    TCustomComboBox* FCombo;
    bool FPopup;
};

// ---- the combo box ----------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas) {
    FCanvas->SetControl(this);
    // No csCaptureMouse: while the list is down the mouse belongs to the list.
    FControlStyle = TControlStyleSet{csSetCaption, csDoubleClicks, csFixedHeight};
    FTabStop = true;
    FParentColor = false;
    FColor = SystemColor(COLOR_WINDOW);
    // Each change to the items comes back through ItemsChanged, which adjusts the index and the
    // list.
    FItems.OnItemsChanged = [this](TItemsChange c, int i) { ItemsChanged(c, i); };
    // Makes the parts, as FList is still null; SetBounds below then already applies the fixed
    // height of the drop-down styles.
    SetStyle(csDropDown);
    SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() {
    // Detached first: the items outlive this body as a member, and a late notice would reach a
    // control that is already being taken apart.
    FItems.OnItemsChanged = nullptr;
    delete FCanvas;
    FCanvas = nullptr;
}

void TCustomComboBox::ItemsChanged(TItemsChange Change, int Index) {
    switch (Change) {
    case TItemsChange::Inserted:
        // Keeps the same item selected: with row 3 selected, an insertion at 1 makes it 4, one at
        // 5 leaves it. No selection, -1, stays -1.
        if (FItemIndex >= Index) ++FItemIndex;
        break;
    case TItemsChange::Deleted:
        // Deleting the selected item clears the selection but leaves the edit's text; only
        // clearing the whole list empties the edit.
        if (FItemIndex == Index) FItemIndex = -1;
        else if (FItemIndex > Index) --FItemIndex;
        break;
    case TItemsChange::Cleared:
        FItemIndex = -1;
        if (HasEdit()) SetEditTextQuietly("");
        break;
    case TItemsChange::Changed:
        if (Index < 0) FItemIndex = -1;
        break;
    }
    // The list is null before the constructor's SetStyle and after LeavePartsToWindow.
    if (FList != nullptr) FList->Sync();
    Invalidate();
}

// Gives up the edit and the list for good: with FPartsByWindow set, SetStyle only changes the
// style and recreates the window. Both pointers must be null before RecreateWnd, as DestroyWnd and
// LayoutParts use any part that is not.
void TCustomComboBox::LeavePartsToWindow() {
    FPartsByWindow = true;
    // The old parts leave their parent before they go.
    for (TWinControl* part : {static_cast<TWinControl*>(FEdit), static_cast<TWinControl*>(FList)}) {
        if (part == nullptr) continue;
        part->SetParent(nullptr);
        delete part;
    }
    FEdit = nullptr;
    FList = nullptr;
    RecreateWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FPartsByWindow) {
        if (Value == FStyle) return;
        FStyle = Value;
        if (FStyle != csSimple) SetHeight(FieldHeight() + 4);
        RecreateWnd();
        return;
    }
    // The same style is still worked through when the parts do not match it, as on the first call
    // from the constructor.
    if (Value == FStyle && (FEdit != nullptr) == HasEdit() && FList != nullptr) return;
    // Read before the parts go, since the edit holds the text. Coming from a list style, this is
    // the selected item's text, which then fills the new edit.
    String text = Text();
    FStyle = Value;
    // The old parts leave their parent before they go.
    for (TWinControl* part : {static_cast<TWinControl*>(FEdit), static_cast<TWinControl*>(FList)}) {
        if (part == nullptr) continue;
        part->SetParent(nullptr);
        delete part;
    }
    FEdit = nullptr;
    FList = nullptr;
    if (HasEdit()) {
        FEdit = new TComboEditPart(this);
        FEdit->SetMaxLength(FMaxLength);
        FEdit->SetCharCase(FCharCase);
        SetEditTextQuietly(text);
    }
    FList = new TComboDropList(this, FStyle != csSimple);
    FList->Sync();
    if (FStyle != csSimple) FList->SetVisible(false);
    // Four pixels cover the sunken edge above and below the field: a text 13 high gives a field of
    // 17 and a control of 21.
    if (FStyle != csSimple) SetHeight(FieldHeight() + 4);
    LayoutParts();
    RecreateWnd();
}

int TCustomComboBox::ItemIndex() {
    LRESULT r = Perform(CB_GETCURSEL, 0, 0);
    return r == CB_ERR ? -1 : static_cast<int>(r);
}

void TCustomComboBox::SetItemIndex(int Value) { Perform(CB_SETCURSEL, static_cast<WPARAM>(Value), 0); }

String TCustomComboBox::Text() {
    // The edit's text comes first, as it need not match any item; without an edit, the text is the
    // selected item's or empty.
    if (FEdit != nullptr) return FEdit->Text();
    if (FItemIndex >= 0 && FItemIndex < FItems.Count()) return FItems[FItemIndex];
    return "";
}

void TCustomComboBox::SetText(const String& Value) {
    if (FEdit != nullptr) {
        FEdit->SetText(Value);
        return;
    }
    // A drop-down list shows only its items: the text selects the item it names.
    int i = FindItemExact(FItems, Value);
    // Text that names no item is ignored, except that empty text clears the selection.
    if (i >= 0 || Value.empty()) SetItemIndex(i);
}

void TCustomComboBox::SetEditTextQuietly(const String& Text) {
    if (FEdit == nullptr) return;
    // The flag is held across the change so that the edit's Change does not notify. The whole text
    // is then left selected, ready to be typed over.
    FSettingEdit = true;
    FEdit->SetText(Text);
    FEdit->SelectAll();
    FSettingEdit = false;
}

void TCustomComboBox::SetDroppedDown(bool Value) { Perform(CB_SHOWDROPDOWN, Value ? 1 : 0, 0); }

int TCustomComboBox::ItemHeight() {
    // Without owner drawing the height follows the font, measured with a tall capital and a letter
    // with a descender; the stored FItemHeight is not used.
    if (!OwnerDrawn()) return TextExtent(Font()->Handle(), "Wg", 2).cy;
    return FItemHeight;
}

void TCustomComboBox::SetItemHeight(int Value) {
    if (Value <= 0) return;
    FItemHeight = Value;
    if (FStyle != csSimple) SetHeight(FieldHeight() + 4);
    Invalidate();
}

void TCustomComboBox::SetMaxLength(int Value) {
    FMaxLength = std::max(Value, 0);
    if (FEdit != nullptr) FEdit->SetMaxLength(FMaxLength);
}

void TCustomComboBox::SetCharCase(TEditCharCase Value) {
    FCharCase = Value;
    if (FEdit != nullptr) FEdit->SetCharCase(Value);
}

int TCustomComboBox::SelStart() { return FEdit != nullptr ? FEdit->SelStart() : 0; }
void TCustomComboBox::SetSelStart(int Value) {
    if (FEdit != nullptr) FEdit->SetSelStart(Value);
}
int TCustomComboBox::SelLength() { return FEdit != nullptr ? FEdit->SelLength() : 0; }
void TCustomComboBox::SetSelLength(int Value) {
    if (FEdit != nullptr) FEdit->SetSelLength(Value);
}
String TCustomComboBox::SelText() { return FEdit != nullptr ? FEdit->SelText() : ""; }
void TCustomComboBox::SelectAll() {
    if (FEdit != nullptr) FEdit->SelectAll();
}

void TCustomComboBox::Clear() {
    SetText("");
    FItems.Clear();
}

bool TCustomComboBox::Focused() {
    // The keyboard focus normally sits in the edit, so the combo box counts as focused when its
    // edit is.
    if (FEdit != nullptr && FEdit->Focused()) return true;
    return TWinControl::Focused();
}

HWND TCustomComboBox::EditHandle() {
    // Stops before asking the edit for a handle while the combo box has no window of its own.
    if (FEdit == nullptr || !HandleAllocated()) return nullptr;
    return FEdit->Handle();
}

void TCustomComboBox::SetFocus() {
    TWinControl::SetFocus();
    if (FEdit != nullptr && HandleAllocated() && !FEdit->Focused()) ::SetFocus(FEdit->Handle());
}

// ---- events --------------------------------------------------------------------------------------

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    // OnSelect takes the place of OnChange for a choice from the list: OnChange runs only when no
    // OnSelect is set.
    if (OnSelect) OnSelect(this);
    else Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// A handler replaces the default drawing entirely, background included. An index outside the
// items, such as -1 for an empty field, fills the background and draws no text.
void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems.Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems[Index]);
}

void TCustomComboBox::CNDrawItem(DRAWITEMSTRUCT& Item) {
    DrawOwnerDrawItem(FCanvas, Font(), FColor, Item,
                      [this](int Index, TRect Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
}

// ---- geometry and painting ---------------------------------------------------------------------

int TCustomComboBox::FieldHeight() {
    int h = OwnerDrawn() ? FItemHeight : ItemHeight();
    // Two pixels of room above and below the text: 13 becomes 17.
    return h + 4;
}

TRect TCustomComboBox::ButtonRect() {
    if (FStyle == csSimple) return TRect();
    TRect c = ClientRect();
    return Rect(c.Right - GetSystemMetrics(SM_CXVSCROLL), c.Top, c.Right, c.Bottom);
}

TRect TCustomComboBox::FieldRect() {
    TRect c = ClientRect();
    if (FStyle == csSimple) return Rect(0, 0, c.Right, std::min(c.Bottom, FieldHeight()));
    // One pixel in from the client area, and stopping one short of the arrow button.
    return Rect(c.Left + 1, c.Top + 1, ButtonRect().Left - 1, c.Bottom - 1);
}

// In the drop-down styles a requested height is dropped: asking for 100 with a font 13 high still
// gives 21. Before the parts exist the given height is used.
void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The drop-down styles are as high as their selection field.
    if (FStyle != csSimple && (FList != nullptr || FPartsByWindow)) AHeight = FieldHeight() + 4;
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    LayoutParts();
}

void TCustomComboBox::LayoutParts() {
    TRect f = FieldRect();
    // The width is held at zero or more, since a very narrow control would otherwise produce a
    // negative one. The popup is not placed here; ShowList sizes it each time it opens.
    if (FEdit != nullptr) FEdit->SetBounds(f.Left + 1, f.Top, std::max(f.Width() - 1, 0), f.Height());
    if (FStyle == csSimple && FList != nullptr) {
        TRect c = ClientRect();
        FList->SetBounds(0, f.Bottom, c.Right, std::max(c.Bottom - f.Bottom, 0));
    }
}

void TCustomComboBox::PaintWindow(HDC DC) {
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(Enabled() ? FColor : SystemColor(COLOR_BTNFACE));
    FCanvas->FillRect(ClientRect());
    if (FStyle != csSimple) {
        TRect b = ButtonRect();
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (FDroppedDown) state |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled()) state |= DFCS_INACTIVE;
        DrawFrameControl(DC, &b, DFC_SCROLL, state);
    }
    // The canvas only borrows the paint's device context and must let it go before the next use.
    // The owner-draw path below sends a message that draws on this same canvas, so it is released
    // here and taken again for the plain styles.
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    // The edit covers the field and paints itself.
    if (HasEdit()) return;

    // The selection field of the drop-down list styles.
    TRect f = FieldRect();
    // While the list is down the highlight is shown there, not in the field.
    const bool focused = Focused() && !FDroppedDown;
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_COMBOBOX;
    // No selection becomes the unsigned form of -1, the value Windows uses for an empty
    // owner-drawn field; the item's object below is read only when there is a selection.
    d.itemID = static_cast<UINT>(FItemIndex);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = ODS_COMBOBOXEDIT | (focused ? UINT(ODS_SELECTED | ODS_FOCUS) : 0u) | (Enabled() ? 0u : UINT(ODS_DISABLED));
    d.hwndItem = Handle();
    d.hDC = DC;
    d.rcItem = f;
    d.itemData = FItemIndex >= 0 ? reinterpret_cast<UINT_PTR>(FItems.Objects(FItemIndex)) : 0;
    if (OwnerDrawn()) {
        HWND parent = GetParent(Handle());
        // Sent to the parent as a system combo box would send it, and handled when it returns as
        // CN_DRAWITEM. Without a parent window it is drawn directly.
        if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
        else CNDrawItem(d);
        return;
    }
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(focused ? SystemColor(COLOR_HIGHLIGHT) : FColor);
    FCanvas->Font()->SetColor(static_cast<Cardinal>(
        focused ? SystemColor(COLOR_HIGHLIGHTTEXT)
                : (Enabled() ? static_cast<TColor>(Font()->Color()) : SystemColor(COLOR_GRAYTEXT))));
    FCanvas->FillRect(f);
    // Centres the text: a field 15 high with text 13 high starts it one pixel down.
    if (FItemIndex >= 0) FCanvas->TextOut(f.Left + 2, f.Top + (f.Height() - ItemHeight()) / 2, FItems[FItemIndex]);
    if (focused) FCanvas->DrawFocusRect(f);
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

// ---- the drop-down ------------------------------------------------------------------------------

void TCustomComboBox::ShowList() {
    if (FDroppedDown || FStyle == csSimple || !HandleAllocated()) return;
    // Sent before anything is measured, so an OnDropDown handler can still fill the items; the
    // list is synchronised after it.
    Notify(CBN_DROPDOWN);
    FList->HandleNeeded();
    FList->Sync();
    // With a limit of 8, three items show three rows, fifty show eight, and an empty list still
    // opens one row high. FDropDownCount must be at least 1, as std::clamp needs its lower bound
    // not to exceed the upper.
    int rows = std::clamp(FItems.Count(), 1, FDropDownCount);
    int height = 0;
    for (int i = 0; i < rows; ++i) {
        TRect r;
        // Rows are measured one by one because those of the variable style can differ. With no
        // items, the common item height stands in for the single empty row.
        FList->Perform(LB_GETITEMRECT, static_cast<WPARAM>(std::min(i, std::max(FItems.Count() - 1, 0))),
                       reinterpret_cast<LPARAM>(&r));
        height += FItems.Count() > 0 ? r.Height() : ItemHeight();
    }
    height += 2;  // the popup's border
    int width = std::max(Width(), FDroppedWidth);
    // Client coordinates start inside the two-pixel edge, so -2 and Height() - 2 give the
    // control's outer left and bottom edges.
    TPoint below = ClientToScreen({-2, Height() - 2});
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int top = below.Y;
    // A list that would pass the bottom of the screen opens upwards, ending at the control's top
    // edge. On a screen 768 high, a control from 679 to 700 and a list 106 high would reach 806,
    // so the list starts at 573.
    if (top + height > screenHeight) top = ClientToScreen({0, -2}).Y - height;
    SetWindowPos(FList->Handle(), HWND_TOPMOST, below.X, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Gives the control object the same bounds as the window just shown.
    FList->SetBounds(below.X, top, width, height);
    // At its size, the list shows its first rows, scrolled as far as it takes to show the
    // highlighted item: the selected one, in a drop-down the one that matches the edit's text.
    const int highlighted = FEdit != nullptr ? FindItemExact(FItems, FEdit->Text()) : FItemIndex;
    FList->SetTopIndex(0);
    FList->Perform(LB_SETCURSEL, static_cast<WPARAM>(highlighted), 0);
    FDroppedDown = true;
    // With the capture, clicks outside the popup reach it too, so that they can close it.
    SetCapture(FList->Handle());
    Invalidate();
}

void TCustomComboBox::HideList(bool Commit) {
    if (!FDroppedDown) return;
    // Cleared before anything else, since releasing the capture, hiding and notifying can all lead
    // back here; the nested call then returns at once.
    FDroppedDown = false;
    // Read before the handlers run, as they may change the items or the highlight.
    int chosen = FList->Highlighted();
    if (GetCapture() == FList->Handle()) ReleaseCapture();
    ShowWindow(FList->Handle(), SW_HIDE);
    Invalidate();
    // The list is already hidden when handlers run. A committed choice sends CBN_SELCHANGE if it
    // changed something, then CBN_SELENDOK, then CBN_CLOSEUP. Committing with no row highlighted
    // counts as a cancel.
    if (Commit && chosen >= 0) {
        UserSelect(chosen);
        Notify(CBN_SELENDOK);
    } else {
        Notify(CBN_SELENDCANCEL);
    }
    Notify(CBN_CLOSEUP);
}

void TCustomComboBox::UserSelect(int Index) {
    if (Index < 0 || Index >= FItems.Count()) return;
    bool changed = Index != FItemIndex;
    FItemIndex = Index;
    if (FEdit != nullptr) {
        // Typed text counts as well: choosing the row that is already selected after editing its
        // text restores the text and reports a change.
        changed |= FEdit->Text() != FItems[Index];
        SetEditTextQuietly(FItems[Index]);
    }
    if (FList != nullptr) FList->Perform(LB_SETCURSEL, static_cast<WPARAM>(Index), 0);
    Invalidate();
    // Last, so that handlers see the index, edit and list in agreement. Choosing the same
    // unchanged row sends nothing.
    if (changed) Notify(CBN_SELCHANGE);
}

// Returns true when the key is used up; on false the caller lets the edit or the default handling
// have it.
bool TCustomComboBox::ComboKeyDown(Word Key, TShiftState Shift) {
    const bool alt = Shift.contains(ssAlt);
    // An open list gets the key first, and its answer is final: nothing below runs until it
    // closes.
    if (FDroppedDown) return FList->ListKey(Key, alt);
    if (DroppedListToggleKey(Key, alt)) {
        ShowList();
        return true;
    }
    if (alt) return false;
    if (FEdit != nullptr && (Key == VK_HOME || Key == VK_END)) return false;  // the edit's own keys
    int current = FItemIndex;
    // With an edit, movement starts from the item the text names, not from the last choice; text
    // that matches no item counts as no current row.
    if (FEdit != nullptr) current = FindItemExact(FItems, FEdit->Text());
    const std::optional<int> row = DroppedListKeyRow(Key, current, FItems.Count(), FDropDownCount);
    // An empty result means the key does not move the selection.
    if (!row) return false;
    // Without a current item, Up and PageUp come in from the end.
    const int target = current < 0 && (Key == VK_UP || Key == VK_PRIOR) ? FItems.Count() - 1 : *row;
    // In an empty list Up gives 0 - 1, so nothing is selected, yet the key is still used up. With
    // five items and no current one, Up selects row 4.
    if (target >= 0) UserSelect(target);
    return true;
}

bool TCustomComboBox::ComboChar(char Ch) {
    unsigned char c = static_cast<unsigned char>(Ch);
    // Characters belong to the edit, except Enter and Escape while the list is open.
    if (FEdit != nullptr) return FDroppedDown && (c == '\r' || c == 0x1B);  // typed into the edit
    if (c < 0x20) return c == '\r' || c == 0x1B;
    int current = FDroppedDown ? FList->Highlighted() : FItemIndex;
    // Looks for the item the typed characters lead to, starting from the highlighted row of an
    // open list or the selected row of a closed one. A character that finds nothing is still used
    // up.
    int i = FTyped.Index(FItems, Ch, current, GetTickCount());
    if (i < 0) return true;
    // In an open list typing moves only the highlight, so Escape can still cancel; in a closed one
    // it selects and notifies at once.
    if (FDroppedDown) FList->SetItemIndex(i);
    else UserSelect(i);
    return true;
}

// ---- the window --------------------------------------------------------------------------------

void TCustomComboBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // Indexed by FStyle, so the entries must stay in the order of the TComboBoxStyle values, and a
    // new style needs its own entry.
    static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    Params.Style |= static_cast<DWORD>(WS_VSCROLL) | CBS_HASSTRINGS | CBS_AUTOHSCROLL | styles[FStyle];
    Params.Style &= ~static_cast<DWORD>(WS_VSCROLL);  // the scroll bar belongs to the list
    // Keeps the background fill in PaintWindow from painting over the edit and the simple style's
    // list.
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomComboBox::CreateWnd() {
    TWinControl::CreateWnd();
    // Placed again now that the client area comes from a real window, edge included.
    LayoutParts();
}

void TCustomComboBox::DestroyWnd() {
    // Closed while the window still exists, because Notify sends nothing without a handle.
    if (FDroppedDown) HideList(false);
    // The popup is not a child of this window and would not go with it, so it is destroyed here;
    // the simple style's list goes with its parent.
    if (FList != nullptr && FStyle != csSimple) FList->DestroyHandle();
    TWinControl::DestroyWnd();
}

void TCustomComboBox::Notify(int Code) {
    if (!HandleAllocated()) return;
    HWND parent = GetParent(Handle());
    // Packed as WM_COMMAND expects: the control's id in the low word, the notification code in the
    // high word. Without a parent window the control handles the code itself as CN_COMMAND.
    WPARAM w = MAKEWPARAM(static_cast<Word>(GetWindowLong(Handle(), GWL_ID)), static_cast<Word>(Code));
    if (parent != nullptr) SendMessage(parent, WM_COMMAND, w, reinterpret_cast<LPARAM>(Handle()));
    else Perform(CN_COMMAND, w, reinterpret_cast<LPARAM>(Handle()));
}

void TCustomComboBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        switch (static_cast<short>(Message.WParamHi())) {
        case CBN_DBLCLK: DblClick(); break;
        case CBN_EDITCHANGE: Change(); break;
        case CBN_DROPDOWN: DropDown(); break;
        case CBN_SELCHANGE:
            // A choice raises OnClick first, then OnSelect or, without that, OnChange.
            Click();
            Select();
            break;
        case CBN_CLOSEUP: CloseUp(); break;
        default: break;
        }
        return;
    case CN_DRAWITEM:
        CNDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
        Message.Result = 1;
        return;
    case WM_SETTEXT:
        TWinControl::WndProc(Message);
        SetText(Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "");
        return;
    case WM_SIZE:
        TWinControl::WndProc(Message);
        LayoutParts();
        return;
    case CM_FONTCHANGED:
        TWinControl::WndProc(Message);
        if (FEdit != nullptr) FEdit->SetFont(Font());
        if (FList != nullptr) FList->SetFont(Font());
        // The height follows the font, so it is set again after the parts have received the new
        // one.
        if (FStyle != csSimple) SetHeight(FieldHeight() + 4);
        return;
    case CM_ENABLEDCHANGED:
        TWinControl::WndProc(Message);
        if (FEdit != nullptr) FEdit->SetEnabled(Enabled());
        return;
    case WM_MOUSEWHEEL:
        // The wheel scrolls the open list; the selection stays.
        if (!FDroppedDown) break;
        // Passed on as it came; the list's own handler turns it into rows to scroll. With the list
        // closed, the wheel gets the inherited handling.
        FList->Perform(Message.Msg, Message.WParam, Message.LParam);
        Message.Result = 1;
        return;
    default:
        break;
    }
    TWinControl::WndProc(Message);
}

String TCustomComboBox::GetTextBuf() { return Text(); }

void TCustomComboBox::DefaultHandler(TMessage& Message) {
    const int count = FItems.Count();
    // The narrowing to LONG turns a WPARAM made from -1 back into a negative number, so it is
    // refused instead of passing as a huge index.
    auto valid = [&](WPARAM i) { return static_cast<int>(static_cast<LONG>(i)) >= 0 && static_cast<int>(i) < count; };
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        // While the list is open it also claims Enter and Escape, which would otherwise go to the
        // dialog's default and cancel buttons.
        if (FDroppedDown) Message.Result |= DLGC_WANTALLKEYS;
        return;
    case WM_SETFOCUS:
        TWinControl::DefaultHandler(Message);
        // The edit reports CBN_SETFOCUS itself when it receives the focus, so it is sent from here
        // only when there is no edit.
        if (FEdit != nullptr) {
            ::SetFocus(FEdit->Handle());
            FEdit->SelectAll();
        } else {
            Notify(CBN_SETFOCUS);
        }
        Invalidate();
        return;
    case WM_KILLFOCUS:
        TWinControl::DefaultHandler(Message);
        // The focus moving into the control's own edit is not a loss, and an open list stays open.
        if (FEdit == nullptr || reinterpret_cast<HWND>(Message.WParam) != FEdit->Handle()) {
            if (FDroppedDown) HideList(false);
            if (FEdit == nullptr) Notify(CBN_KILLFOCUS);
        }
        Invalidate();
        return;
    case WM_KEYDOWN:
        if (ComboKeyDown(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam))) return;
        break;
    case WM_SYSKEYDOWN:
        // WM_SYSKEYDOWN is treated as a key pressed with Alt, whatever the key data gives.
        if (ComboKeyDown(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam) + TShiftState{ssAlt}))
            return;
        break;
    case WM_CHAR:
        if (ComboChar(static_cast<char>(Message.WParam))) return;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!Focused() && CanFocus()) SetFocus();
        TPoint p = LParamToPoint(Message.LParam);
        // Without an edit a click anywhere toggles the list; with one, only a click on the arrow
        // does. The simple style has nothing to drop.
        if (FStyle != csSimple && (FEdit == nullptr || PtInRect(ButtonRect(), p))) {
            if (FDroppedDown) HideList(false);
            else ShowList();
        }
        return;
    }
    case CB_ADDSTRING:
        Message.Result = FItems.Add(Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "");
        return;
    case CB_INSERTSTRING: {
        int at = static_cast<int>(static_cast<LONG>(Message.WParam));
        // With three items, 3 and -1 both append, while 4 is refused.
        if (at > count) {
            Message.Result = CB_ERR;
            return;
        }
        if (at < 0) at = count;
        FItems.Insert(at, Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "");
        Message.Result = at;
        return;
    }
    case CB_DELETESTRING:
        if (!valid(Message.WParam)) {
            Message.Result = CB_ERR;
            return;
        }
        FItems.Delete(static_cast<int>(Message.WParam));
        // Counted again, since the count taken on entry still includes the deleted item.
        Message.Result = FItems.Count();
        return;
    case CB_RESETCONTENT:
        FItems.Clear();
        return;
    case CB_GETCOUNT:
        Message.Result = count;
        return;
    case CB_GETCURSEL:
        Message.Result = FItemIndex < 0 ? CB_ERR : FItemIndex;
        return;
    case CB_SETCURSEL: {
        int i = static_cast<int>(static_cast<LONG>(Message.WParam));
        // An index out of range clears both the selection and the edit's text. Unlike UserSelect,
        // this path sends no CBN_SELCHANGE.
        FItemIndex = valid(Message.WParam) ? i : -1;
        if (FEdit != nullptr) SetEditTextQuietly(FItemIndex >= 0 ? FItems[FItemIndex] : "");
        if (FList != nullptr) FList->Perform(LB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
        Invalidate();
        Message.Result = FItemIndex < 0 ? CB_ERR : FItemIndex;
        return;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        if (!valid(Message.WParam)) {
            Message.Result = CB_ERR;
            return;
        }
        const String s = FItems[static_cast<int>(Message.WParam)];
        // The caller's buffer must hold the text and its terminating zero, which the returned
        // length leaves out: "Red" copies four bytes and returns 3.
        if (Message.Msg == CB_GETLBTEXT && Message.LParam != 0)
            std::memcpy(reinterpret_cast<char*>(Message.LParam), s.c_str(), s.size() + 1);
        Message.Result = static_cast<LRESULT>(s.size());
        return;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
        String s = Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "";
        int after = static_cast<int>(static_cast<LONG>(Message.WParam));
        int i = Message.Msg == CB_FINDSTRINGEXACT ? FindItemExact(FItems, s, after) : FindItemPrefix(FItems, s, after);
        // CB_SELECTSTRING searches by prefix and then selects through CB_SETCURSEL, so no change
        // is notified.
        if (i >= 0 && Message.Msg == CB_SELECTSTRING) Perform(CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        Message.Result = i < 0 ? CB_ERR : i;
        return;
    }
    case CB_SHOWDROPDOWN:
        if (Message.WParam != 0) ShowList();
        else HideList(false);
        Message.Result = 1;
        return;
    case CB_GETDROPPEDSTATE:
        Message.Result = FDroppedDown ? 1 : 0;
        return;
    case CB_GETDROPPEDCONTROLRECT:
        // Gives the control and a full list together, in screen coordinates, counting
        // FDropDownCount rows however few items there are: 21 + 8 * 13 + 2 = 127 for eight rows of
        // 13. It takes the list to open downwards.
        if (Message.LParam != 0) {
            TRect r = BoundsRect();
            TPoint origin = FParent != nullptr ? FParent->ClientToScreen({r.Left, r.Top}) : TPoint{r.Left, r.Top};
            r = Bounds(origin.X, origin.Y, std::max(Width(), FDroppedWidth),
                       Height() + FDropDownCount * ItemHeight() + 2);
            *reinterpret_cast<TRect*>(Message.LParam) = r;
        }
        Message.Result = 1;
        return;
    case CB_SETDROPPEDWIDTH:
        FDroppedWidth = static_cast<int>(Message.WParam);
        // The list is never narrower than the control, so a smaller setting is stored but has no
        // visible effect.
        Message.Result = std::max(Width(), FDroppedWidth);
        return;
    case CB_GETDROPPEDWIDTH:
        Message.Result = std::max(Width(), FDroppedWidth);
        return;
    case CB_GETITEMDATA:
        Message.Result = valid(Message.WParam) ? reinterpret_cast<LRESULT>(FItems.Objects(static_cast<int>(Message.WParam)))
                                               : CB_ERR;
        return;
    case CB_SETITEMDATA:
        if (!valid(Message.WParam)) {
            Message.Result = CB_ERR;
            return;
        }
        FItems.SetObjects(static_cast<int>(Message.WParam), reinterpret_cast<TObject*>(Message.LParam));
        return;
    case CB_SETITEMHEIGHT:
        // Index -1 means the selection field, whose height also resizes the control. For an
        // owner-drawn list any other index changes the row height alone, without resizing the
        // control at once.
        if (static_cast<LONG>(Message.WParam) == -1 || !OwnerDrawn()) SetItemHeight(Message.LParamLo());
        else FItemHeight = Message.LParamLo();
        return;
    case CB_GETITEMHEIGHT:
        Message.Result = static_cast<LONG>(Message.WParam) == -1 ? FieldHeight() : ItemHeight();
        return;
    case CB_LIMITTEXT:
        SetMaxLength(static_cast<int>(Message.WParam));
        Message.Result = 1;
        return;
    case CB_GETEDITSEL: {
        int a = SelStart(), b = a + SelLength();
        if (Message.WParam != 0) *reinterpret_cast<DWORD*>(Message.WParam) = static_cast<DWORD>(a);
        if (Message.LParam != 0) *reinterpret_cast<DWORD*>(Message.LParam) = static_cast<DWORD>(b);
        // The packed result keeps only 16 bits of each position; the two optional pointers receive
        // the full values.
        Message.Result = MAKELONG(static_cast<Word>(a), static_cast<Word>(b));
        return;
    }
    case CB_SETEDITSEL:
        if (FEdit == nullptr) {
            Message.Result = CB_ERR;
            return;
        }
        // Each half is widened with its sign, so 0xFFFF reaches the edit as -1, which EM_SETSEL
        // treats specially, and not as position 65535.
        FEdit->Perform(EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(Message.LParamLo())),
                       static_cast<LPARAM>(static_cast<SHORT>(Message.LParamHi())));
        Message.Result = 1;
        return;
    case CB_GETTOPINDEX:
        Message.Result = FList != nullptr ? FList->TopIndex() : 0;
        return;
    case CB_SETTOPINDEX:
        if (FList != nullptr) FList->SetTopIndex(static_cast<int>(Message.WParam));
        return;
    case CB_SETEXTENDEDUI:
    case CB_GETEXTENDEDUI:
    case CB_SETHORIZONTALEXTENT:
    case CB_GETHORIZONTALEXTENT:
        // These four are accepted without effect, and their getters report 0.
        Message.Result = 0;
        return;
    default:
        break;
    }
    TWinControl::DefaultHandler(Message);
}
