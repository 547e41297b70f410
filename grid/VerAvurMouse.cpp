// The grid's mouse: what a press hits (the fill handle, a fixed column's border, fixed
// cells held as buttons, node glyphs, radio groups, the node column, an OLE drag on the
// selection, cell buttons, anchors and form controls, header selections, check boxes,
// then the plain press), the release (fixed-column widths, buttons, the armed drag,
// disjunct selections, the fill handle's paste), double clicks on header borders, the
// right button, the fixed-cell editor and the sizing veto.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/VerAvurCellGraphic.h"
#include "grid/VerAvurFooter.h"
#include "grid/VerObjArrowWindow.h"
#include "grid/VerObjIntList.h"
#include "grid/VerObjTransEdit.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/Shell.h"
#include "platform/win/Input.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

namespace {

TShiftState LiveShift() {
    TShiftState S;
    if (GetKeyState(VK_SHIFT) < 0) S.include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) S.include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) S.include(ssAlt);
    return S;
}

TPoint MessagePoint(const TMessage& M) {
    return {static_cast<short>(LOWORD(M.LParam)), static_cast<short>(HIWORD(M.LParam))};
}

bool StartsWithNoCase(const String& S, const char* Prefix) {
    const size_t N = std::char_traits<char>::length(Prefix);
    if (S.size() < N) return false;
    for (size_t i = 0; i < N; ++i)
        if (std::tolower(static_cast<unsigned char>(S[i])) != Prefix[i]) return false;
    return true;
}

// Addresses the grid hands to the desktop opener itself; anything else (a local path, a
// file address, another scheme) is left to the owner's OnAnchorClick.
bool OpenableAddress(const String& A) {
    return StartsWithNoCase(A, "http://") || StartsWithNoCase(A, "https://") || StartsWithNoCase(A, "mailto:");
}

// A press at X lies at least 4 pixels inside R's left and right borders, away from
// where a column sizing starts.
bool InsideSideBorders(const TRect& R, int X) { return X >= R.Left + 4 && X <= R.Right - 4; }

}  // namespace

bool TRedIzevozUvuv::MouseMessage(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONUP: WMLButtonUp(Message); return true;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return true;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); return true;
    case WM_RBUTTONUP: WMRButtonUp(Message); return true;
    case CM_CURSORCHANGED: CMCursorChanged(Message); return true;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return true;
    case CM_DIALOGCHAR: CMDialogChar(Message); return true;
    default: return false;
    }
}

// ---- selected cells ----

int TRedIzevozUvuv::GetSelectedCellsCount() {
    if (!FMouseActions->DisjunctCellSelect()) FSelectedCells->Clear();
    const TGridRect S = Selection();
    if (S.Left == S.Right && S.Top == S.Bottom) return FSelectedCells->Count();
    for (int C = S.Left; C <= S.Right; ++C)
        for (int R = S.Top; R <= S.Bottom; ++R)
            if (!GetSelectedCells(C, R)) FSelectedCells->Add(Integer((R << 16) | (C & 0xFFFF)));
    return FSelectedCells->Count();
}

TPoint TRedIzevozUvuv::GetSelectedCell(int Index) const {
    const auto V = static_cast<std::uint32_t>(FSelectedCells->GetInteger(Index));
    return TPoint{int(V & 0xFFFF), int(V >> 16)};
}

void TRedIzevozUvuv::ClearSelectedCells() {
    SetSelection(TGridRect{FixedCols(), FixedRows(), FixedCols(), FixedRows()});
    FSelectedCells->Clear();
    Invalidate();
}

