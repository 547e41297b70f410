/*
 * Runs a list box without the system's own: items, selection, scrolling and painting are kept
 * here, and DefaultHandler answers the LB_ messages, the mouse and the keys. Many of the public
 * properties go through those same messages with Perform, so calling code and message senders
 * share one path. The string list reports its changes to ItemsChanged, which keeps the selection
 * flags, cached heights and indexes in step. The virtual styles hold only a count and ask OnData
 * for each text. Notifications go through Notify to the parent window, or straight to the control
 * when it has none.
 */
#include "platform/ui/controls/ListBox.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Colors.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Clock.h"
#include "platform/win/DroppedLists.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

// The mask keeps bits 0 to 9 and bit 12; bits 10 and 11 are dropped.
TOwnerDrawState OwnerDrawState(UINT ItemState) {
    // ODS_ bit n is the state's member n.
    return TOwnerDrawState::fromBits(ItemState & 0x13FF);
}

// The highlight colours are set before DrawItem is called, so a handler that just fills and writes
// shows a selected row correctly. The focus frame comes last, because the fill would paint over
// it.
void DrawOwnerDrawItem(TCanvas* Canvas, TFont* Font, TColor Color, const DRAWITEMSTRUCT& Item,
                       const std::function<void(int Index, TRect Rect, TOwnerDrawState State)>& DrawItem) {
    TOwnerDrawState state = OwnerDrawState(Item.itemState);
    Canvas->Lock();
    Canvas->SetHandle(Item.hDC);
    Canvas->Font()->Assign(Font);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    // An itemID of -1 stands for no item, as in the focus drawing of an empty list. It becomes a
    // negative index here, so the row is filled without calling DrawItem.
    const int index = static_cast<int>(Item.itemID);
    if (index >= 0 && state.contains(odSelected)) {
        Canvas->Brush()->SetColor(SystemColor(COLOR_HIGHLIGHT));
        Canvas->Font()->SetColor(static_cast<Cardinal>(SystemColor(COLOR_HIGHLIGHTTEXT)));
    }
    if (index >= 0)
        DrawItem(index, Item.rcItem, state);
    else
        Canvas->FillRect(Item.rcItem);
    if (state.contains(odFocused)) Canvas->DrawFocusRect(Item.rcItem);
    Canvas->SetHandle(nullptr);
    Canvas->Unlock();
}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas) {
    FCanvas->SetControl(this);
    FControlStyle = TControlStyleSet{csSetCaption, csOpaque, csCaptureMouse};
    SetBounds(0, 0, 121, 97);
    FTabStop = true;
    FParentColor = false;
    FColor = SystemColor(COLOR_WINDOW);
    FItems.OnItemsChanged = [this](TItemsChange c, int i) { ItemsChanged(c, i); };
}

TCustomListBox::~TCustomListBox() {
    // Unhooked first, so that the list's own destruction cannot call back into a control that is
    // already partly gone.
    FItems.OnItemsChanged = nullptr;
    delete FCanvas;
    FCanvas = nullptr;
}

// ---- items and selection ------------------------------------------------------------------

int TCustomListBox::Count() const { return (FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw) ? FCount : FItems.Count(); }

// LB_SETCOUNT does the work and refuses when the style is not virtual; a negative count is taken
// as 0.
void TCustomListBox::SetCount(int Value) { Perform(LB_SETCOUNT, static_cast<WPARAM>(std::max(Value, 0)), 0); }

// An index out of range gives an empty text instead of an error, and so does a virtual list
// without an OnData handler.
String TCustomListBox::ItemText(int Index) {
    if (Index < 0 || Index >= Count()) return "";
    if (VirtualStyle()) {
        String s;
        if (OnData) OnData(this, Index, s);
        return s;
    }
    return FItems[Index];
}

// Keeps everything stored per item in line with the list. A height of -1 means not measured yet,
// so HeightOf asks again when the row is next laid out.
void TCustomListBox::ItemsChanged(TItemsChange Change, int Index) {
    // Inserting at 2 moves an index of 2 to 3 and one of 5 to 6, while 1 and the -1 for none stay
    // as they are.
    auto shift = [&](int& i, int by) {
        if (i >= Index) i += by;
    };
    switch (Change) {
    case TItemsChange::Inserted:
        // The vectors can be shorter than the list, as they are brought to full size only when the
        // window is made or when first needed; the min keeps the insertion point inside them.
        FSelection.insert(FSelection.begin() + std::min<size_t>(Index, FSelection.size()), false);
        FHeights.insert(FHeights.begin() + std::min<size_t>(Index, FHeights.size()), -1);
        shift(FItemIndex, 1);
        shift(FCaretIndex, 1);
        break;
    case TItemsChange::Deleted:
        if (Index < static_cast<int>(FSelection.size())) FSelection.erase(FSelection.begin() + Index);
        if (Index < static_cast<int>(FHeights.size())) FHeights.erase(FHeights.begin() + Index);
        // Deleting the selected item leaves nothing selected, and deleting one before it moves the
        // index down with its item.
        if (FItemIndex == Index) FItemIndex = -1;
        else if (FItemIndex > Index) --FItemIndex;
        if (FCaretIndex >= Count()) FCaretIndex = Count() - 1;
        break;
    case TItemsChange::Cleared:
        FSelection.clear();
        FHeights.clear();
        FItemIndex = FCaretIndex = FAnchorIndex = -1;
        FTopIndex = 0;
        break;
    case TItemsChange::Changed:
        if (Index < 0) {  // reordered: the selection no longer means the same items
            FSelection.assign(Count(), false);
            FHeights.assign(Count(), -1);
            FItemIndex = -1;
        } else if (Index < static_cast<int>(FHeights.size())) {
            FHeights[Index] = -1;
        }
        break;
    }
    // Keeps the top on an existing item even without a window. Once there is one,
    // UpdateVertScrollBar pulls it back further, to the last full page.
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, Count() - 1));
    UpdateScrollBar();
    Invalidate();
}

