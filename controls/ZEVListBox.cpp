// The multi-column list box: construction, the parts of items, the settings it forwards
// to its header and inner list, the column layout with sideways scrolling, the column
// widths in the settings storage and the sort by columns.
#include "controls/ZEVListBox.h"

#include <algorithm>

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVIniCtrl.h"
#include "controls/base/ZEVStrings.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

// ---- the header and the inner list ----

void TZEVHeaderControl::SetSectionWidth(int Index, int Width) {
    THeaderSection* section = Sections()->Items(Index);
    if (section->Width() == Width) return;
    section->SetWidth(Width);
    // Raised for the one section whose width was set. In the list box the handler leads to
    // HeaderSized, so a width set from code lays the columns out again; the plain
    // section->SetWidth() above it does not reach HeaderSized by itself.
    if (OnSectionResize) OnSectionResize(this, section);
}

// The coordinates go to the list box as they came, relative to the inner list, not to the outer
// control. The cast leaves the inner list usable under some other parent, and the handle test
// holds moves back until the list box has its window.
void TZEVMyListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TZEVExtListBox::MouseMove(Shift, X, Y);
    if (auto* owner = dynamic_cast<TZEVListBox*>(Parent()); owner != nullptr && owner->HandleAllocated())
        owner->InternalMouseMove(Shift, X, Y);
}

// ---- construction ----

TZEVListBox::TZEVListBox(TComponent* AOwner) : TZEVCustomScrollBox(AOwner) {
    HearInsertions();  // an ini control put on the form becomes the link (ioUseLink)
    // Without csAcceptsControls the form designer does not drop other controls into the box, and
    // without csSetCaption the caption does not follow the component's name.
    FControlStyle.exclude(csAcceptsControls).exclude(csSetCaption);
    FHeader = new TZEVHeaderControl(this);
    FHeader->SetParent(this);
    FHeader->OnSectionResize = [this](THeaderControl* Header, THeaderSection* Section) { HeaderSized(Header, Section); };
    FHeader->SetTabStop(false);
    FHeader->SetAlign(alTop);
    FHeader->SetHeight(17);
    FHeader->Sections()->Add();
    FListBox = new TZEVMyListBox(this);
    FListBox->SetParent(this);
    FListBox->SetParentCtl3D(false);
    FListBox->SetCtl3D(false);
    FListBox->SetBorderStyle(bsNone);
    FListBox->SetColor(clWindow);
    FListBox->OnDrawItem = [this](TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
        DrawListItem(Control, Index, Rect, State);
    };
    FListBox->SetAlign(alClient);
    SetTabStop(false);
    SetAutoScroll(true);
    SetBounds(Left(), Top(), 100, 100);
    // Rows are scrolled by the inner list, which keeps its own TopIndex; the outer box scrolls
    // sideways only, moving header and list together.
    VertScrollBar()->SetVisible(false);
}

TZEVListBox::~TZEVListBox() {
    // The widths are saved while the header still exists, because GetIniString reads them from its
    // sections. The virtual call made here runs this class's DoWriteData: an override in a derived
    // class is no longer reachable from this destructor. At design time nothing is written.
    if (!ComponentState().contains(csDesigning)) DoWriteData();
    // The handlers capture this, so they are taken off before the parts are deleted and cannot be
    // called on a half-destroyed list box.
    FListBox->OnDrawItem = nullptr;
    FHeader->OnSectionResize = nullptr;
    delete FHeader;
    FHeader = nullptr;
    delete FListBox;
    FListBox = nullptr;
}

// True while the parts may be incomplete or going away. AlignControls and Resize then do nothing;
// after loading, Loaded makes up for it with its own Realign.
bool TZEVListBox::IsBusy() const {
    const TComponentState s = ComponentState();
    return s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying);
}

void TZEVListBox::RefreshList() { FListBox->Invalidate(); }

void TZEVListBox::ReadState(TReader* Reader) {
    // The sections read replace the one every new list box starts with.
    FHeader->Sections()->Clear();
    TZEVCustomScrollBox::ReadState(Reader);
}