void TRedIzevozUvuv::InvalidateGridRect(const TGridRect& R) {
    if (!HandleAllocated()) return;
    TRect A = CellRect(R.Left, R.Top), B = CellRect(R.Right, R.Bottom);
    RECT U{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
    ::InvalidateRect(Handle(), &U, false);
}

void TRedIzevozUvuv::FireSelectionChanged(const TGridRect& Before) {
    const TGridRect S = Selection();
    if (!(S == Before)) SelectionChanged(S.Left, S.Top, S.Right, S.Bottom);
}

// ---- fixed-cell editor and radio groups ----

void TRedIzevozUvuv::StartFixedEdit(int ACol, int ARow) {
    if (FFixedCellEdit == nullptr) return;
    if (FFixedCellEdit->Visible() && !FFixedCellEdit->StopEdit()) return;
    // Fixed cells are not editable unless the owner grants it.
    bool Flag = true;
    GetCellReadOnly(ACol, ARow, Flag);
    if (!Flag) return;
    TRect R = CellRect(ACol, ARow);
    FFixedCellEdit->SetBounds(R.Left + 1, R.Top + 1, R.Right - R.Left - 2, R.Bottom - R.Top - 2);
    FFixedCellEdit->SetText(Cells(ACol, ARow));
    FFixedCellEdit->SetEditCell(ACol, ARow);
    FFixedCellEdit->SetVisible(true);
    if (FFixedCellEdit->CanFocus()) FFixedCellEdit->SetFocus();
}

void TRedIzevozUvuv::HandleRadioClick(int ACol, int ARow, int XOffset, int YOffset) {
    GetCellColor(ACol, ARow, TGridDrawState{}, Canvas()->Brush(), Canvas()->Font());
    const TPoint Base = BaseCell(ACol, ARow);
    TCellGraphic* G = GetCellGraphic(Base.X, Base.Y);
    TStrings* Items = GetRadioStrings(Base.X, Base.Y);
    SetCol(RemapColInv(Base.X));
    SetRow(Base.Y);
    if (G == nullptr || Items == nullptr) return;
    const TControlStyle Style = FControlLook->ControlStyle();
    const int Size = Style == csClassic || Style == csFlat ? FControlLook->RadioSize() : 16;
    const int H = std::max(Size, Canvas()->TextHeight("gh"));
    int Edge = 0;
    for (int i = 0; i < Items->Count(); ++i) {
        const int Next = Edge + (G->CellBoolean() ? Canvas()->TextWidth(Items->Strings(i)) + Size : H);
        const int Offset = G->CellBoolean() ? XOffset : YOffset;
        if (Edge < Offset && Offset < Next) {
            if (G->CellIndex() == -1) SetCells(Base.X, Base.Y, Items->Strings(i));
            else G->SetCellIndex(i);
            SetCells(Base.X, Base.Y, Cells(Base.X, Base.Y));
            InvalidateCell(RemapColInv(Base.X), Base.Y);
            if (OnRadioClick) OnRadioClick(this, RemapColInv(Base.X), Base.Y, i);
            return;
        }
        Edge = Next;
    }
}

// ---- anchors and form controls ----

void TRedIzevozUvuv::OpenAnchor(int ARow, int ACol, const String& Anchor) {
    bool AutoHandle = true;
    if (OnAnchorClick) OnAnchorClick(this, ARow, ACol, Anchor, AutoHandle);
    if (!AutoHandle) return;
    const size_t At = UpperCase(Anchor).find("CELL://");
    if (At != String::npos) {
        TPoint Cell{};
        if (Anchor.size() > At + 7 && NameToCell(Anchor.substr(At + 7), Cell) && Cell.X < ColCount() &&
            Cell.Y < RowCount()) {
            SetRow(Cell.Y);
            SetCol(Cell.X);
            ScrollInView(Col(), Row());
        }
        return;
    }
    if (OpenableAddress(Anchor)) ShellExecute(nullptr, "open", Anchor.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool TRedIzevozUvuv::HitMarkup(int ACol, int ARow, int RC, const TRect& R, int X, int Y, TMarkupHit& Hit) {
    (void)ACol;
    if (PlainTextColumn(RC)) return false;  // data: no anchors, controls or pictures in it
    const String T = Cells(RC, ARow);
    TRect HR = R;
    // The text is laid out as it is drawn: right to left its leading room (the offset
    // and a check box) stands at the right and its alignments are mirrored.
    const bool Mirrored = RightToLeftOrientation();
    const int Lead = FXYOffset.X + 1 + (HasCheckBox(RC, ARow) ? FControlLook->CheckSize() : 0);
    if (Mirrored)
        HR.Right -= Lead;
    else
        HR.Left += Lead;
    HR.Top += FXYOffset.Y + 1;
    String Strip, Focus;
    int XSize = 0, YSize = 0, Links = 0, MouseLink = -1;
    TRect HoverRect{};
    return HTMLDrawEx(Canvas(), T, HR, FGridImages, X, Y, -1, -1, 1, true, false, false, false, true, false,
                      FWordWrap, false, 1.0, FURLColor, clNone, clNone, TColor(0x808080), Hit.Anchor, Strip, Focus,
                      XSize, YSize, Links, MouseLink, HoverRect, Hit.ControlRect, Hit.ControlID, Hit.ControlValue,
                      Hit.ControlType, FPictureCache.get(), FPictureContainer, Handle(), Mirrored);
}

void TRedIzevozUvuv::PressAnchorOrControl(int ACol, int ARow, int RC, const TRect& R, int X, int Y, bool& Hit) {
    Hit = false;
    String T = Cells(RC, ARow);
    const bool Markup = CellTextType(RC, T) == ttHTML;
    if (!FURLShow && !Markup) return;
    if (!Markup) {
        if (!ShowsAsLink(RC, T)) return;
        Hit = true;
        OpenAnchor(ARow, ACol, T);
        return;
    }
    TMarkupHit M;
    if (!HitMarkup(ACol, ARow, RC, R, X, Y, M)) return;
    Hit = true;
    if (!M.ControlID.empty()) {
        // The control in use is left first; it may have written its value into the text.
        if (FControlEntered) {
            ControlExit(this);
            T = Cells(RC, ARow);
        }
        if (M.ControlType == "BUTTON") {
            FMarkupButtonCell = TPoint{RC, ARow};
            FMarkupButtonPressed = true;
            InvalidateCell(ACol, ARow);
        } else if (M.ControlType == "CHECK") {
            SetControlValue(T, M.ControlID, M.ControlValue == "TRUE" ? "FALSE" : "TRUE");
            SetCells(RC, ARow, T);
            GetControlValue(T, M.ControlID, M.ControlValue);
            InvalidateCell(ACol, ARow);
        }
        if (OnControlClick) OnControlClick(this, ARow, ACol, M.ControlID, M.ControlType, M.ControlValue);
        ControlEnter(T, M.ControlType, M.ControlID, M.ControlValue, M.ControlRect, ACol, RC, ARow);
        return;
    }
    if (!M.Anchor.empty()) OpenAnchor(ARow, ACol, M.Anchor);
}

// ---- press ----

void TRedIzevozUvuv::WMLButtonDown(TMessage& Message) {
    const TPoint P = MessagePoint(Message);
    const int X = P.X, Y = P.Y;
    FLeftDown = true;
    FPressedInside = true;
    if (FCursorState == gcFillHandle) {
        PressFillHandle(Message);
        return;
    }
    int ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    NotePress(P, ACol, ARow);
    if (ACol < 0 || ARow < 0) {
        HideInplaceEdit();
        if (!FixedRowAlways()) TBaseGrid::WMLButtonDown(Message);
        return;
    }
    const bool F0 = ARow < FixedRows() || ACol < FixedCols();
    const TPoint Base = BaseCell(ACol, ARow);
    ACol = Base.X;
    ARow = Base.Y;
    const TRect R = CellRect(ACol, ARow);
    if (FMouseActions->CaretPositioning()) FCaretClickPending = true;
    if (FFixedSizeZone) {
        FFixedSizing = true;
        FSizingLineX = X;
        DrawSizingLine(X);
        return;
    }
    if (F0 || IsFixed(ACol, ARow)) HideInplaceEdit();
    // A cell outside the fixed rows and columns that reports itself fixed.
    const bool F = IsFixed(ACol, ARow) && !F0;
    if (ARow < FixedRows() || ACol < FixedCols() || F) PressFixedAsButton(ACol, ARow, R);
    const int RC = RemapCol(ACol);
    if (!ComponentState().contains(csDesigning) && PressNodeRadioOrDrag(ACol, ARow, RC, R, X, Y)) return;
    // Cell buttons are pressed here and clicked at the release.
    if (HasButton(RC, ARow)) {
        PressCellButton(ACol, ARow, P);
        return;
    }
    {
        TRect SR{};
        if (FSizingCell.X >= 0 && FSizingCell.Y >= 0) SR = CellRect(FSizingCell.X, FSizingCell.Y);
        FSizingCellOffset = TPoint{X - SR.Right, Y - SR.Bottom};
    }
    const TShiftState Live = LiveShift();
    PressDisjunctSelections(ACol, ARow, Live);
    bool Hit = false;
    PressAnchorOrControl(ACol, ARow, RC, R, X, Y, Hit);
    if (Hit) return;
    FMovingIndex = -1;
    PressHeaderSelection(ACol, ARow);
    if (ACol >= FixedCols() && ARow < FixedRows()) FMovingIndex = ACol;
    else if (ACol < FixedCols() && ARow >= FixedRows()) FMovingIndex = ARow;
    FPressOffset = TPoint{X - R.Left, Y - R.Top};

    bool CanEdit = Options().contains(goEditing) || FMouseActions->RangeSelectAndEdit();
    GetCellReadOnly(RC, ARow, CanEdit);
    if (CanEdit && PressCheckBox(ACol, ARow, RC, P, Live)) return;
    const bool Direct = ACol >= FixedCols() && ARow >= FixedRows() && CanEdit && FMouseActions->DirectEdit();
    if (Direct) {
        if (CanFocus()) SetFocus();
        HideEditor();
    }
    if (F) {
        const bool FooterRow = ARow == RowCount() - 1 && FloatingFooter() != nullptr &&
                               FloatingFooter()->Visible() && FloatingFooter()->FooterStyle() == fsFixedLastRow;
        if (!FooterRow && OnClickCell) OnClickCell(this, ARow, ACol);
        return;
    }
    PressPlainCell(Message, ACol, ARow, RC, R, Direct);
}

void TRedIzevozUvuv::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TGridRect Before = Selection();
    TBaseGrid::MouseDown(Button, Shift, X, Y);
    FireSelectionChanged(Before);
    int ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    if (ACol < 0 || ARow < 0) return;
    const bool InRow = ARow < FixedRows(), InCol = ACol < FixedCols();
    const TGridFixedCellEdit RowsEdit = FMouseActions->FixedRowsEdit(), ColsEdit = FMouseActions->FixedColsEdit();
    const TGridFixedCellEdit Wanted = Button == mbLeft ? fceLeftClick : Button == mbRight ? fceRightClick : fceNone;
    if (Wanted != fceNone && ((InRow && RowsEdit == Wanted) || (InCol && ColsEdit == Wanted)))
        StartFixedEdit(ACol, ARow);
}

// ---- press steps ----

// A press on the fill handle copies the selection and lets the platform's range
// selection grow it from the selection's top-left corner.
void TRedIzevozUvuv::PressFillHandle(TMessage& Message) {
    const TPoint P = MessagePoint(Message);
    FDragSource = Selection();
    CopySelectionToClipboard();
    FSelectionResizing = true;
    const int C = Col(), R = Row();
    const TGridRect S = Selection();
    if (!Options().contains(goEditing)) TBaseGrid::WMLButtonDown(Message);
    SetSelection(S);
    SetCol(C);
    SetRow(R);
    MouseMove(TShiftState{}, P.X, P.Y);
}

// A press on the corner, a row header or a column header selects all, the row or the
// column, as the pointer's cursor announced.
void TRedIzevozUvuv::PressHeaderSelection(int ACol, int ARow) {
    if (!Options().contains(goRangeSelect)) return;
    const TGridRect Old = Selection();
    auto Select = [&](const TGridRect& S, bool Focus) {
        if (Focus && CanFocus()) SetFocus();
        HideSelection();
        SetSelection(S);
        SetSelectionHidden(false);
        DoExit();
        if (FActiveCellShow) UpdateActiveCells(Old.Left, Old.Top, ARow, ACol);
    };
    const bool InRows = ARow < FixedRows(), InCols = ACol < FixedCols();
    if (InCols && InRows && FMouseActions->AllSelect() && FCursorState == gcAllSelect) {
        Select(TGridRect{FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1}, true);
    } else if (InCols && !InRows && FMouseActions->RowSelect() && FCursorState == gcRowSelect) {
        Select(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow}, EditActive());
        FHeaderAnchor = ARow;
    } else if (!InCols && InRows && FMouseActions->ColSelect() && FCursorState == gcColSelect) {
        Select(TGridRect{ACol, FixedRows(), ACol, RowCount() - 1}, true);
        FHeaderAnchor = ACol;
    }
}

// Forgets what the last press left and notes this one: its point, and the cell whose
// right or bottom border a sizing press may hold with that cell's size.
void TRedIzevozUvuv::NotePress(TPoint P, int ACol, int ARow) {
    const int X = P.X, Y = P.Y;
    FTypedSearch.clear();
    FMovingIndex = -1;
    FLastMoveTarget = TPoint{-1, -1};
    FOleDragArmed = false;
    FPressedCell = TPoint{-1, -1};
    FPressLeftCol = LeftCol();
    FSizingCell = TPoint{-1, -1};
    if (ARow == 0) MouseToCell(X - 5, Y, FSizingCell.X, FSizingCell.Y);
    else if (ACol == 0) MouseToCell(X, Y - 4, FSizingCell.X, FSizingCell.Y);
    else MouseToCell(X - 5, Y - 4, FSizingCell.X, FSizingCell.Y);
    if (FLook == glListView && FHotCell.X >= 0 && FHotCell.Y >= 0 && FHotCell.X < ColCount() &&
        FHotCell.Y < RowCount() && (FHotCell.X < FixedCols() || FHotCell.Y < FixedRows()))
        InvalidateCell(FHotCell.X, FHotCell.Y);
    if (FSizingCell.X >= 0 && FSizingCell.Y >= 0) {
        FSizingCellWidth = ColWidths(FSizingCell.X);
        FSizingCellHeight = RowHeights(FSizingCell.Y);
    }
    FPressPoint = P;
}

// A fixed cell drawn as a button goes down while held.
void TRedIzevozUvuv::PressFixedAsButton(int ACol, int ARow, const TRect& R) {
    if (!FFixedAsButtons || !Options().contains(goFixedVertLine) || !Options().contains(goFixedHorzLine) || !Ctl3D())
        return;
    FPressedCell = TPoint{ACol, ARow};
    FPressedRect = R;
    FFixedPressed = true;
    DrawFixedButtonEdge(true);
}

// What a press hits before cell buttons outside design mode: a node glyph, a radio group,
// the node column, or a selected cell where an OLE drag may start. True when the press
// ends there.
bool TRedIzevozUvuv::PressNodeRadioOrDrag(int ACol, int ARow, int RC, const TRect& R, int X, int Y) {
    if (ACol == 0 && IsNode(ARow) && InNodeRect(ARow, X) && PressNodeGlyph(ARow)) return true;
    if (ARow >= FixedRows() && ACol >= FixedCols() && GetCellType(RC, ARow) == ctRadio && IsEditable(RC, ARow)) {
        HideInplaceEdit();
        // Laid out right to left the group is drawn mirrored: offsets run from the right.
        HandleRadioClick(RC, ARow, RightToLeftOrientation() ? R.Right - 1 - X : X - R.Left, Y - R.Top);
        return true;
    }
    if (ACol == 0 && ARow >= FixedRows() && HasNodes() && !FMouseActions->RowSelect()) return true;
    if ((IsSelected(ACol, ARow) || (ARow < FixedRows() && !FEnhRowColMove)) && !Options().contains(goEditing) &&
        FDragDropSettings->OleDropSource() && !FMouseActions->ColSelect() && !FMouseActions->AllSelect() &&
        (InsideSideBorders(R, X) || !Options().contains(goColSizing))) {
        FOleDragArmed = true;
        if (OnClickCell) OnClickCell(this, ARow, ACol);
        return true;
    }
    return false;
}

// A node glyph: in a fixed row it expands or contracts all and the press goes on; in a
// normal row it toggles its node, as the before-events allow, and the press ends there
// (True).
bool TRedIzevozUvuv::PressNodeGlyph(int ARow) {
    if (ARow < FixedRows()) {
        if (FMouseActions->NodeAllExpandContract()) {
            const bool Contracted = GetNodeState(ARow);
            if (Contracted) ExpandAll();
            else ContractAll();
            SetNodeState(ARow, !Contracted);
        }
        return false;
    }
    bool Allow = true;
    const int Real = RemapRowInv(ARow);
    if (GetNodeState(ARow)) {
        if (OnBeforeExpandNode) OnBeforeExpandNode(this, ARow, Real, Allow);
        if (Allow) {
            SetNodeState(ARow, false);
            if (OnExpandNode) OnExpandNode(this, ARow, Real);
        }
    } else {
        if (OnBeforeContractNode) OnBeforeContractNode(this, ARow, Real, Allow);
        if (Allow) {
            SetNodeState(ARow, true);
            if (OnContractNode) OnContractNode(this, ARow, Real);
        }
    }
    if (FMouseActions->MoveRowOnNodeClick()) SetRow(ARow);
    return true;
}

// A press on a cell's button pushes it and captures the mouse; the release clicks it.
void TRedIzevozUvuv::PressCellButton(int ACol, int ARow, TPoint P) {
    HideInplaceEdit();
    SelectCell(ACol, ARow);
    if (!PtInRect(ButtonRect(ACol, ARow), P)) return;
    PushButton(ACol, ARow, true);
    FPressedCell = TPoint{ACol, ARow};
    SetCapture(Handle());
    if (OnClickCell) OnClickCell(this, ARow, ACol);
}

// Without Ctrl a press clears the disjunct row and column selections; with Ctrl it notes
// whether the pressed row or column was selected already, for the release to toggle it.
void TRedIzevozUvuv::PressDisjunctSelections(int ACol, int ARow, TShiftState Live) {
    if (FMouseActions->DisjunctRowSelect() && ARow >= FixedRows()) {
        if (!Live.contains(ssCtrl)) ClearRowSelect();
        else
            FAlreadySelected = GetRowSelect(FMouseActions->RowSelectPersistent() ? RemapRowInv(ARow) : ARow);
    }
    if (FMouseActions->DisjunctColSelect() && ACol >= FixedCols()) {
        if (!Live.contains(ssCtrl)) ClearColSelect();
        else FAlreadySelected = GetColSelect(ACol);
    }
}

// A press on the check box of an editable cell toggles it (a fixed row's check box, with
// CheckAllCheck, checks or unchecks the whole column). True when the press hit one.
bool TRedIzevozUvuv::PressCheckBox(int ACol, int ARow, int RC, TPoint P, TShiftState Live) {
    const int X = P.X, Y = P.Y;
    if (ACol < FixedCols() || (ARow < FixedRows() && !FMouseActions->CheckAllCheck()) || !HasCheckBox(RC, ARow) ||
        !IsInCheckBox(RC, ARow, X, Y))
        return false;
    HideInplaceEdit();
    if (CanFocus()) SetFocus();
    ToggleCheck(RC, ARow, true);
    bool State = false;
    GetCheckBoxState(RC, ARow, State);
    if (!FNavigation->AlwaysEdit() && ARow >= FixedRows()) MoveColRow(ACol, ARow, true, true);
    if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, State);
    InvalidateCell(ACol, ARow);
    if (ARow < FixedRows() && FMouseActions->CheckAllCheck()) {
        if (State) CheckAll(RC);
        else UnCheckAll(RC);
    }
    if (OnMouseDown) OnMouseDown(this, mbLeft, Live, X, Y);
    Click();
    return true;
}

