#pragma once
// The library's list box: the platform's list box, always drawn by the control, with
// selection and disabled colours, an optional line under each item, a bevelled or
// dotted focus mark, a flat or themed border, transparency over the parent's
// background, item text that wraps, ends in an ellipsis, scrolls sideways or shows a
// hint when too long, items whose height follows their text, and an in-place editor
// for inserting, editing and deleting items from the keyboard.
//   TZEVCustomListBox       the list box with every setting;
//   TZEVExtListBox          the one placed on forms;
//   TZEVLabeledExtListBox   the same made with a bound label beside it;
//   TZEVCustomListBoxEdit   the in-place editor: a plain memo.
#include <functional>
#include <memory>
#include <vector>

#include "controls/ZEVLabel.h"
#include "controls/base/ZEV3DCaption.h"
#include "controls/base/Zevbase.h"
#include "controls/base/intfZEVBase.h"
#include "platform/gfx/Pens.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Memo.h"

class THintWindow;

enum TZEVListBoxEditOption : int { lboAllowDelete, lboAllowEdit, lboAllowInsert, lboNo3DFrame, lboSelectText };
using TZEVListBoxEditOptions = TSet<TZEVListBoxEditOption>;
// What happens to an item text wider than the list.
enum TZEVListBoxLargeTextOptions : int { lbltNone, lbltEndEllipsis, lbltPathEllipsis, lbltHorzScrollBar, lbltShowHint };

using TZEVListBoxEditShowEvent = std::function<void(TObject* Sender, int Index, bool& Cancel)>;
using TZEVListBoxEditMeasureEvent = std::function<void(TObject* Sender, int Index, int& Height)>;
using TZEVListBoxEditChangeEvent = std::function<void(TObject* Sender, int Index)>;

class TZEVCustomListBoxEdit : public TMemo {
public:
    explicit TZEVCustomListBoxEdit(TComponent* AOwner) : TMemo(AOwner) {}
};

class TZEVCustomListBox : public TCustomListBox, public IZEVThemes, public IZEVBackground {
public:
    explicit TZEVCustomListBox(TComponent* AOwner);
    ~TZEVCustomListBox() override;

    // The interfaces are offered without counting: the owner frees the list.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // ---- visual styles ----
    bool GetCtlXP() override { return FCtlXP; }
    void SetCtlXP(bool Value) override;
    bool ControlSupportsXP() override { return true; }
    bool CtlXP() const { return FCtlXP; }
    bool UseXP();
    virtual void DoThemeChanged();
    virtual void CreateXPThemeHandles();
    virtual void FreeXPThemeHandles();
    HTHEME ThemeHandle() const { return FTheme; }