void TZEVListBox::Loaded() {
    // The base call comes first because it ends the loading state; until then IsBusy would make
    // AlignControls ignore the Realign at the end of this method.
    TZEVCustomScrollBox::Loaded();
    // The handlers given to the list box while it was made are the inner list's; those
    // assigned later are not passed on.
    FListBox->OnClick = OnClick;
    FListBox->OnDblClick = OnDblClick;
    FListBox->OnEnter = OnEnter;
    FListBox->OnExit = OnExit;
    FListBox->OnMouseDown = OnMouseDown;
    FListBox->OnMouseMove = OnMouseMove;
    FListBox->OnMouseUp = OnMouseUp;
    FListBox->OnKeyDown = OnKeyDown;
    FListBox->OnKeyUp = OnKeyUp;
    FListBox->OnKeyPress = OnKeyPress;
    // A drag starts from, and drops on, the inner list or the header.
    for (TControl* part : {static_cast<TControl*>(FListBox), static_cast<TControl*>(FHeader)}) {
        part->OnDragDrop = OnDragDrop;
        part->OnDragOver = OnDragOver;
        part->OnEndDrag = OnEndDrag;
        part->OnStartDrag = OnStartDrag;
    }
    // Stored widths have to be in the sections before UpdateVirtualWidth adds them up, and the sum
    // has to be known before Realign places the parts.
    if (!ComponentState().contains(csDesigning)) DoReadData();
    UpdateVirtualWidth();
    Realign();
}

void TZEVListBox::Notification(TComponent* AComponent, TOperation Operation) {
    // The link is let go even while the form frees its components: a settings component
    // made after the list goes first, and the list's own end must not write through it.
    if (Operation == opRemove && AComponent == FIniLink) FIniLink = nullptr;
    if (ComponentState().contains(csDestroying)) return;
    TZEVCustomScrollBox::Notification(AComponent, Operation);
    // The first settings component to be inserted wins: once FIniLink is set, later ones are
    // ignored until the link is cleared again, here on opRemove or through SetIniLink.
    if (Operation == opInsert && FIniUse == ioUseLink && FIniLink == nullptr)
        if (auto* ini = dynamic_cast<TZEVIniCtrl*>(AComponent)) SetIniLink(ini);
}

TDragMode TZEVListBox::DragMode() const { return FListBox->DragMode(); }
void TZEVListBox::SetDragMode(TDragMode Value) { FListBox->SetDragMode(Value); }

void TZEVListBox::SetIniLink(TZEVIniCtrl* Value) {
    FIniLink = Value;
    // Asks to be told when the component is freed even if it belongs to another owner, so that
    // Notification can clear FIniLink before it dangles.
    if (Value != nullptr) Value->FreeNotification(this);
}

// ---- items and their parts ----

String TZEVListBox::GetPartString(const String& S, int Part) const {
    if (Part < 0) return String();
    // Parts count from 0: with the delimiter ";" part 1 of "a;b;c" is "b".
    return ZEVGetCodedString(S, FDelimiter, Part);
}

String TZEVListBox::ItemPart(int Index, int Part) { return GetPartString(FListBox->Items()->Strings(Index), Part); }

void TZEVListBox::SetItemPart(int Index, int Part, const String& Value) {
    TStrings* items = FListBox->Items();
    if (Index >= items->Count()) return;
    String item = items->Strings(Index);  // a negative index raises here
    if (Part < 0) return;
    // Works on a copy of the line, which is then stored back whole. Setting part 3 of "a;b" to "x"
    // gives "a;b;;x", the empty part 2 being filled in on the way.
    ZEVSetCodedString(item, Value, FDelimiter, Part);
    items->SetStrings(Index, item);
}

TStrings* TZEVListBox::GetItems() { return FListBox->Items(); }

void TZEVListBox::SetItems(TStrings* Value) { FListBox->Items()->Assign(Value); }