// The plain press: the platform moves the cursor or starts a range selection, sizing or
// moving, with the always-edit navigation held off meanwhile; then the cell is clicked
// and a direct edit opens its editor.
void TRedIzevozUvuv::PressPlainCell(TMessage& Message, int ACol, int ARow, int RC, const TRect& R, bool Direct) {
    const int X = MessagePoint(Message).X;
    const int PressLeftCol = LeftCol();
    const bool Always = FNavigation->AlwaysEdit();
    FNavigation->SetAlwaysEdit(false);
    TBaseGrid::WMLButtonDown(Message);
    FNavigation->SetAlwaysEdit(Always);
    if (FGridState == gsSelecting) FMouseRangeSelecting = Options().contains(goRangeSelect);
    if (Options().contains(goRowSelect) && FNavigation->KeepHorizScroll()) SetLeftCol(PressLeftCol);
    const bool Inside = InsideSideBorders(R, X);
    if ((Inside || !Options().contains(goColSizing)) && OnClickCell) OnClickCell(this, ARow, ACol);
    if (OnCellValidate) InitValidate(Col(), Row());
    if (Direct && Inside && !HasStaticEdit(RC, ARow) && Col() == ACol && Row() == ARow) ShowEditor();
}

// The inner edge of a fixed cell held as a button: sunken while held, raised again after.
void TRedIzevozUvuv::DrawFixedButtonEdge(bool Down) {
    if (!HandleAllocated()) return;
    TRect R = FPressedRect;
    const unsigned Edge = Down ? BDR_SUNKENINNER : BDR_RAISEDINNER;
    DrawEdge(Canvas()->Handle(), &R, Edge, BF_RIGHT | BF_BOTTOM);
    DrawEdge(Canvas()->Handle(), &R, Edge, BF_LEFT | BF_TOP);
}

