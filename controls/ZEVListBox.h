#pragma once
// The multi-column list box: items are text lines whose parts, separated by a delimiter
// character, are shown as columns under a header. A scroll box holds the header at its
// top and the library's list box under it; the outer control forwards most settings to
// these two, paints the columns, sorts by columns, scrolls header and list sideways
// together when the columns are wider than the control, and can keep the column widths
// in the library's settings storage.
//   TZEVHeaderControl   the header, whose section widths can be set with the resize event;
//   TZEVMyListBox       the inner list, passing its mouse moves on to the list box;
//   TZEVListBox         the list box.
#include <functional>
#include <vector>

#include "controls/ZEVExtListBox.h"
#include "controls/ZEVLabel.h"
#include "controls/ZEVScrollBox.h"
#include "platform/gfx/Pens.h"
#include "platform/ui/controls/HeaderControl.h"

class TZEVIniCtrl;

enum TZEVLBGridLines : Byte { glNone, glHorizontal, glVertical, glBoth };
// Where the column widths are kept: the linked settings component, the library's own,
// or nowhere.
enum TZEVIniUse : Byte { ioUseLink, ioUseGlobal, ioNone };

using TSectionEvent = std::function<void(TObject* Sender, int ASection, int AWidth)>;
using TZEVLBCompareItemEvent =
    std::function<void(TObject* Sender, const String& S1, const String& S2, ShortInt& Result)>;
using TZEVIniCtrlEvent = std::function<void(TObject* Sender, TZEVIniCtrl* AIniCtrl, const String& Section)>;
using TZEVLBGetLineSettingsEvent =
    std::function<void(TObject* Sender, int Index, TOwnerDrawState State, TColor& BColor, TFont* AFont)>;

class TZEVHeaderControl : public THeaderControl {
public:
    using THeaderControl::THeaderControl;
    int GetSectionWidth(int Index) { return Sections()->Items(Index)->Width(); }
    // Sets the width and, when it changed, raises OnSectionResize for the section.
    void SetSectionWidth(int Index, int Width);
};

class TZEVMyListBox : public TZEVExtListBox {
public:
    using TZEVExtListBox::TZEVExtListBox;

protected:
    void MouseMove(TShiftState Shift, int X, int Y) override;
};

class TZEVListBox : public TZEVCustomScrollBox {
public:
    explicit TZEVListBox(TComponent* AOwner);
    ~TZEVListBox() override;
    const TPropList& PublishedProperties() const override;

    TZEVHeaderControl* Header() const { return FHeader; }
    TZEVMyListBox* ListBox() const { return FListBox; }

    // ---- items and their parts ----
    // Part Part of the item at Index ("" when it has too few parts); an index outside
    // the items raises the list's index error.
    String ItemPart(int Index, int Part);
    // Replaces part Part of the item at Index, adding delimiters when it has too few; an
    // index at or past the end does nothing, a negative one raises the index error.
    void SetItemPart(int Index, int Part, const String& Value);
    String GetPartString(const String& S, int Part) const;
    TStrings* GetItems();
    void SetItems(TStrings* Value);
    int GetCount();
    // The parts joined with the delimiter, added as a new item; its index.
    int AddLine(const std::vector<String>& Parts);
    void Clear();
    bool GetSelected(int Index);
    void SetSelected(int Index, bool Value);
    // The item count of a virtual list.
    void SetCount(int Value);
    TCanvas* GetCanvas();
    void SetErrorMessage(const String& Text, int Code);
    String GetLastErrorMessage();
    // The item under Point (inner-list client coordinates): -1 outside the list, and
    // with Existing below the last item.
    int ItemAtPos(TPoint Point, bool Existing);

    // ---- indexed settings ----
    // 0 Enabled, 1 ExtendedSelect, 2 HeaderVisible, 3 MultiSelect, 4 Sorted, 5 AllowResize,
    // 6 ShowHint, 7 ParentShowHint, 8 TabStop, 9 ItemAutoHeight, 12 HeaderHotTrack,
    // 13 HeaderFlat, 14 AlternateColors, 15 BeveledFocus, 16 VirtualAutoWidth, 21 AutoScroll.
    bool GetBool(int Index);
    void SetBool(int Index, bool Value);
    // 0 HeaderHeight, 1 the selected item, 2 TopIndex, 3 SelCount, 4 ItemHeight, 5 sections.
    int GetInteger(int Index);
    void SetInteger(int Index, int Value);
    // 0 Color, 1 SelectedColor, 2 GridHorzColor, 3 GridVertColor, 4 SelectedFontColor,
    // 5 AltLineColor, 6 AltFontColor, 7 BevelFocusShadowColor, 8 BevelFocusLightColor.
    TColor GetColor(int Index);
    void SetColor(int Index, TColor Value);
    // 0 HeaderFont, 1 Font.
    TFont* GetFont(int Index);
    void SetFont(int Index, TFont* Value);
    // The inner list's: pressing on it starts a drag with dmAutomatic.
    TDragMode DragMode() const;
    void SetDragMode(TDragMode Value);
    // 0 Cursor, 1 DragCursor.
    TCursor GetCursor(int Index);
    void SetCursor(int Index, TCursor Value);
    // 0 GridHorzStyle, 1 GridVertStyle.
    void SetPenStyle(int Index, TPenStyle Value);
    THeaderSections* GetHeaderSections();
    void SetHeaderSections(THeaderSections* Value);
    void SetHint(const String& Value);