int TZEVListBox::GetCount() { return FListBox->Count(); }

int TZEVListBox::AddLine(const std::vector<String>& Parts) {
    return FListBox->Items()->Add(ZEVCodeString(Parts, FDelimiter));
}

void TZEVListBox::Clear() { FListBox->Clear(); }

bool TZEVListBox::GetSelected(int Index) { return FListBox->Selected(Index); }

void TZEVListBox::SetSelected(int Index, bool Value) { FListBox->SetSelected(Index, Value); }

void TZEVListBox::SetCount(int Value) { FListBox->SetCount(Value); }

TCanvas* TZEVListBox::GetCanvas() { return FListBox->Canvas(); }

void TZEVListBox::SetErrorMessage(const String& Text, int Code) { FListBox->SetErrorMessage(Text, Code); }

String TZEVListBox::GetLastErrorMessage() { return FListBox->GetLastErrorMessage(); }

int TZEVListBox::ItemAtPos(TPoint Point, bool Existing) { return FListBox->ItemAtPos(Point, Existing); }

// ---- indexed settings ----

bool TZEVListBox::GetBool(int Index) {
    // Values are read from the header or the inner list each time, so no second copy has to be
    // kept in step. Only 14 and 16 are fields of the list box itself.
    switch (Index) {
    case 0: return FListBox->Enabled();
    case 1: return FListBox->ExtendedSelect();
    case 2: return FHeader->Visible();
    case 3: return FListBox->MultiSelect();
    case 4: return FListBox->Sorted();
    case 5: return FHeader->Enabled();
    case 6: return FListBox->ShowHint();
    case 7: return FListBox->ParentShowHint();
    case 8: return FListBox->TabStop();
    case 9: return FListBox->ItemAutoHeight();
    case 12: return FHeader->HotTrack();
    case 13: return FHeader->Style() == hsFlat;
    case 14: return FAlternateColors;
    case 15: return FListBox->BeveledFocus();
    case 16: return FVirtualAutoWidth;
    default: return false;  // 10, 11 and AutoScroll (21) read false
    }
}

void TZEVListBox::SetBool(int Index, bool Value) {
    switch (Index) {
    // The inner list's state stands for all three controls. A change also overwrites the header's
    // own switch, index 5, so when both are to be set, 5 has to come after 0; if the list already
    // has the value, the header is left as it is.
    case 0:
        if (Value == FListBox->Enabled()) return;
        FListBox->SetEnabled(Value);
        FHeader->SetEnabled(Value);
        SetEnabled(Value);
        return;
    case 1: FListBox->SetExtendedSelect(Value); return;
    case 2: FHeader->SetVisible(Value); return;
    case 3: FListBox->SetMultiSelect(Value); return;
    case 4: FListBox->SetSorted(Value); return;
    case 5: FHeader->SetEnabled(Value); return;
    case 6:
        FListBox->SetShowHint(Value);
        FHeader->SetShowHint(Value);
        return;
    case 7:
        FListBox->SetParentShowHint(Value);
        FHeader->SetParentShowHint(Value);
        return;
    case 8: FListBox->SetTabStop(Value); return;
    case 9: FListBox->SetItemAutoHeight(Value); return;
    case 12: FHeader->SetHotTrack(Value); return;
    case 13: FHeader->SetStyle(Value ? hsFlat : hsButtons); return;
    case 14:
        if (Value == FAlternateColors) return;
        FAlternateColors = Value;
        RefreshList();
        return;
    case 15: FListBox->SetBeveledFocus(Value); return;
    // Turning this off keeps the current FVirtualWidth, since UpdateVirtualWidth then returns at
    // once; turning it on replaces that width by one worked out from the columns.
    case 16:
        if (Value == FVirtualAutoWidth) return;
        FVirtualAutoWidth = Value;
        UpdateVirtualWidth();
        Realign();
        return;
    default: return;
    }
}