// ---- release ----

void TRedIzevozUvuv::WMLButtonUp(TMessage& Message) {
    const TPoint P = MessagePoint(Message);
    const int X = P.X, Y = P.Y;
    FLineMoved = false;
    FColumnResized = false;
    FPressedInside = false;
    FCursorState = gcNone;
    if (FMarkupButtonPressed) {
        FMarkupButtonPressed = false;
        const int C = RemapColInv(FMarkupButtonCell.X);
        if (C >= 0 && C < ColCount() && FMarkupButtonCell.Y < RowCount()) InvalidateCell(C, FMarkupButtonCell.Y);
    }
    FLeftDown = false;
    FHeaderAnchor = -1;
    if (!ComponentState().contains(csDesigning))
        for (TArrowWindow* Arrow : FArrows)
            if (Arrow != nullptr && Arrow->Visible()) Arrow->SetVisible(false);
    const bool Moved = DropEnhancedMove(X, Y);
    if (FFixedSizing) EndFixedColSizing(X);
    if (FFixedPressed) {
        DrawFixedButtonEdge(false);
        FFixedPressed = false;
    }
    int ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const bool Valid = ACol >= 0 && ARow >= 0;
    if (FPressedCell.X >= 0) {
        const TPoint Pressed = FPressedCell;
        FPressedCell = TPoint{-1, -1};
        // A fixed cell held as a button is a pressed cell too; only a cell button goes up.
        if (HasButton(RemapCol(Pressed.X), Pressed.Y)) PushButton(Pressed.X, Pressed.Y, false);
        ReleaseCapture();
        // A release dragged off the button cancels the click.
        if (Valid && PtInRect(ButtonRect(Pressed.X, Pressed.Y), P)) {
            bool Enabled = Options().contains(goEditing);
            if (!FControlLook->NoDisabledButtonLook()) GetCellReadOnly(RemapCol(Pressed.X), Pressed.Y, Enabled);
            if ((Enabled || FControlLook->NoDisabledButtonLook()) && OnButtonClick)
                OnButtonClick(this, Pressed.X, Pressed.Y);
        }
        MouseUp(mbLeft, KeysToShiftState(Message.WParam), X, Y);
        return;
    }
    HideSizingHint();
    if (Valid && HasButton(RemapCol(ACol), ARow) && PtInRect(ButtonRect(ACol, ARow), P)) return;
    FMouseRangeSelecting = false;
    if (FOleDragArmed) {
        FOleDragArmed = false;
        if (Valid && ARow >= FixedRows() && ACol >= FixedCols()) {
            if (Options().contains(goRowSelect)) SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow});
            else MoveColRow(ACol, ARow, true, true);
        }
    }
    if (FMouseActions->DisjunctRowSelect() && !(ACol == 0 && Valid && IsNode(ARow))) {
        SelectToRowSelect(false);
        if (ARow >= FixedRows() && ARow < RowCount() - FixedFooters() && FAlreadySelected)
            SetRowSelect(FMouseActions->RowSelectPersistent() ? RemapRowInv(ARow) : ARow, false);
        FAlreadySelected = false;
    }
    if (FMouseActions->DisjunctColSelect()) {
        SelectToColSelect(false);
        if (ACol >= FixedCols() && ACol < ColCount() - FixedRightCols() && FAlreadySelected) SetColSelect(ACol, false);
        FAlreadySelected = false;
    }
    TBaseGrid::WndProc(Message);
    if (FSelectionResizing) {
        // The fill handle: what the press copied fills the grown selection.
        if (OnSelectionResize) OnSelectionResize(this, FDragSource, Selection());
        const bool Suspended = EditingSuspended();
        SetEditingSuspended(true);
        PasteSelectionFromClipboard();
        SetEditingSuspended(Suspended);
        FSelectionResizing = false;
    }
    if (FColumnResized || FLineMoved || !Valid) return;
    const int RC = RemapCol(ACol);
    if (OnCheckBoxMouseUp && HasCheckBox(RC, ARow)) {
        bool State = false;
        GetCheckBoxState(RC, ARow, State);
        OnCheckBoxMouseUp(this, RC, ARow, State);
    }
    if (OnRadioMouseUp && GetCellType(RC, ARow) == ctRadio) {
        int Index = -1;
        GetRadioIdx(RC, ARow, Index);
        OnRadioMouseUp(this, RC, ARow, Index);
    }
    // A release after a double click on a border sorts nothing.
    if (!FBorderDblClicked) ReleaseSort(ACol, ARow, X, Moved, KeysToShiftState(Message.WParam));
    FBorderDblClicked = false;
}

