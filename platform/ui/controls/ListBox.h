#pragma once
// List boxes: a scrolling column of items, one or several of them selected, drawn by
// the list (standard), by the program at one height (owner-draw fixed) or at a height
// it gives per item (owner-draw variable), or asked for item by item (virtual). The
// list window's own behaviour (what the system's list box does) lives in
// DefaultHandler; the selection change and double click reach the control as
// LBN_SELCHANGE and LBN_DBLCLK through CN_COMMAND, drawing as CN_DRAWITEM.
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/ListItems.h"

// List box window styles.
enum : DWORD {
    LBS_NOTIFY = 0x0001, LBS_SORT = 0x0002, LBS_NOREDRAW = 0x0004, LBS_MULTIPLESEL = 0x0008,
    LBS_OWNERDRAWFIXED = 0x0010, LBS_OWNERDRAWVARIABLE = 0x0020, LBS_HASSTRINGS = 0x0040,
    LBS_USETABSTOPS = 0x0080, LBS_NOINTEGRALHEIGHT = 0x0100, LBS_MULTICOLUMN = 0x0200,
    LBS_WANTKEYBOARDINPUT = 0x0400, LBS_EXTENDEDSEL = 0x0800, LBS_DISABLENOSCROLL = 0x1000,
    LBS_NODATA = 0x2000,
};

enum TListBoxStyle : int { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

enum TOwnerDrawStateItem : int {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
// The owner-draw state of an ODS_ item state.
TOwnerDrawState OwnerDrawState(UINT ItemState);

class TCanvas;
class TFont;
// The frame every list-like control puts around drawing one item of a WM_DRAWITEM: the
// canvas on the item's device context with the control's font and colour (highlight
// colours for a selected item), the item drawn by DrawItem (the rectangle only filled
// for no item), and the focus rectangle.
void DrawOwnerDrawItem(TCanvas* Canvas, TFont* Font, TColor Color, const DRAWITEMSTRUCT& Item,
                       const std::function<void(int Index, TRect Rect, TOwnerDrawState State)>& DrawItem);

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, String& Data)>;
using TLBGetDataObjectEvent = std::function<void(TWinControl* Control, int Index, TObject*& DataObject)>;
using TLBFindDataEvent = std::function<int(TWinControl* Control, const String& FindString)>;

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() { return &FItems; }
    void SetItems(TStrings* Value) { FItems.Assign(Value); }
    // Items, or for the virtual styles the count set by SetCount.
    int Count() const;
    void SetCount(int Value);
    int ItemIndex();
    void SetItemIndex(int Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool Selected(int Index);
    void SetSelected(int Index, bool Value);
    int SelCount();
    int TopIndex();
    void SetTopIndex(int Value);
    int ItemHeight();
    void SetItemHeight(int Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool Value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TCanvas* Canvas() { return FCanvas; }

    // The item under Pos (client coordinates); past the last item -1 when Existing,
    // else the item count; -1 outside the client area.
    int ItemAtPos(TPoint Pos, bool Existing);
    // The item's rectangle in client coordinates, moved left by the horizontal scroll.
    TRect ItemRect(int Index);
    void Clear();
    void ClearSelection();
    void DeleteSelected();
    void SelectAll();

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TLBGetDataEvent OnData;
    TLBGetDataObjectEvent OnDataObject;
    TLBFindDataEvent OnDataFind;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    // Draws one item: OnDrawItem when assigned, else its text on the brush.
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // CN_DRAWITEM: the canvas on the record's device context, DrawItem, the focus mark.
    virtual void CNDrawItem(DRAWITEMSTRUCT& Item);
    // Drawn through CN_DRAWITEM, and measured item by item: by the window's styles once it
    // has one, by Style before.
    bool OwnerDrawn() const;
    bool VariableHeights() const;
    bool VirtualStyle() const { return FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw; }
    String ItemText(int Index);
    // The list's own notification to its parent (LBN_ code), reflected back as CN_COMMAND.
    void Notify(int Code);
    // Makes Index the selected (single) or focused item, scrolls it into view, and
    // notifies a change when Notify and the selection changed.
    void SelectItem(int Index, bool Notify, TShiftState Shift = TShiftState());
    // The items that show whole from the top item on; at least one.
    int ItemsPerPage();

    // The items changed (after the change): selection and heights follow.
    virtual void ItemsChanged(TItemsChange Change, int Index);

    DWORD FWindowStyle = 0;
    // The scroll bars the window was made with (WS_VSCROLL, WS_HSCROLL), as CreateParams
    // asked for them: they come and go with the need, so the window's current style no
    // longer tells.
    DWORD FBarStyles = 0;

private:
    int HeightOf(int Index);
    // The top item that shows the last page: the first of the items from the end that
    // fit the client area (0 when all of them do, the last when none does).
    int LastTopIndex();
    int ItemTop(int Index);
    void UpdateScrollBar();
    void UpdateVertScrollBar();
    void UpdateHorzScrollBar();
    // WM_HSCROLL: the items move sideways within the horizontal extent.
    void ScrollHorz(int Code, int ThumbPos);
    static constexpr int LineScrollWidth = 8;
    void ScrollInView(int Index);
    void KeyNavigate(Word Key, TShiftState Shift);
    // Toggles Index's selection (multiple selection), notifying a change when Notify.
    void ToggleSelection(int Index, bool Notify = true);
    // While the left button drags: selects, without telling, the item under the pointer
    // held to the client area.
    void FollowPointer(TPoint ClientPoint);
    void DrawStandardItem(HDC DC, int Index, const TRect& R, UINT State);

    TControlItems FItems;
    TControlCanvas* FCanvas;
    std::vector<bool> FSelection;   // per item, for multiple selection
    std::vector<int> FHeights;      // per item, for variable heights (-1: not measured yet)
    int FCount = 0;                 // virtual styles
    int FItemIndex = -1;            // the selected item (single selection)
    int FCaretIndex = -1;           // the focused item (multiple selection)
    int FAnchorIndex = -1;
    int FTopIndex = 0;
    int FItemHeight = 16;
    int FHorizontalExtent = 0;      // LB_SETHORIZONTALEXTENT: the width the items scroll over
    int FHorzPos = 0;               // how far the items are scrolled to the left
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FIntegralHeight = false;
    bool FUpdatingScrollBars = false;
    bool FClickCaptured = false;    // a left press on an item, told at its release
    bool FTracking = false;         // the left button drags the selection
    TListBoxStyle FStyle = lbStandard;
    TBorderStyle FBorderStyle = bsSingle;
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};