    // ---- settings of its own ----
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char Value);
    // Negates every comparison of the column sort.
    bool Descending() const { return FDescending; }
    void SetDescending(bool Value) { FDescending = Value; }
    TZEVLBGridLines GridLines() const { return FGridLines; }
    void SetGridLines(TZEVLBGridLines Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetListBoxStyle(TListBoxStyle Value);
    TFontStyles SelectedFontStyle() const { return FSelectedFontStyle; }
    void SetSelectedFontStyle(TFontStyles Value);
    TPenStyle GridHorzStyle() const { return FGridHorzStyle; }
    TPenStyle GridVertStyle() const { return FGridVertStyle; }
    TZEVLabelOptions ColumnOptions() const { return FColumnOptions; }
    void SetColumnOptions(TZEVLabelOptions Value);
    bool AlternateColors() const { return FAlternateColors; }
    bool VirtualAutoWidth() const { return FVirtualAutoWidth; }
    // The width of the scrolling column area; 0 is the control's width.
    int VirtualWidth() const { return FVirtualWidth; }
    void SetVirtualWidth(int Value);
    int CalcColumnsWidth();
    void UpdateVirtualWidth();

    // ---- column widths in the settings storage ----
    TZEVIniCtrl* IniLink() const { return FIniLink; }
    void SetIniLink(TZEVIniCtrl* Value);
    TZEVIniUse IniUse() const { return FIniUse; }
    void SetIniUse(TZEVIniUse Value) { FIniUse = Value; }
    const String& Section() const { return FSection; }
    void SetSection(const String& Value) { FSection = Value; }
    const String& IniKey() const { return FIniKey; }
    void SetIniKey(const String& Value) { FIniKey = Value; }
    // The section widths joined by ",".
    String GetIniString();
    // Widths from such a text; sections missing are added, titled "S. <n>".
    void SetIniString(const String& Text);
    void ReadData() { DoReadData(); }
    void WriteData() { DoWriteData(); }

    // ---- sorting, focus ----
    // Sorts the items by the listed parts, compared in order (OnSSCompareItem decides
    // when assigned).
    void SpecialSort(const std::vector<int>& Columns = {});
    void SetFocus() override;
    bool Focused() override;
    // Called with each mouse move over the inner list.
    virtual void InternalMouseMove(TShiftState Shift, int X, int Y);

    TSectionEvent OnHeaderSized;
    TSectionNotifyEvent OnHeaderSectionResize;
    TDrawItemEvent OnDrawItem;
    TDrawItemEvent OnPrepareDrawItem;
    TZEVLBCompareItemEvent OnSSCompareItem;
    TZEVIniCtrlEvent OnIniReadData;
    TZEVIniCtrlEvent OnIniWriteData;
    TZEVLBGetLineSettingsEvent OnGetLineSettings;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ReadState(TReader* Reader) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Resize() override;
    void WndProc(TMessage& Message) override;
    virtual void DoReadData();
    virtual void DoWriteData();

private:
    bool IsBusy() const;
    void HeaderSized(THeaderControl* Header, THeaderSection* Section);
    void DrawListItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void PrepareDrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    void RefreshList();
    TZEVIniCtrl* Storage();
    int CompareItems(const String& Item, const String& Pivot, const std::vector<int>& Columns);
    void QuickSort(int Low, int High, const std::vector<int>& Columns);

    TZEVHeaderControl* FHeader = nullptr;
    char FDelimiter = ';';
    bool FDescending = false;
    TZEVLBGridLines FGridLines = glNone;
    TZEVMyListBox* FListBox = nullptr;
    TListBoxStyle FStyle = lbStandard;
    TColor FSelectedFontColor = clHighlightText;
    TColor FGridHorzColor = clSilver;
    TColor FGridVertColor = clSilver;
    TColor FSelectedColor = clHighlight;
    TFontStyles FSelectedFontStyle;
    int FVirtualWidth = 0;
    TZEVIniCtrl* FIniLink = nullptr;
    TZEVIniUse FIniUse = ioNone;
    String FSection = "Common";
    String FIniKey = "ListBoxData";
    TZEVLabelOptions FColumnOptions;
    TPenStyle FGridHorzStyle = psSolid;
    TPenStyle FGridVertStyle = psSolid;
    bool FVirtualAutoWidth = false;
    bool FAlternateColors = false;
    TColor FAltLineColor = clSilver;
    TColor FAltFontColor = clWindowText;
};