void TRedIzevozUvuv::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A sizing released beyond the grid is dropped by the platform's release step.
    int ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    if (FMouseActions->DisjunctCellSelect() && Button == mbLeft && ACol >= 0 && ARow >= 0) {
        const TPoint B = BaseCell(ACol, ARow);
        if (!IsFixed(B.X, B.Y) && B.X >= FixedCols() && B.Y >= FixedRows()) {
            bool CanSelect = true;
            if (OnSelectCell) OnSelectCell(this, B.X, B.Y, CanSelect);
            if (CanSelect) {
                if (Shift.contains(ssCtrl)) {
                    SetSelectedCells(B.X, B.Y, !GetSelectedCells(B.X, B.Y));
                } else {
                    for (int i = 0; i < FSelectedCells->Count(); ++i) {
                        const TPoint C = GetSelectedCell(i);
                        InvalidateCell(C.X, C.Y);
                    }
                    FSelectedCells->Clear();
                    SetSelectedCells(B.X, B.Y, true);
                }
                const TGridRect S = Selection();
                if (S.Left != S.Right || S.Top != S.Bottom)
                    for (int C = S.Left; C <= S.Right; ++C)
                        for (int R = S.Top; R <= S.Bottom; ++R)
                            if (!(C == B.X && R == B.Y) && !GetSelectedCells(C, R)) SetSelectedCells(C, R, true);
                InvalidateCell(ACol, ARow);
            }
        }
    }
    if (Button == mbRight && FGridState == gsColMoving) return;
    const TGridRect Before = Selection();
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    FireSelectionChanged(Before);
}