// In a multiple selection LB_GETCURSEL answers with the caret, so this is then the caret's row and
// not necessarily a selected one.
int TCustomListBox::ItemIndex() {
    LRESULT r = Perform(LB_GETCURSEL, 0, 0);
    return r == LB_ERR ? -1 : static_cast<int>(r);
}

// In a multiple selection this moves only the caret and leaves the selection flags alone. In a
// single selection -1 clears the selection. Neither message sends LBN_SELCHANGE.
void TCustomListBox::SetItemIndex(int Value) {
    if (FMultiSelect) Perform(LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
    else Perform(LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (Value == FMultiSelect) return;
    FMultiSelect = Value;
    // The selection mode is a window style chosen in CreateParams, so the window is made anew to
    // take it up.
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    if (Value == FExtendedSelect) return;
    FExtendedSelect = Value;
    RecreateWnd();
}

bool TCustomListBox::Selected(int Index) {
    LRESULT r = Perform(LB_GETSEL, static_cast<WPARAM>(Index), 0);
    if (r == LB_ERR) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return r != 0;
}

// In a single selection, deselecting an item that is not the selected one does nothing, so the
// present selection is not lost by it.
void TCustomListBox::SetSelected(int Index, bool Value) {
    if (FMultiSelect) {
        if (Perform(LB_SETSEL, Value ? 1 : 0, Index) == LB_ERR)
            throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    } else if (Value) {
        SetItemIndex(Index);
    } else if (ItemIndex() == Index) {
        SetItemIndex(-1);
    }
}

int TCustomListBox::SelCount() { return static_cast<int>(Perform(LB_GETSELCOUNT, 0, 0)); }

int TCustomListBox::TopIndex() { return static_cast<int>(Perform(LB_GETTOPINDEX, 0, 0)); }
void TCustomListBox::SetTopIndex(int Value) { Perform(LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0); }

// A standard list takes its row height from the font, so FItemHeight counts only for owner-drawn
// lists.
int TCustomListBox::ItemHeight() {
    if (!OwnerDrawn()) return TextExtent(Font()->Handle(), "Wg", 2).cy;
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    FHeights.assign(Count(), -1);
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (Value == FItems.Sorted()) return;
    FItems.SetSorted(Value);
}

void TCustomListBox::SetIntegralHeight(bool Value) { FIntegralHeight = Value; }

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomListBox::Clear() {
    if (VirtualStyle()) SetCount(0);
    else FItems.Clear();
}

void TCustomListBox::ClearSelection() {
    if (FMultiSelect) Perform(LB_SETSEL, 0, -1);
    else SetItemIndex(-1);
}

void TCustomListBox::DeleteSelected() {
    if (FMultiSelect) {
        // Runs from the end, so that a deletion shifts only rows that have already been looked at.
        // Going up from 0, deleting item 2 would move item 3 into its place and the loop would
        // skip it.
        for (int i = Count() - 1; i >= 0; --i)
            if (Selected(i)) FItems.Delete(i);
    } else if (ItemIndex() >= 0) {
        FItems.Delete(ItemIndex());
    }
}

void TCustomListBox::SelectAll() {
    if (FMultiSelect) Perform(LB_SETSEL, 1, -1);
}

// ---- geometry ----------------------------------------------------------------------------------

bool TCustomListBox::OwnerDrawn() const {
    // Once the window has been created its recorded style decides, so a draw style changed in an
    // overriding CreateParams is honoured. Before that only FStyle can answer.
    if (FWindowStyle != 0) return (FWindowStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    return FStyle != lbStandard;
}

bool TCustomListBox::VariableHeights() const {
    if (FWindowStyle != 0) return (FWindowStyle & LBS_OWNERDRAWVARIABLE) != 0;
    return FStyle == lbOwnerDrawVariable;
}

// An index outside the list gets the common height, as does every row unless the heights vary.
// Otherwise the answer comes from FHeights, which is filled by sending CN_MEASUREITEM to the
// control itself, where WndProc passes it on to MeasureItem.
int TCustomListBox::HeightOf(int Index) {
    if (!VariableHeights() || Index < 0 || Index >= Count()) return ItemHeight();
    if (static_cast<int>(FHeights.size()) < Count()) FHeights.resize(Count(), -1);
    if (FHeights[Index] < 0) {
        // Each item is measured once, when it is first laid out.
        MEASUREITEMSTRUCT m;
        m.CtlType = ODT_LISTBOX;
        m.itemID = static_cast<UINT>(Index);
        m.itemHeight = static_cast<UINT>(FItemHeight);
        m.itemData = VirtualStyle() ? 0 : reinterpret_cast<UINT_PTR>(FItems.Objects(Index));
        Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
        // At least 1, so that each row takes up some space and the cached value cannot be mistaken
        // for the -1 of an unmeasured row.
        FHeights[Index] = std::max<int>(1, static_cast<int>(m.itemHeight));
    }
    return FHeights[Index];
}

// Counted from the top of the client area, so rows scrolled off above it are negative. With the
// top at item 2 and rows 16 high, item 4 is at 32 and item 0 at -32.
int TCustomListBox::ItemTop(int Index) {
    int y = 0;
    if (Index >= FTopIndex) {
        for (int i = FTopIndex; i < Index; ++i) y += HeightOf(i);
    } else {
        for (int i = Index; i < FTopIndex; ++i) y -= HeightOf(i);
    }
    return y;
}

// An index equal to Count() is accepted and gives the place where the next row would go; beyond
// that the rectangle stays as constructed. Horizontal scrolling moves the left edge out to the
// left, while the right edge stays at the client width.
TRect TCustomListBox::ItemRect(int Index) {
    TRect r;
    if (Index < 0 || Index > Count()) return r;
    int top = ItemTop(Index);
    int h = Index < Count() ? HeightOf(Index) : ItemHeight();
    return Rect(-FHorzPos, top, ClientWidth(), top + h);
}

// Walks down from the top row. In the empty space below the last row the answer is -1 with
// Existing and Count() without it; a point outside the client area gives -1 in both cases.
int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
    if (PtInRect(ClientRect(), Pos)) {
        int y = 0;
        for (int i = FTopIndex; i < Count(); ++i) {
            int h = HeightOf(i);
            if (Pos.Y >= y && Pos.Y < y + h) return i;
            y += h;
            if (y > ClientHeight()) break;
        }
        if (!Existing) return Count();
    }
    return -1;
}

// Counts the whole rows from the present top: rows 30 high in a client area of 100 give 3, as the
// fourth would end at 120. The answer is never 0, even when the first row is taller than the
// window.
int TCustomListBox::ItemsPerPage() {
    int h = ClientHeight(), y = 0, n = 0;
    for (int i = FTopIndex; i < Count(); ++i) {
        y += HeightOf(i);
        if (y > h) break;
        ++n;
    }
    return std::max(n, 1);
}

// Works back from the end while whole rows still fit, so a list of varying heights measures only
// about one page. Ten rows of 20 in a height of 90 leave room for four, so the last top is 6. An
// empty list gives 0.
int TCustomListBox::LastTopIndex() {
    int y = 0, first = Count();
    while (first > 0 && y + HeightOf(first - 1) <= ClientHeight()) y += HeightOf(--first);
    return std::min(first, std::max(Count() - 1, 0));  // the last item, when even it does not fit
}

// Scrolls no further than needed. A row above the top becomes the top; for one below, the top goes
// down until the rows from it to Index fit. With rows of 20 in a height of 60, going from top 0 to
// item 5 ends at top 3. A row taller than the window ends as the top itself.
void TCustomListBox::ScrollInView(int Index) {
    if (Index < 0 || Index >= Count()) return;
    int top = FTopIndex;
    if (Index < top) {
        top = Index;
    } else {
        int h = ClientHeight();
        while (top < Index) {
            int bottom = 0;
            for (int i = top; i <= Index; ++i) bottom += HeightOf(i);
            if (bottom <= h) break;
            ++top;
        }
    }
    if (top != FTopIndex) {
        FTopIndex = top;
        UpdateScrollBar();
        Invalidate();
    }
}

void TCustomListBox::UpdateScrollBar() {
    // Showing or hiding a bar resizes the client area, which asks for this again: a
    // list too small for its bars would otherwise switch them without end.
    if (!HandleAllocated() || FUpdatingScrollBars) return;
    FUpdatingScrollBars = true;
    if (FBarStyles & WS_VSCROLL) UpdateVertScrollBar();
    if (FBarStyles & WS_HSCROLL) UpdateHorzScrollBar();
    FUpdatingScrollBars = false;
}

void TCustomListBox::UpdateHorzScrollBar() {
    const int width = ClientWidth();
    FHorzPos = std::clamp(FHorzPos, 0, std::max(0, FHorizontalExtent - width));
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // The range is inclusive, so the bar's furthest position agrees with the clamp above: an
    // extent of 300 in a width of 200 gives nMax 299 and nPage 200, and 299 - 199 = 100.
    si.nMax = std::max(0, FHorizontalExtent - 1);
    si.nPage = static_cast<UINT>(std::max(width, 1));
    si.nPos = FHorzPos;
    SetScrollInfo(Handle(), SB_HORZ, &si, TRUE);
    if ((FWindowStyle & LBS_DISABLENOSCROLL) != 0) ShowScrollBar(Handle(), SB_HORZ, TRUE);
}

void TCustomListBox::ScrollHorz(int Code, int ThumbPos) {
    const int width = ClientWidth();
    int pos = FHorzPos;
    switch (Code) {
    case SB_LINELEFT: pos -= LineScrollWidth; break;
    case SB_LINERIGHT: pos += LineScrollWidth; break;
    case SB_PAGELEFT: pos -= width; break;
    case SB_PAGERIGHT: pos += width; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = ThumbPos; break;
    case SB_LEFT: pos = 0; break;
    // Deliberately too far; the clamp below brings it back to the last position that still fills
    // the width.
    case SB_RIGHT: pos = FHorizontalExtent; break;
    default: return;
    }
    pos = std::clamp(pos, 0, std::max(0, FHorizontalExtent - width));
    if (pos == FHorzPos) return;
    FHorzPos = pos;
    if (HandleAllocated() && (FBarStyles & WS_HSCROLL)) SetScrollPos(Handle(), SB_HORZ, pos, TRUE);
    Invalidate();
}

// The page is counted in whole rows from the first item, wherever the list is scrolled to, so with
// varying heights the thumb's size is an approximation. The bar is needed when that page does not
// hold all the items.
void TCustomListBox::UpdateVertScrollBar() {
    int page = 0, y = 0;
    for (int i = 0; i < Count() && y + HeightOf(i) <= ClientHeight(); ++i) {
        y += HeightOf(i);
        ++page;
    }
    bool needed = page < Count();
    // A list made taller shows its last page whole rather than rows past its end.
    FTopIndex = std::min(FTopIndex, LastTopIndex());
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = std::max(0, Count() - 1);
    si.nPage = static_cast<UINT>(std::max(page, 1));
    si.nPos = FTopIndex;
    SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
    // With LBS_DISABLENOSCROLL the bar stays visible even when there is nothing to scroll.
    ShowScrollBar(Handle(), SB_VERT, needed || (FWindowStyle & LBS_DISABLENOSCROLL) != 0);
}

// ---- the window ------------------------------------------------------------------------------

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // Indexed by FStyle, so the entries must stay in the order of TListBoxStyle.
    static const DWORD styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED,
                                   LBS_OWNERDRAWFIXED};
    Params.Style |= static_cast<DWORD>(WS_VSCROLL) | LBS_HASSTRINGS | LBS_NOTIFY | styles[FStyle];
    if (VirtualStyle()) Params.Style |= LBS_NODATA;
    if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FBorderStyle == bsSingle) {
        if (NewStyleControls && Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

// The styles are taken from what the window is made with, before the messages its making
// sends: a WM_SIZE among them settles the bars, and hides those the items do not need,
// so that the window's style no longer tells which bars the list has.
void TCustomListBox::CreateWindowHandle(const TCreateParams& Params) {
    FWindowStyle = Params.Style & 0xFFFF;
    FBarStyles = Params.Style & (WS_VSCROLL | WS_HSCROLL);
    TWinControl::CreateWindowHandle(Params);
}

void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    if (!HandleAllocated()) return;  // no parent window yet: asking for one again would loop
    // Heights measured before stay: a new window of the same list measures nothing again.
    FHeights.resize(Count(), -1);
    // Flags kept from an earlier window stay as they are; only rows without one start as not
    // selected.
    FSelection.resize(Count(), false);
    UpdateScrollBar();
}

// Packs the control's id into the low word and the code into the high word, as a system list box
// does for WM_COMMAND. Without a parent window the control gets the CN_COMMAND directly, so
// WndProc still raises the events.
void TCustomListBox::Notify(int Code) {
    if (!HandleAllocated()) return;
    HWND parent = GetParent(Handle());
    WPARAM w = MAKEWPARAM(static_cast<Word>(GetWindowLong(Handle(), GWL_ID)), static_cast<Word>(Code));
    if (parent != nullptr) SendMessage(parent, WM_COMMAND, w, reinterpret_cast<LPARAM>(Handle()));
    else Perform(CN_COMMAND, w, reinterpret_cast<LPARAM>(Handle()));
}

// Makes Index the current row, clipped to the list, which lets KeyNavigate pass targets beyond
// either end. In a multiple selection it moves the caret, and flags change only in extended mode
// without Ctrl; the other cases are left to ToggleSelection.
void TCustomListBox::SelectItem(int Index, bool Notify, TShiftState Shift) {
    if (Count() == 0) return;
    Index = std::clamp(Index, 0, Count() - 1);
    bool changed = false;
    if (!FMultiSelect) {
        changed = Index != FItemIndex;
        FItemIndex = Index;
    } else {
        if (static_cast<int>(FSelection.size()) < Count()) FSelection.resize(Count(), false);
        FCaretIndex = Index;
        if (FExtendedSelect && !Shift.contains(ssCtrl)) {
            // Without Shift the row becomes the new anchor and is selected alone. With Shift the
            // anchor stays: from anchor 3, Shift on row 6 selects 3 to 6, and Shift on row 1 after
            // that selects 1 to 3.
            if (!Shift.contains(ssShift) || FAnchorIndex < 0) FAnchorIndex = Index;
            int a = std::min(FAnchorIndex, Index), b = std::max(FAnchorIndex, Index);
            for (int i = 0; i < Count(); ++i) {
                bool sel = i >= a && i <= b;
                // Each flag is compared with its new value, so selecting the same range again
                // sends no notification.
                changed |= FSelection[i] != sel;
                FSelection[i] = sel;
            }
        }
    }
    ScrollInView(Index);
    Invalidate();
    if (changed && Notify) this->Notify(LBN_SELCHANGE);
}

void TCustomListBox::ToggleSelection(int Index, bool Notify) {
    if (Index < 0 || Index >= Count()) return;
    if (static_cast<int>(FSelection.size()) < Count()) FSelection.resize(Count(), false);
    FSelection[Index] = !FSelection[Index];
    // The toggled row also becomes the anchor from which a later Shift selection extends.
    FCaretIndex = FAnchorIndex = Index;
    Invalidate();
    if (Notify) this->Notify(LBN_SELCHANGE);
}

// The point is pulled into the client area, so dragging past an edge selects the row at that edge.
// Over the empty space of a short list no row is found and the selection stays.
void TCustomListBox::FollowPointer(TPoint ClientPoint) {
    ClientPoint.X = std::clamp(ClientPoint.X, 0, ClientWidth() - 1);
    ClientPoint.Y = std::clamp(ClientPoint.Y, 0, ClientHeight() - 1);
    const int i = ItemAtPos(ClientPoint, true);
    if (i >= 0) SelectItem(i, false);
}

void TCustomListBox::KeyNavigate(Word Key, TShiftState Shift) {
    int current = FMultiSelect ? FCaretIndex : FItemIndex;
    int target = current;
    switch (Key) {
    case VK_UP: target = current - 1; break;
    case VK_DOWN: target = current + 1; break;
    // A page moves by one row less than fits, which keeps a row in common: with ten rows shown,
    // Page Down goes from item 0 to item 9.
    case VK_PRIOR: target = current - (ItemsPerPage() - 1); break;
    case VK_NEXT: target = current + (ItemsPerPage() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return;
    }
    // With no current row, End goes to the last item and each of the other keys to the first.
    if (current < 0) target = Key == VK_END ? Count() - 1 : 0;
    SelectItem(target, true, Shift);
}

void TCustomListBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        // This is where the list's own notifications arrive as events, so a click made with the
        // mouse and a selection made with the keys both end in Changed and then Click.
        if (Message.WParamHi() == LBN_SELCHANGE) {
            Changed();
            Click();
        } else if (Message.WParamHi() == LBN_DBLCLK) {
            DblClick();
        }
        return;
    case CN_DRAWITEM:
        CNDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
        Message.Result = 1;
        return;
    case CN_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        int h = FItemHeight;
        // Only lists with varying heights ask MeasureItem; it starts from the common height, which
        // therefore stands when there is no handler.
        if (VariableHeights()) MeasureItem(static_cast<int>(m->itemID), h);
        m->itemHeight = static_cast<UINT>(h);
        Message.Result = 1;
        return;
    }
    case WM_SIZE:
        // The base class handles the message first, so that the bars are settled on the new client
        // size.
        TWinControl::WndProc(Message);
        UpdateScrollBar();
        return;
    case CM_FONTCHANGED:
        TWinControl::WndProc(Message);
        UpdateScrollBar();
        return;
    default:
        break;
    }
    TWinControl::WndProc(Message);
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    // The default drawing relies on the brush and font that DrawOwnerDrawItem has set, including
    // the highlight of a selected row.
    FCanvas->FillRect(Rect);
    if (Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, ItemText(Index));
}