    // ---- the background under a transparent list ----
    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) override;
    bool isTransparentSet() override { return FTransparent; }
    TPoint BackMapPoint(const TPoint& Point) override;
    HPALETTE BackBitmapPalette() override;
    void BackUpdate() override;
    TControl* BackControl(Integer) override { return nullptr; }
    Integer BackControlCount() override { return 0; }

    // ---- settings ----
    const TZEVAboutVar& About() const { return FAbout; }
    void SetAbout(const TZEVAboutVar& Value) { FAbout = Value; }
    TZEV3DCaption* Font3D() const { return FFont3D.get(); }
    void SetFont3D(TZEV3DCaption* Value) { FFont3D->Assign(Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    TZEVListBoxLargeTextOptions LargeTextOptions() const { return FLargeTextOptions; }
    void SetLargeTextOptions(TZEVListBoxLargeTextOptions Value);
    bool VerticalScrollBar() const { return FVerticalScrollBar; }
    void SetVerticalScrollBar(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool HideFocus() const { return FHideFocus; }
    void SetHideFocus(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool HorzGridLine() const { return FHorzGridLine; }
    void SetHorzGridLine(bool Value);
    TColor HorzGridColor() const { return FHorzGridColor; }
    void SetHorzGridColor(TColor Value);
    TPenStyle HorzGridStyle() const { return FHorzGridStyle; }
    void SetHorzGridStyle(TPenStyle Value);
    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor Value);
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value);
    TColor SelectedFontColor() const { return FSelectedFontColor; }
    void SetSelectedFontColor(TColor Value);
    TFontStyles SelectedFontStyle() const { return FSelectedFontStyle; }
    void SetSelectedFontStyle(TFontStyles Value);
    Byte Margin() const { return FMargin; }
    void SetMargin(Byte Value);
    bool BeveledFocus() const { return FBeveledFocus; }
    void SetBeveledFocus(bool Value);
    TColor BevelFocusLightColor() const { return FBevelFocusLightColor; }
    void SetBevelFocusLightColor(TColor Value);
    TColor BevelFocusShadowColor() const { return FBevelFocusShadowColor; }
    void SetBevelFocusShadowColor(TColor Value);
    bool VirtualMode() const { return FVirtualMode; }
    void SetVirtualMode(bool Value);
    bool ItemAutoHeight() const { return FItemAutoHeight; }
    void SetItemAutoHeight(bool Value);
    bool MeasureItemEvent() const { return FMeasureItemEvent; }
    void SetMeasureItemEvent(bool Value);
    TZEVListBoxEditOptions EditOptions() const { return FEditOptions; }
    void SetEditOptions(TZEVListBoxEditOptions Value);
    // The widest item text + 4, while items scroll sideways.
    int LargestExtent() const { return FLargestExtent; }
    bool MouseAbove() const { return FMouseAbove; }

    // ---- items ----
    // Hides the platform's: keeps a selection after a single item is deleted.
    void DeleteSelected();
    // The item's text: asked for in the virtual styles, else the line of Items.
    virtual String GetStringValue(int Index);
    virtual int GetHorzExtent(int Index);
    virtual TRect GetEditRect(int Index);
    virtual bool CanEdit() { return !FVirtualMode; }
    virtual int GetFieldValue() { return -1; }
    bool ItemVisible(int Index);
    // Scrolls sideways as a WM_HSCROLL with the SB_ code does.
    void MoveHorz(int Code);
    // Measures every item again (with ItemAutoHeight) and sets its height.
    void MeasureListBoxItems();
    void SetErrorMessage(const String& Text, int Code);
    String GetLastErrorMessage();

    // ---- in-place editing ----
    void AddItemByEditor() { EnterEditMode(true, -1); }
    void DisplayEditor(int Index);
    void HideEditor() { CancelEditMode(); }
    // Opens the editor on the selected item, or on a new empty line (Append) at Index.
    virtual void EnterEditMode(bool Append, int Index);
    // Closes the editor without taking its text.
    virtual void CancelEditMode();
    TZEVCustomListBoxEdit* Editor() const { return FEditor; }
    int EditIndex() const { return FEditIndex; }

    // ---- the hint for a text too long to show ----
    void CancelHint();
    THintWindow* HintWindow() const { return FHintWindow; }

    // ---- bound label ----
    TZEVBoundLabel* EditLabel() const { return FEditLabel; }
    bool HasLabel() const { return FEditLabel != nullptr; }
    void SetHasLabel(bool Value);
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    Integer LabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(Integer Value);
    bool LabelSync() const { return FLabelSync; }
    void SetLabelSync(bool Value);

    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetName(const String& NewName) override;

    TNotifyEvent OnSelect;
    TZEVListBoxEditShowEvent OnEditShow;
    TZEVListBoxEditMeasureEvent OnEditMeasure;
    TZEVListBoxEditChangeEvent OnEditChange;
    TNotifyEvent OnEditHide;

protected:
    virtual void GetChange(TObject* Sender);
    virtual void DoSelect();
    // Transparent and a background picture is on offer: items copy it under themselves.
    bool Optimized();
    // R repainted from the background at its own place.
    void RestoreBack(const TRect& R);
    void SetHorzExtent();
    void DrawBorder();

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void CNDrawItem(DRAWITEMSTRUCT& Item) override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MeasureItem(int Index, int& Height) override;
    void ItemsChanged(TItemsChange Change, int Index) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Posted to the list when an editor closes: the editor is freed once the message
    // that closed it is done with it.
    static constexpr UINT ListEditorClosedMessage = WM_APP + 0x0E01;

    void ApplyStyleRule();
    void RecreateUnlessLoading();
    bool IsBusy() const;
    void MeasureExtents();
    void UpdateLargestExtent();
    void EditorKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FreeClosedEditors();
    void ShowLargeTextHint();
    void PlaceLabel();
    void DrawFocusMark(const TRect& R);

    TZEVAboutVar FAbout;
    bool FMultiLine = false;
    std::unique_ptr<TZEV3DCaption> FFont3D;
    int FLastTopIndex = -1;
    bool FTransparent = false;
    TZEVListBoxEditOptions FEditOptions;
    int FEditIndex = -1;
    bool FVerticalScrollBar = true;
    bool FMouseAbove = false;
    bool FFlat = false;
    bool FHideFocus = false;
    bool FHorzGridLine = false;
    TColor FDisabledColor = clWindow;
    TColor FSelectedColor = clHighlight;
    TColor FSelectedFontColor = clHighlightText;
    TColor FHorzGridColor = clSilver;
    TPenStyle FHorzGridStyle = psSolid;
    int FLargestExtent = 0;
    std::vector<int> FExtents;  // each item's extent, while items scroll sideways
    bool FHideSelection = false;
    bool FCtlXP = true;
    TZEVCustomListBoxEdit* FEditor = nullptr;
    std::vector<TZEVCustomListBoxEdit*> FClosedEditors;  // freed once their own messages are done
    TZEVListBoxLargeTextOptions FLargeTextOptions = lbltNone;
    Byte FMargin = 1;
    TFontStyles FSelectedFontStyle;
    THintWindow* FHintWindow = nullptr;
    int FHintItem = -1;
    bool FVirtualMode = false;
    bool FItemAutoHeight = false;
    bool FBeveledFocus = false;
    TColor FBevelFocusLightColor = clWhite;
    TColor FBevelFocusShadowColor = clGray;
    TZEVBoundLabel* FEditLabel = nullptr;
    TLabelPosition FLabelPosition = lpAbove;
    bool FLabelSync = false;
    Integer FLabelSpacing = 3;
    bool FMeasureItemEvent = false;
    bool FMeasuring = false;
    bool FCommitting = false;  // Enter is storing the editor's text
    String FHintText;
    HTHEME FTheme = nullptr;
};

class TZEVExtListBox : public TZEVCustomListBox {
public:
    explicit TZEVExtListBox(TComponent* AOwner) : TZEVCustomListBox(AOwner) {}
    const TPropList& PublishedProperties() const override;

    // Typing selects by the typed prefix; the platform's list always does.
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    int Columns() const { return FColumns; }
    void SetColumns(int Value) { FColumns = Value; }

private:
    bool FAutoComplete = true;
    int FColumns = 0;
};

class TZEVLabeledExtListBox : public TZEVExtListBox {
public:
    explicit TZEVLabeledExtListBox(TComponent* AOwner) : TZEVExtListBox(AOwner) { SetHasLabel(true); }
    const TPropList& PublishedProperties() const override;
};