// ---- double click and the right button ----

void TRedIzevozUvuv::WMLButtonDblClk(TMessage& Message) {
    const TPoint P = MessagePoint(Message);
    int ACol = -1, ARow = -1;
    MouseToCell(P.X, P.Y, ACol, ARow);
    if (ACol == -1) {
        if (FixedRowAlways()) return;
        ACol = ColCount() - 1;
        ARow = 0;
    }
    if (ARow >= 0 && ARow < FixedRows() && Options().contains(goColSizing)) {
        const TRect R = CellRect(ACol, ARow);
        auto SizeCol = [&](int C) {
            FBorderDblClicked = true;
            bool Allow = true;
            if (OnColumnSize) OnColumnSize(this, C, Allow);
            if (!Allow) return;
            AutoSizeCol(C);
            if (OnEndColumnSize) OnEndColumnSize(this, C);
        };
        if (std::abs(P.X - R.Left) < 4 && ACol - 1 >= FixedCols()) return SizeCol(ACol - 1);
        if (std::abs(P.X - R.Right) < 4 && ACol >= FixedCols()) return SizeCol(ACol);
    }
    TBaseGrid::WndProc(Message);
    if (OnDblClickCell) OnDblClickCell(this, ARow, ACol);
    if (ACol < 0 || ARow < 0) return;
    if (FMouseActions->RangeSelectAndEdit() && IsEditable(RemapCol(ACol), ARow)) {
        SetOptions(Options() + TGridOptions{goEditing});
        const TPoint B = BaseCell(ACol, ARow);
        const TRect R = CellRect(B.X, B.Y);
        MouseDown(mbLeft, TShiftState{}, R.Left + 4, R.Top + 4);
    }
    if ((ARow < FixedRows() && FMouseActions->FixedRowsEdit() == fceDblClick) ||
        (ACol < FixedCols() && FMouseActions->FixedColsEdit() == fceDblClick))
        StartFixedEdit(ACol, ARow);
}