int TZEVListBox::GetInteger(int Index) {
    switch (Index) {
    case 0: return FHeader->Height();
    case 1: return FListBox->ItemIndex();
    case 2: return FListBox->TopIndex();
    case 3: return FListBox->SelCount();
    case 4: return FListBox->ItemHeight();
    case 5: return FHeader->Sections()->Count();
    default: return 0;
    }
}

void TZEVListBox::SetInteger(int Index, int Value) {
    // Indexes 3 and 5, the selection count and the section count, can be read through GetInteger
    // but are ignored here.
    switch (Index) {
    case 0: FHeader->SetHeight(Value); return;
    case 1: FListBox->SetItemIndex(Value); return;
    case 2: FListBox->SetTopIndex(Value); return;
    case 4: FListBox->SetItemHeight(Value); return;
    default: return;
    }
}

TColor TZEVListBox::GetColor(int Index) {
    switch (Index) {
    case 0: return FListBox->Color();
    case 1: return FSelectedColor;
    case 2: return FGridHorzColor;
    case 3: return FGridVertColor;
    case 4: return FSelectedFontColor;
    case 5: return FAltLineColor;
    case 6: return FAltFontColor;
    case 7: return FListBox->BevelFocusShadowColor();
    case 8: return FListBox->BevelFocusLightColor();
    default: return clWhite;
    }
}

void TZEVListBox::SetColor(int Index, TColor Value) {
    // Colors that the list box keeps itself set this pointer and share the compare, store and
    // repaint at the end; those of the inner list are passed on and return from the switch.
    TColor* field = nullptr;
    switch (Index) {
    case 0: FListBox->SetColor(Value); return;
    case 1: field = &FSelectedColor; break;
    case 2: field = &FGridHorzColor; break;
    case 3: field = &FGridVertColor; break;
    case 4: field = &FSelectedFontColor; break;
    case 5: field = &FAltLineColor; break;
    case 6: field = &FAltFontColor; break;
    case 7: FListBox->SetBevelFocusShadowColor(Value); return;
    case 8: FListBox->SetBevelFocusLightColor(Value); return;
    default: return;
    }
    if (*field == Value) return;
    *field = Value;
    RefreshList();
}

TFont* TZEVListBox::GetFont(int Index) {
    switch (Index) {
    case 0: return FHeader->Font();
    case 1: return FListBox->Font();
    default: return nullptr;
    }
}

void TZEVListBox::SetFont(int Index, TFont* Value) {
    // Assign copies the settings into the part's own font, so the caller keeps ownership of Value.
    // An unknown index gives no font and does nothing.
    if (TFont* font = GetFont(Index)) font->Assign(Value);
}

TCursor TZEVListBox::GetCursor(int Index) {
    switch (Index) {
    case 0: return FListBox->Cursor();
    case 1: return FListBox->DragCursor();
    default: return 0;
    }
}

void TZEVListBox::SetCursor(int Index, TCursor Value) {
    if (Index == 0) FListBox->SetCursor(Value);
    if (Index == 1) FListBox->SetDragCursor(Value);
}

void TZEVListBox::SetPenStyle(int Index, TPenStyle Value) {
    TPenStyle* field = Index == 0 ? &FGridHorzStyle : Index == 1 ? &FGridVertStyle : nullptr;
    if (field == nullptr || *field == Value) return;
    *field = Value;
    RefreshList();
}

THeaderSections* TZEVListBox::GetHeaderSections() { return FHeader->Sections(); }

void TZEVListBox::SetHeaderSections(THeaderSections* Value) { FHeader->Sections()->Assign(Value); }

void TZEVListBox::SetHint(const String& Value) {
    // All three get the text because header and list cover the box, and the mouse normally rests
    // over one of them.
    TZEVCustomScrollBox::SetHint(Value);
    FListBox->SetHint(Value);
    FHeader->SetHint(Value);
}