void TCustomListBox::CNDrawItem(DRAWITEMSTRUCT& Item) {
    DrawOwnerDrawItem(FCanvas, Font(), FColor, Item,
                      [this](int Index, TRect Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
}

void TCustomListBox::DrawStandardItem(HDC DC, int Index, const TRect& R, UINT State) {
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    FCanvas->Font()->Assign(Font());
    const bool selected = (State & ODS_SELECTED) != 0;
    FCanvas->Brush()->SetColor(selected ? SystemColor(COLOR_HIGHLIGHT) : FColor);
    // A selected row keeps the highlight text colour even in a disabled list; grey is used only
    // for the unselected rows.
    FCanvas->Font()->SetColor(static_cast<Cardinal>(
        selected ? SystemColor(COLOR_HIGHLIGHTTEXT) : (Enabled() ? static_cast<TColor>(Font()->Color()) : SystemColor(COLOR_GRAYTEXT))));
    FCanvas->FillRect(R);
    FCanvas->TextOut(R.Left + 2, R.Top, ItemText(Index));
    if ((State & ODS_FOCUS) != 0) FCanvas->DrawFocusRect(R);
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

void TCustomListBox::PaintWindow(HDC DC) {
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    FCanvas->Brush()->SetColor(FColor);
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->FillRect(ClientRect());
    // The canvas is released before the rows are drawn, because each drawing routine locks it and
    // attaches the DC for itself.
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();

    const bool focused = Focused();
    const int focusIndex = FMultiSelect ? FCaretIndex : FItemIndex;
    const int clientHeight = ClientHeight();
    const HWND parent = GetParent(Handle());
    // An owner-drawn row is asked for as the system does it, by WM_DRAWITEM to the parent window;
    // without a parent the control draws it through its own CN_DRAWITEM.
    auto draw = [&](DRAWITEMSTRUCT& d) {
        if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
        else Perform(CN_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    };
    int y = 0;
    // Starts at the top row and goes on while a row begins inside the client area, so the last one
    // may be cut off at the bottom.
    for (int i = FTopIndex; i < Count() && y < clientHeight; ++i) {
        int h = HeightOf(i);
        TRect r = Rect(-FHorzPos, y, ClientWidth(), y + h);
        y += h;
        UINT state = 0;
        // The flags can be shorter than the list, and a row without a flag counts as not selected.
        bool selected = FMultiSelect ? (i < static_cast<int>(FSelection.size()) && FSelection[i]) : i == FItemIndex;
        if (selected) state |= ODS_SELECTED;
        if (focused && i == focusIndex) state |= ODS_FOCUS;
        if (!Enabled()) state |= ODS_DISABLED;
        if (!OwnerDrawn()) {
            DrawStandardItem(DC, i, r, state);
            continue;
        }
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_LISTBOX;
        d.CtlID = static_cast<UINT>(GetWindowLong(Handle(), GWL_ID));
        d.itemID = static_cast<UINT>(i);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = state;
        d.hwndItem = Handle();
        d.hDC = DC;
        d.rcItem = r;
        d.itemData = VirtualStyle() ? 0 : reinterpret_cast<UINT_PTR>(FItems.Objects(i));
        draw(d);
    }
    // An empty list still shows where the focus is.
    if (Count() == 0 && focused && OwnerDrawn()) {
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_LISTBOX;
        d.itemID = static_cast<UINT>(-1);
        d.itemAction = ODA_FOCUS;
        d.itemState = ODS_FOCUS;
        d.hwndItem = Handle();
        d.hDC = DC;
        d.rcItem = Rect(0, 0, ClientWidth(), ItemHeight());
        draw(d);
    }
}

// ---- the list window's own behaviour -----------------------------------------------------------

void TCustomListBox::DefaultHandler(TMessage& Message) {
    const int count = Count();
    // The index is narrowed to a signed 32-bit value first, so a -1 sent as a large unsigned
    // WPARAM is seen as negative and refused.
    auto valid = [&](WPARAM i) { return static_cast<int>(static_cast<LONG>(i)) >= 0 && static_cast<int>(i) < count; };
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move the focus between its controls.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TWinControl::DefaultHandler(Message);
        // The focus frame is part of the row drawing, so gaining or losing the focus needs a
        // repaint.
        Invalidate();
        Notify(Message.Msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return;
    // The mouse. A left press on a row selects it (in a multiple selection toggles it, or
    // extends it with Shift) and the list holds the mouse till the release; while the
    // button is held the selection of a single-selection list follows the pointer. The
    // release of such a press tells LBN_SELCHANGE once, for the row released on, whether
    // the selection changed or not: the parent hears every click on a row, the one on the
    // row already selected as well. The second press of a double click tells LBN_DBLCLK,
    // after an LBN_SELCHANGE when it lands on another row than the first click did (the
    // double click acts on the selected row), and its release tells nothing: a double
    // click tells the click, then the double click. A press below the last row tells
    // nothing.
    case WM_LBUTTONDOWN: {
        FClickCaptured = FTracking = false;
        if (!Focused() && CanFocus()) SetFocus();
        const int i = ItemAtPos(LParamToPoint(Message.LParam), true);
        if (i < 0) return;
        const TShiftState shift = KeysToShiftState(Message.WParam);
        // SelectItem does not toggle, so Ctrl clicks in an extended list and all clicks in a plain
        // multiple selection go the other way.
        if (FMultiSelect && (!FExtendedSelect || shift.contains(ssCtrl))) ToggleSelection(i, false);
        else SelectItem(i, false, shift);
        FClickCaptured = true;
        FTracking = !FMultiSelect;
        return;
    }
    case WM_MOUSEMOVE:
        if (FTracking && (Message.WParam & MK_LBUTTON) != 0) FollowPointer(LParamToPoint(Message.LParam));
        return;
    case WM_LBUTTONUP: {
        // Only the release of a press the list still holds the mouse for is a click: one
        // whose press went elsewhere, or whose hold was taken away meanwhile (a box shown),
        // tells nothing.
        const bool click = FClickCaptured && GetCapture() == Handle();
        // The pointer is followed once more, so the row released on is selected even when no move
        // message came before the release.
        if (click && FTracking) FollowPointer(LParamToPoint(Message.LParam));
        FClickCaptured = FTracking = false;
        if (click) Notify(LBN_SELCHANGE);
        return;
    }
    case WM_LBUTTONDBLCLK: {
        FClickCaptured = FTracking = false;
        const int i = ItemAtPos(LParamToPoint(Message.LParam), true);
        if (i < 0) return;
        if (!FMultiSelect && i != FItemIndex) SelectItem(i, true);
        Notify(LBN_DBLCLK);
        return;
    }
    case WM_KEYDOWN: {
        Word key = static_cast<Word>(Message.WParam);
        // Space on a list without a caret yet toggles the first row.
        if (key == VK_SPACE && FMultiSelect && !FExtendedSelect) ToggleSelection(FCaretIndex < 0 ? 0 : FCaretIndex);
        else KeyNavigate(key, KeyDataToShiftState(Message.LParam));
        return;
    }
    case WM_CHAR: {
        unsigned char c = static_cast<unsigned char>(Message.WParam);
        // The prefix search runs over FItems, where a virtual list does not keep its text; control
        // characters are no part of a search either.
        if (c < 0x20 || VirtualStyle()) return;
        static TTypedPrefix typed;  // one keyboard: one search in progress
        int i = typed.Index(FItems, static_cast<char>(c), FMultiSelect ? FCaretIndex : FItemIndex, GetTickCount());
        if (i >= 0) SelectItem(i, true);
        return;
    }
    case WM_VSCROLL: {
        int top = FTopIndex;
        switch (Message.WParamLo()) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= ItemsPerPage(); break;
        case SB_PAGEDOWN: top += ItemsPerPage(); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: top = static_cast<SHORT>(Message.WParamHi()); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = count - 1; break;
        default: return;
        }
        // Running past the end is left to LB_SETTOPINDEX, which stops at the last full page.
        Perform(LB_SETTOPINDEX, static_cast<WPARAM>(std::max(top, 0)), 0);
        return;
    }
    case WM_MOUSEWHEEL:
        Perform(LB_SETTOPINDEX,
                static_cast<WPARAM>(std::max(FTopIndex + DroppedListWheelRows(Message, ItemsPerPage()), 0)), 0);
        return;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        if (VirtualStyle()) {
            Message.Result = LB_ERR;
            return;
        }
        String s = Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "";
        int at = static_cast<int>(static_cast<LONG>(Message.WParam));
        if (Message.Msg == LB_ADDSTRING) {
            Message.Result = FItems.Add(s);
        } else if (at > count) {
            Message.Result = LB_ERR;
        } else {
            // A negative index appends. With five items, 5 is still a valid place, after the last
            // one, while 6 is refused.
            if (at < 0) at = count;
            FItems.Insert(at, s);
            Message.Result = at;
        }
        return;
    }
    case LB_DELETESTRING:
        if (!valid(Message.WParam)) {
            Message.Result = LB_ERR;
            return;
        }
        // A virtual list has no item to remove, so only the count goes down. LB_SETCOUNT then
        // clears all selection flags and measured heights, whichever index was given.
        if (VirtualStyle()) SetCount(count - 1);
        else FItems.Delete(static_cast<int>(Message.WParam));
        Message.Result = Count();
        return;
    case LB_RESETCONTENT:
        if (VirtualStyle()) Perform(LB_SETCOUNT, 0, 0);
        else FItems.Clear();
        return;
    case LB_SETCOUNT:
        if (!VirtualStyle()) {
            Message.Result = LB_ERR;
            return;
        }
        FCount = static_cast<int>(Message.WParam);
        // A new count may mean quite different data, so flags and heights start afresh; the
        // selected index is kept as long as it is still inside the list.
        FSelection.assign(FCount, false);
        FHeights.assign(FCount, -1);
        if (FItemIndex >= FCount) FItemIndex = -1;
        FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FCount - 1));
        UpdateScrollBar();
        Invalidate();
        return;
    case LB_GETCOUNT:
        Message.Result = count;
        return;
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
        if (!valid(Message.WParam)) {
            Message.Result = LB_ERR;
            return;
        }
        String s = ItemText(static_cast<int>(Message.WParam));
        // The message carries no buffer size: the caller must have room for the text and its
        // closing zero. For "hello" 6 bytes are written and 5 is returned, the same as
        // LB_GETTEXTLEN answers.
        if (Message.Msg == LB_GETTEXT && Message.LParam != 0)
            std::memcpy(reinterpret_cast<char*>(Message.LParam), s.c_str(), s.size() + 1);
        Message.Result = static_cast<LRESULT>(s.size());
        return;
    }
    case LB_GETCURSEL:
        Message.Result = FMultiSelect ? FCaretIndex : FItemIndex;
        if (Message.Result < 0) Message.Result = LB_ERR;
        return;
    case LB_SETCURSEL: {
        if (FMultiSelect) {
            Message.Result = LB_ERR;
            return;
        }
        int i = static_cast<int>(static_cast<LONG>(Message.WParam));
        // An index of -1 is the usual way to clear the selection, and as with the system's list
        // box it returns LB_ERR although it did its work.
        if (i < 0 || i >= count) {
            FItemIndex = -1;
            Invalidate();
            Message.Result = LB_ERR;
            return;
        }
        FItemIndex = i;
        ScrollInView(i);
        Invalidate();
        Message.Result = i;
        return;
    }
    case LB_GETSEL:
        if (!valid(Message.WParam)) {
            Message.Result = LB_ERR;
            return;
        }
        if (FMultiSelect) {
            int i = static_cast<int>(Message.WParam);
            Message.Result = (i < static_cast<int>(FSelection.size()) && FSelection[i]) ? 1 : 0;
        } else {
            Message.Result = static_cast<int>(Message.WParam) == FItemIndex ? 1 : 0;
        }
        return;
    case LB_SETSEL: {
        // Here the index is in LParam and the new state in WParam. A negative index sets all the
        // items at once, which is how SelectAll and ClearSelection use it.
        int i = static_cast<int>(static_cast<LONG>(Message.LParam));
        if (!FMultiSelect || i >= count) {
            Message.Result = LB_ERR;
            return;
        }
        FSelection.resize(count, false);
        if (i < 0) std::fill(FSelection.begin(), FSelection.end(), Message.WParam != 0);
        else FSelection[i] = Message.WParam != 0;
        Invalidate();
        return;
    }
    case LB_SELITEMRANGE: {
        if (!FMultiSelect) {
            Message.Result = LB_ERR;
            return;
        }
        FSelection.resize(count, false);
        int a = Message.LParamLo(), b = Message.LParamHi();
        // The two ends may come in either order and the range is cut off at the last item, so 5
        // and 2 set rows 2 to 5.
        for (int i = std::min(a, b); i <= std::max(a, b) && i < count; ++i) FSelection[i] = Message.WParam != 0;
        Invalidate();
        return;
    }
    case LB_GETSELCOUNT: {
        if (!FMultiSelect) {
            Message.Result = LB_ERR;
            return;
        }
        Message.Result = std::count(FSelection.begin(), FSelection.end(), true);
        return;
    }
    case LB_GETSELITEMS: {
        if (!FMultiSelect) {
            Message.Result = LB_ERR;
            return;
        }
        // Writes the selected indexes in ascending order, at most WParam of them, so the caller's
        // array must hold that many ints.
        auto* out = reinterpret_cast<int*>(Message.LParam);
        int n = 0;
        for (int i = 0; i < static_cast<int>(FSelection.size()) && n < static_cast<int>(Message.WParam); ++i)
            if (FSelection[i]) out[n++] = i;
        Message.Result = n;
        return;
    }
    case LB_SETCARETINDEX:
        if (!valid(Message.WParam)) {
            Message.Result = LB_ERR;
            return;
        }
        // A single selection has no caret of its own, so here the message moves the selection
        // itself.
        if (FMultiSelect) FCaretIndex = static_cast<int>(Message.WParam);
        else FItemIndex = static_cast<int>(Message.WParam);
        ScrollInView(static_cast<int>(Message.WParam));
        Invalidate();
        return;
    case LB_GETCARETINDEX:
        Message.Result = FMultiSelect ? FCaretIndex : FItemIndex;
        return;
    case LB_SETANCHORINDEX:
        FAnchorIndex = static_cast<int>(Message.WParam);
        return;
    case LB_GETANCHORINDEX:
        Message.Result = FAnchorIndex;
        return;
    case LB_GETTOPINDEX:
        Message.Result = FTopIndex;
        return;
    case LB_SETTOPINDEX: {
        // Not further than the last page allows.
        const int top = std::clamp(static_cast<int>(static_cast<LONG>(Message.WParam)), 0, LastTopIndex());
        if (top != FTopIndex) {
            FTopIndex = top;
            UpdateScrollBar();
            Invalidate();
        }
        return;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        String s = Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "";
        int after = static_cast<int>(static_cast<LONG>(Message.WParam));
        int i;
        // A virtual list leaves the search to its handler, which is given the text but not the
        // starting index; without a handler nothing is found.
        if (VirtualStyle()) i = OnDataFind ? OnDataFind(this, s) : -1;
        else if (Message.Msg == LB_FINDSTRINGEXACT) i = FindItemExact(FItems, s, after);
        else i = FindItemPrefix(FItems, s, after);
        if (i >= 0 && Message.Msg == LB_SELECTSTRING) {
            // In a multiple selection the match only gets the caret; its selection flag is not
            // set.
            if (FMultiSelect) FCaretIndex = i;
            else FItemIndex = i;
            ScrollInView(i);
            Invalidate();
        }
        Message.Result = i < 0 ? LB_ERR : i;
        return;
    }
    case LB_GETITEMRECT:
        if (static_cast<int>(Message.WParam) > count || (count > 0 && !valid(Message.WParam) &&
                                                        static_cast<int>(Message.WParam) != count)) {
            Message.Result = LB_ERR;
            return;
        }
        if (Message.LParam != 0) *reinterpret_cast<TRect*>(Message.LParam) = ItemRect(static_cast<int>(Message.WParam));
        Message.Result = 1;
        return;
    case LB_GETITEMDATA:
        if (!valid(Message.WParam) || VirtualStyle()) {
            // A virtual list answers 0 for each index, even one outside the list, so LB_ERR is
            // given only by lists that hold their items.
            Message.Result = VirtualStyle() ? 0 : LB_ERR;
            return;
        }
        Message.Result = reinterpret_cast<LRESULT>(FItems.Objects(static_cast<int>(Message.WParam)));
        return;
    case LB_SETITEMDATA:
        if (!valid(Message.WParam) || VirtualStyle()) {
            Message.Result = LB_ERR;
            return;
        }
        FItems.SetObjects(static_cast<int>(Message.WParam), reinterpret_cast<TObject*>(Message.LParam));
        return;
    case LB_SETITEMHEIGHT: {
        int h = Message.LParamLo();
        if (h <= 0 || h > 255) {
            Message.Result = LB_ERR;
            return;
        }
        // With varying heights a valid index sets the height of that row alone, replacing the
        // measured one. Otherwise the index is ignored and the common height changes.
        if (VariableHeights() && valid(Message.WParam)) {
            FHeights.resize(count, -1);
            FHeights[Message.WParam] = h;
        } else {
            FItemHeight = h;
        }
        UpdateScrollBar();
        Invalidate();
        return;
    }
    case LB_GETITEMHEIGHT:
        Message.Result = VariableHeights() && valid(Message.WParam) ? HeightOf(static_cast<int>(Message.WParam))
                                                                    : ItemHeight();
        return;
    case LB_ITEMFROMPOINT: {
        TPoint p = LParamToPoint(Message.LParam);
        int i = ItemAtPos(p, true);
        bool outside = i < 0;
        // A point on no row still gives the nearest item below the list's end, with 1 in the high
        // word. With three rows and a point under them, 3 is clipped to 2; a point outside the
        // client area gives item 0.
        if (outside) i = count == 0 ? 0 : std::clamp(ItemAtPos(p, false), 0, count - 1);
        Message.Result = MAKELONG(static_cast<Word>(i), outside ? 1 : 0);
        return;
    }
    case LB_SETHORIZONTALEXTENT:
        // The extent is set by the sender and not measured from the texts; UpdateScrollBar then
        // brings the bar and the scrolled position in line with it.
        FHorizontalExtent = static_cast<int>(Message.WParam);
        UpdateScrollBar();
        Invalidate();
        return;
    case WM_HSCROLL:
        ScrollHorz(Message.WParamLo(), static_cast<SHORT>(Message.WParamHi()));
        return;
    case LB_GETHORIZONTALEXTENT:
        Message.Result = FHorizontalExtent;
        return;
    case LB_SETTABSTOPS:
    case LB_SETCOLUMNWIDTH:
        Message.Result = 1;
        return;
    default:
        break;
    }
    TWinControl::DefaultHandler(Message);
}