void TRedIzevozUvuv::WMRButtonDown(TMessage& Message) {
    TBaseGrid::WndProc(Message);
    const TPoint P = MessagePoint(Message);
    int ACol = -1, ARow = -1;
    MouseToCell(P.X, P.Y, ACol, ARow);
    const bool Valid = ACol >= FixedCols() && ARow >= FixedRows();
    if (FMouseActions->SelectOnRigthClick() && Valid) MoveColRow(ACol, ARow, true, true);
    if (ACol >= 0 && ARow >= 0 && OnRightClickCell) OnRightClickCell(this, ARow, ACol);
}

void TRedIzevozUvuv::WMRButtonUp(TMessage& Message) {
    if (FEnhRowColMove && (FGridState == gsRowMoving || FGridState == gsColMoving)) {
        Message.Result = 0;
        return;
    }
    TBaseGrid::WndProc(Message);
}

// ---- sizing veto ----

void TRedIzevozUvuv::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                     TGridDrawInfo& FixedInfo) {
    TBaseGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    int C = -1, R = -1;
    MouseToCell(X - 6, Y, C, R);
    if (R >= 0 && R < FixedRows() && OnColumnSize) {
        bool Allow = true;
        OnColumnSize(this, C, Allow);
        if (!Allow) State = gsNormal;
    }
    MouseToCell(X, Y - 6, C, R);
    if (C >= 0 && C < FixedCols() && OnRowSize) {
        bool Allow = true;
        OnRowSize(this, R, Allow);
        if (!Allow) State = gsNormal;
    }
}