void TZEVListBox::SetDelimiter(char Value) {
    if (Value == FDelimiter) return;
    // Existing lines are not rewritten, only split differently from now on: "a;b" has two parts
    // under ";" but is the single part "a;b" under ",".
    FDelimiter = Value;
    RefreshList();
}

void TZEVListBox::SetGridLines(TZEVLBGridLines Value) {
    if (Value == FGridLines) return;
    FGridLines = Value;
    RefreshList();
}

void TZEVListBox::SetColumnOptions(TZEVLabelOptions Value) {
    if (Value == FColumnOptions) return;
    FColumnOptions = Value;
    RefreshList();
}

void TZEVListBox::SetSelectedFontStyle(TFontStyles Value) {
    if (Value == FSelectedFontStyle) return;
    FSelectedFontStyle = Value;
    if (!ComponentState().contains(csDesigning)) RefreshList();
}

void TZEVListBox::SetListBoxStyle(TListBoxStyle Value) {
    FStyle = Value;
    // The style becomes two independent switches of the inner list: lbOwnerDrawVariable turns on
    // measuring only, lbVirtual virtual mode only, lbVirtualOwnerDraw both, and other styles
    // neither.
    FListBox->SetMeasureItemEvent(Value == lbOwnerDrawVariable || Value == lbVirtualOwnerDraw);
    FListBox->SetVirtualMode(Value == lbVirtual || Value == lbVirtualOwnerDraw);
}

// ---- focus, mouse ----

void TZEVListBox::SetFocus() { FListBox->SetFocus(); }

// SetFocus hands the focus to the inner list, so the outer control has to count that as its own.
bool TZEVListBox::Focused() { return TZEVCustomScrollBox::Focused() || FListBox->Focused(); }

// Empty on purpose of the base behavior: derived classes override it to follow the mouse, and
// TZEVMyListBox calls it.
void TZEVListBox::InternalMouseMove(TShiftState, int, int) {}

// ---- column layout and sideways scrolling ----

int TZEVListBox::CalcColumnsWidth() {
    int sum = 0;
    THeaderSections* sections = FHeader->Sections();
    for (int i = 0; i < sections->Count(); ++i) sum += sections->Items(i)->Width();
    return sum;
}

// With columns of 300 and a client width of 200 the virtual width becomes 300; with a client width
// of 400 it goes back to 0 and the parts fill the control. The wide case only stores the number,
// so a Realign must follow for AlignControls to apply it, as the callers here do.
void TZEVListBox::UpdateVirtualWidth() {
    if (!FVirtualAutoWidth) return;
    const int columns = CalcColumnsWidth();
    if (ClientWidth() < columns)
        FVirtualWidth = columns;
    else
        SetVirtualWidth(0);
}

void TZEVListBox::SetVirtualWidth(int Value) {
    if (Value == FVirtualWidth || Value < 0) return;
    FVirtualWidth = Value;
    // In automatic mode the columns overrule the value just stored: 500 asked for with columns of
    // 300 in a client width of 200 ends as 300. The two methods call each other, but the recursion
    // stops as soon as SetVirtualWidth(0) finds the width already 0.
    if (FVirtualAutoWidth) UpdateVirtualWidth();
    if (FVirtualWidth != 0) {
        HorzScrollBar()->SetRange(FVirtualWidth);
        HorzScrollBar()->SetPosition(0);
        // Aligned parts would be pulled back to the client width, so both are freed from alignment
        // before they are moved and widened.
        FListBox->SetAlign(alNone);
        FHeader->SetAlign(alNone);
        FListBox->SetLeft(0);
        FHeader->SetLeft(0);
        FListBox->SetWidth(FVirtualWidth);
    } else {
        FListBox->SetAlign(alClient);
        FListBox->Invalidate();
        FHeader->SetAlign(alTop);
    }
    Realign();
}

void TZEVListBox::AlignControls(TControl* AControl, TRect& Rect) {
    // The null tests cover the time in the constructor when the box may be laid out before both
    // parts exist.
    if (IsBusy() || FHeader == nullptr || FListBox == nullptr) return;
    // Changing the parts' alignment and bounds below would ask for a new layout each time; the
    // lock keeps this method from being entered again while it runs.
    DisableAlign();
    TZEVCustomScrollBox::AlignControls(AControl, Rect);
    if (FVirtualWidth <= 0) {
        HorzScrollBar()->SetRange(0);
    } else {
        HorzScrollBar()->SetRange(FVirtualWidth);
        // Repeated here because UpdateVirtualWidth can store a width without going through the
        // part of SetVirtualWidth that releases the alignment.
        FListBox->SetAlign(alNone);
        FHeader->SetAlign(alNone);
        // Scrolling right moves the parts left: at position 40 with a virtual width of 300 both
        // run from -40 to 260, which keeps each column under its header section.
        const int scrolled = -HorzScrollBar()->ScrollPos();
        if (FHeader->Visible()) {
            FHeader->SetBounds(scrolled, 0, FVirtualWidth, FHeader->Height());
            FListBox->SetBounds(scrolled, FHeader->Height(), FHeader->Width(), FListBox->Height());
        } else {
            FListBox->SetBounds(scrolled, 0, FVirtualWidth, FListBox->Height());
        }
        // The list takes the height below its top: 83 for a client height of 100 and a visible
        // header of 17.
        FListBox->SetHeight(ClientHeight() - FListBox->Top());
    }
    // Requests gathered during the lock are dropped before it is lifted; otherwise EnableAlign
    // would start another layout at once, and that one the next.
    FControlState.exclude(csAlignmentNeeded);
    EnableAlign();
}

// The layout is renewed before the events are raised, so handlers see the columns in their new
// places. Both events are raised when assigned, the first with the section's index and width, the
// second with the section itself.
void TZEVListBox::HeaderSized(THeaderControl* Header, THeaderSection* Section) {
    UpdateVirtualWidth();
    Realign();
    FListBox->Invalidate();
    if (OnHeaderSized) OnHeaderSized(Header, Section->Index(), Section->Width());
    if (OnHeaderSectionResize) OnHeaderSectionResize(Header, Section);
}

void TZEVListBox::Resize() {
    TZEVCustomScrollBox::Resize();
    if (IsBusy()) return;
    Realign();
    FListBox->Invalidate();
}

void TZEVListBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TRANSPARENTCHANGED:
        TZEVCustomScrollBox::WndProc(Message);
        if (FListBox != nullptr) FListBox->SetTransparent(Transparent());
        return;
    case WM_ERASEBKGND:
        // A nonzero result tells Windows that the background is done. The base class is not
        // called, which avoids the flicker of erasing an area that header and list paint over.
        Message.Result = 1;
        // Vertical grid lines run through the whole height: the list paints them again.
        if (!IsBusy() && (FGridLines == glVertical || FGridLines == glBoth) && FListBox != nullptr &&
            FListBox->HandleAllocated())
            FListBox->Invalidate();
        return;
    default:
        TZEVCustomScrollBox::WndProc(Message);
    }
}

// ---- column widths in the settings storage ----

String TZEVListBox::GetIniString() {
    std::vector<Integer> widths;
    THeaderSections* sections = FHeader->Sections();
    for (int i = 0; i < sections->Count(); ++i) widths.push_back(sections->Items(i)->Width());
    return ZEVCodeInt(widths, ',');
}

void TZEVListBox::SetIniString(const String& Text) {
    if (Text.empty()) return;
    std::vector<String> entries;
    for (int i = 0, n = ZEVGetCodedCount(Text, ','); i < n; ++i) entries.push_back(ZEVGetCodedString(Text, ',', i));
    // A text such as "80,120," can leave an empty last entry, which is dropped because StrToInt
    // raises an error on an empty string. Other entries have to be whole numbers.
    if (!entries.empty() && entries.back().empty()) entries.pop_back();
    THeaderSections* sections = FHeader->Sections();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        // With one section present, "80,120,60" sets its width to 80 and adds "S. 2" and "S. 3"
        // for the rest. Sections beyond the last entry keep their widths.
        if (sections->Count() < i + 1) sections->Add()->SetText(Format("S. %d", i + 1));
        sections->Items(i)->SetWidth(StrToInt(entries[static_cast<size_t>(i)]));
    }
}

// Null means that nothing is stored: with ioNone, or with ioUseLink while no component is linked.
// Reading and writing then skip the storage but still raise their events, so handlers must expect
// a null AIniCtrl.
TZEVIniCtrl* TZEVListBox::Storage() {
    if (FIniUse == ioUseLink) return FIniLink;
    if (FIniUse == ioUseGlobal) return ZEVApplication->IniCtrl();
    return nullptr;
}

void TZEVListBox::DoReadData() {
    TZEVIniCtrl* ini = Storage();
    if (ini != nullptr) {
        const String text = ini->ReadString(FSection, FIniKey, String());
        // An empty text stands for nothing saved yet, and the widths from the form stay.
        if (!text.empty()) SetIniString(text);
    }
    if (OnIniReadData) OnIniReadData(this, ini, FSection);
}

void TZEVListBox::DoWriteData() {
    TZEVIniCtrl* ini = Storage();
    if (ini != nullptr) {
        const String text = GetIniString();
        if (!text.empty())
            ini->WriteString(FSection, FIniKey, text);
        else
            ini->DeleteKey(FSection, FIniKey);
    }
    if (OnIniWriteData) OnIniWriteData(this, ini, FSection);
}

// ---- sorting by columns ----

int TZEVListBox::CompareItems(const String& Item, const String& Pivot, const std::vector<int>& Columns) {
    int result = 0;
    // An assigned handler replaces the comparison by columns altogether, and Columns is then not
    // looked at. The answer starts at 0, so a handler that leaves it alone reports the items as
    // equal.
    if (OnSSCompareItem) {
        ShortInt r = 0;
        OnSSCompareItem(this, Item, Pivot, r);
        result = r;
    } else {
        for (int column : Columns) {
            // Parts compare as text, case included, so "10" sorts before "9". The first column
            // that differs decides; a part missing from a line counts as empty.
            const int c = CompareStr(GetPartString(Item, column), GetPartString(Pivot, column));
            if (c != 0) {
                result = c > 0 ? 1 : -1;
                break;
            }
        }
    }
    // Applied after either way of comparing, so descending order also turns round what a handler
    // answers.
    return FDescending ? -result : result;
}

void TZEVListBox::QuickSort(int Low, int High, const std::vector<int>& Columns) {
    TStrings* items = FListBox->Items();
    // The pivot is a copy of the text, not an index, because the exchanges below may move that
    // item. For "c", "a", "b" it is "a": the first pass gives "a", "c", "b", and the call for the
    // last two gives "a", "b", "c".
    const String pivot = items->Strings((Low + High) / 2);
    int i = Low, j = High;
    do {
        // The bounds hold whatever a comparison handler answers.
        while (i < High && CompareItems(items->Strings(i), pivot, Columns) < 0) ++i;
        while (j > Low && CompareItems(items->Strings(j), pivot, Columns) > 0) --j;
        // Items equal to the pivot are exchanged too, so the sort does not keep the order of equal
        // lines. Stepping both indexes past the pair makes each further range shorter than this
        // one.
        if (i <= j) {
            items->Exchange(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    if (Low < j) QuickSort(Low, j, Columns);
    if (i < High) QuickSort(i, High, Columns);
}

void TZEVListBox::SpecialSort(const std::vector<int>& Columns) {
    TStrings* items = FListBox->Items();
    // An empty list must not reach QuickSort, which reads its pivot before anything else and would
    // ask for item 0.
    if (items->Count() < 2) return;
    // Holds back the list's updates during the many exchanges, so that it is refreshed once at the
    // end.
    items->BeginUpdate();
    QuickSort(0, items->Count() - 1, Columns);
    items->EndUpdate();
}
