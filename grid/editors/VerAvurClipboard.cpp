// Copy, cut and paste of the grid's cells.
#include "grid/editors/VerAvurClipboard.h"

#include <algorithm>

#include "grid/VerAvurFooter.h"
#include "grid/VerAvurUnit.h"
#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurBinary.h"
#include "grid/editors/VerAvurDragDrop.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/controls/RichEdit.h"
#include "platform/win/Clipboard.h"
#include "platform/win/SystemInfo.h"

namespace {

// Moves cell texts between the grid and the Windows clipboard. Copy and cut both run through
// CopyFunc, which sets the plain text first and then adds the rich text and the binary block
// beside it; paste runs through PasteFunc, which takes one format and hands plain text to
// PasteText. The two sides share state kept in the grid: the copy origin, and the copied flag that
// makes a later paste report itself as a copy or as the end of a cut. Rectangles hold display
// columns, so a column goes through RemapCol before a cell is read or emptied.
const char ClipLineBreakCode = '\x0B';

UINT ClipRTFFormat() { return RegisterClipboardFormat("Rich Text Format"); }

// The plain text of a rich-text cell text.
String ClipRichPlain(TRedIzevozUvuv& Grid, const String& Text) {
    // The control needs a parent window before it can parse rich text, and it is hidden before it
    // gets one so that it does not show on the grid. The scope exit also frees it when loading
    // raises.
    TRichEdit* Rich = new TRichEdit(&Grid);
    String Plain;
    {
        TScopeExit deleteRich([&] { delete Rich; });
        Rich->SetVisible(false);
        Rich->SetParent(&Grid);
        TStringStream Source(Text);
        Rich->Lines()->LoadFromStream(&Source);
        Plain = Rich->Text();
    }
    return Plain;
}

String ClipCellText(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    const int RC = Grid.RemapCol(ACol);
    String T = ExportedText(Grid, RC, ARow);
    if (T.find('\r') != String::npos) {
        // PasteText takes a CR as the end of a row, so none may stay inside a cell: "a", CR, LF,
        // "b" becomes a quoted text with the bare LF in it, which PasteText knows by that LF.
        T.erase(std::remove(T.begin(), T.end(), '\r'), T.end());
        T = "\"" + T + "\"";
    }
    if (!Grid.Navigation()->CopyHTMLTagsToClipboard() && T.find("</") != String::npos)
        T = Grid.StrippedCell(RC, ARow);
    else if (T.find("{\\") != String::npos)
        T = ClipRichPlain(Grid, T);
    // The CRs of the exported text are gone by now, so more than one line is counted only when the
    // tag or rich-text branch has just put a new text into T.
    const int Lines = Grid.Multilinecells() ? int(std::count(T.begin(), T.end(), '\r')) + 1 : 1;
    if (Lines > 1 && Grid.ClipboardQuotedLines())
        T = "\"" + StringReplace(T, "\r\n", String(1, ClipLineBreakCode), TReplaceFlags{rfReplaceAll}) + "\"";
    return T;
}

// Rows are filtered only when rows alone are selected disjunctly; with disjunct columns every row
// counts and ClipColIncluded does the filtering. With RowSelectPersistent the mark is looked up
// under the RemapRowInv index, a lookup CutSelectionToClipboard has to make in the same way.
bool ClipRowIncluded(TRedIzevozUvuv& Grid, int ARow, bool Disjunct) {
    TMouseActions* M = Grid.MouseActions();
    if (!Disjunct || !M->DisjunctRowSelect() || M->DisjunctColSelect()) return true;
    return Grid.GetRowSelect(M->RowSelectPersistent() ? Grid.RemapRowInv(ARow) : ARow);
}

bool ClipColIncluded(TRedIzevozUvuv& Grid, int ACol, bool Disjunct) {
    return !Disjunct || !Grid.MouseActions()->DisjunctColSelect() || Grid.GetColSelect(ACol);
}

// Puts Size bytes into a new block on the open clipboard in Format; nothing when no
// memory can be had.
void ClipPutBlock(UINT Format, const void* Data, size_t Size) {
    // SetClipboardData takes only movable global memory, so an ordinary heap block would not do
    // here.
    HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size);
    if (Block == nullptr) return;
    void* P = GlobalLock(Block);
    if (P == nullptr) {
        GlobalFree(Block);
        return;
    }
    std::memcpy(P, Data, Size);
    GlobalUnlock(Block);
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
    // after a failure it is still ours.
    if (SetClipboardData(Format, Block) == nullptr) GlobalFree(Block);
}

void CopyFunc(TRedIzevozUvuv& Grid, const TGridRect& R, bool Disjunct) {
    // Kept for the next paste, which passes it to PasteNotify as the place the cells came from.
    Grid.SetClipCopyOrigin(TPoint{R.Left, R.Top});
    TExportRun Run(Grid);
    // The first walk sizes the text, the second fills it; the hooks hear both.
    const bool Whole = R.Top <= Grid.FixedRows() && R.Bottom >= Grid.RowCount() - 1 - Grid.FixedFooters();
    // With 10 rows, one fixed row and one footer, rows 1 to 8 count as the whole grid, since 8 >=
    // 10 - 1 - 1. The hook hears each row of the range, also those ClipboardText then leaves out
    // of a disjunct selection.
    for (int r = R.Top; r <= R.Bottom; ++r) Grid.ExportNotification(Whole ? esExportNewRow : esExportSelRow, r);
    const String Text = ClipboardText(Grid, R, Disjunct);
    Clipboard()->SetAsText(Text);

    const String TopLeft = Grid.Cells(Grid.RemapCol(R.Left), R.Top);
    const bool RTF = Grid.Navigation()->AllowRTFClipboard() && TopLeft.find("{\\") != String::npos;
    const bool Fmt = Grid.Navigation()->AllowFmtClipboard();
    if (!RTF && !Fmt) return;
    TMemoryStream Block;
    // The block is built before the clipboard is opened, so an error while saving cannot leave the
    // clipboard open and locked to other programs.
    if (Fmt) SaveRectToBinStream(Grid, R, &Block);
    // Opened without emptying, so the text set above stays beside the blocks. If another program
    // holds the clipboard, the copy ends with the text alone.
    if (!OpenClipboard(nullptr)) return;
    // The size takes in the closing zero, at which PasteFunc cuts the bytes when it reads them
    // back.
    if (RTF) ClipPutBlock(ClipRTFFormat(), TopLeft.c_str(), TopLeft.size() + 1);
    if (Fmt && Block.Size() > 0) ClipPutBlock(GridClipboardFormat(), Block.Memory(), size_t(Block.Size()));
    CloseClipboard();
}

TGridRect ClipSaveRange(TRedIzevozUvuv& Grid) {
    return TGridRect{Grid.GetSaveStartCol(), Grid.GetSaveStartRow(), Grid.GetSaveEndCol(), Grid.GetSaveEndRow()};
}

bool ClipDisjunct(TRedIzevozUvuv& Grid) {
    return Grid.MouseActions()->DisjunctRowSelect() || Grid.MouseActions()->DisjunctColSelect();
}

// The selection is widened to merged cells first. A disjunct selection has no single rectangle, so
// the whole save range is returned and ClipboardText picks the marked rows or columns out of it.
TGridRect ClipSelectionRange(TRedIzevozUvuv& Grid) {
    CorrectSelection(Grid);
    return ClipDisjunct(Grid) ? ClipSaveRange(Grid) : Grid.Selection();
}

bool ClipMayChange(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    return Grid.Navigation()->AllowClipboardAlways() || Grid.IsEditable(ACol, ARow);
}

// The bytes of the clipboard's block of Format, read within the block's size.
bool ClipReadBlock(UINT Format, String& Bytes) {
    // The handle stays the clipboard's own, so its bytes are copied out and it is unlocked but not
    // freed. GlobalSize may be larger than the size first asked for, so Bytes can end in extra
    // bytes the caller has to allow for.
    if (!OpenClipboard(nullptr)) return false;
    bool Got = false;
    if (HGLOBAL Block = GetClipboardData(Format)) {
        if (const void* P = GlobalLock(Block)) {
            Bytes.assign(static_cast<const char*>(P), GlobalSize(Block));
            GlobalUnlock(Block);
            Got = true;
        }
    }
    CloseClipboard();
    return Got;
}

}  // namespace

// Whether rows get a line end depends on the height of R, not on the rows kept: one marked row out
// of a five-row range still ends in CR LF, while a range of one row has no line end. A two by two
// block reads a, tab, b, CR LF, c, tab, d, CR LF.
String ClipboardText(TRedIzevozUvuv& Grid, const TGridRect& R, bool Disjunct) {
    const bool Lines = R.Bottom > R.Top;
    String S;
    for (int r = R.Top; r <= R.Bottom; ++r) {
        if (!ClipRowIncluded(Grid, r, Disjunct)) continue;
        bool First = true;
        for (int c = R.Left; c <= R.Right; ++c) {
            if (!ClipColIncluded(Grid, c, Disjunct)) continue;
            // The tab hangs on the first column kept rather than on R.Left, since leading columns
            // may have been skipped.
            if (!First) S += '\t';
            First = false;
            S += ClipCellText(Grid, c, r);
        }
        if (Lines) S += "\r\n";
    }
    return S;
}

void CopyToClipBoard(TRedIzevozUvuv& Grid) {
    CopyFunc(Grid, ClipSaveRange(Grid), false);
    Grid.SetClipCopied(true);
}

void CopySelectionToClipboard(TRedIzevozUvuv& Grid) {
    CopyFunc(Grid, ClipSelectionRange(Grid), ClipDisjunct(Grid));
    Grid.SetClipCopied(true);
}

void CutToClipboard(TRedIzevozUvuv& Grid) {
    const TGridRect R = ClipSaveRange(Grid);
    // The cells must be on the clipboard before the loop below empties them.
    CopyFunc(Grid, R, false);
    for (int r = R.Top; r <= R.Bottom; ++r)
        for (int c = R.Left; c <= R.Right; ++c) {
            const int RC = Grid.RemapCol(c);
            // Cells that may not be changed are copied all the same but keep their text.
            if (ClipMayChange(Grid, RC, r)) Grid.SetCells(RC, r, String());
        }
    Grid.SetClipCopied(false);
}

void CutSelectionToClipboard(TRedIzevozUvuv& Grid) {
    const TGridRect R = ClipSelectionRange(Grid);
    CopyFunc(Grid, R, ClipDisjunct(Grid));
    TMouseActions* M = Grid.MouseActions();
    // Row marks win when both disjunct modes are on. The walk goes over all normal rows of the
    // grid, since marked rows need not lie together.
    if (M->DisjunctRowSelect()) {
        for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r)
            if (Grid.GetRowSelect(M->RowSelectPersistent() ? Grid.RemapRowInv(r) : r)) Grid.ClearRows(r, 1);
    } else if (M->DisjunctColSelect()) {
        for (int c = Grid.FixedCols(); c < Grid.ColCount(); ++c)
            if (Grid.GetColSelect(c)) Grid.ClearCols(c, 1);
    } else {
        for (int r = R.Top; r <= R.Bottom; ++r)
            for (int c = R.Left; c <= R.Right; ++c) {
                const int RC = Grid.RemapCol(c);
                if (ClipMayChange(Grid, RC, r)) Grid.SetCells(RC, r, String());
            }
        if (Grid.Navigation()->AllowFmtClipboard())
            Grid.ClearPropRect(Grid.RemapCol(R.Left), R.Top, Grid.RemapCol(R.Right), R.Bottom);
    }
    // With the flag off, the next paste reports coCut instead of coCopy.
    Grid.SetClipCopied(false);
    Grid.Invalidate();
}

// The first format that is allowed, present and readable wins; a block that cannot be read falls
// through to the next one. The result is the cell count for a binary block, the field count for
// text, and 0 for rich text, which fills one cell only.
int PasteFunc(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    String Bytes;
    if (Grid.Navigation()->AllowFmtClipboard() && IsClipboardFormatAvailable(GridClipboardFormat()) &&
        ClipReadBlock(GridClipboardFormat(), Bytes)) {
        TStringStream Stream(Bytes);
        LoadAtPointFromBinStream(Grid, TPoint{ACol, ARow}, &Stream);
        // Loading has moved the stream on, so it is rewound to read the header again for the size
        // of the block.
        Stream.SetPosition(0);
        const TGridBinHeader H = ReadBinHeader(&Stream);
        // The copy origin means something only for a block of this grid.
        const TPoint Origin = Grid.HandleAllocated() && H.ID == GridBinID(Grid) ? Grid.ClipCopyOrigin() : TPoint{-1, -1};
        // A block of 3 columns and 2 rows pasted at column 2, row 5 is reported as columns 2 to 4
        // and rows 5 to 6, and the result is 6.
        Grid.PasteNotify(Origin, TGridRect{ACol, ARow, ACol + H.ColCount - 1, ARow + H.RowCount - 1},
                         Grid.ClipCopied() ? coCopy : coCut);
        return H.ColCount * H.RowCount;
    }
    if (Grid.Navigation()->AllowRTFClipboard() && IsClipboardFormatAvailable(ClipRTFFormat()) &&
        ClipReadBlock(ClipRTFFormat(), Bytes)) {
        // The memory block may be longer than the text, so everything from the first zero on is
        // dropped.
        const size_t Zero = Bytes.find('\0');
        if (Zero != String::npos) Bytes.resize(Zero);
        if (Grid.IsEditable(Grid.RemapCol(ACol), ARow)) Grid.PasteInCell(ACol, ARow, Bytes);
        return 0;
    }
    if (Clipboard()->HasFormat(CF_TEXT)) return PasteText(Grid, ACol, ARow, Clipboard()->AsText());
    return 0;
}

// A row ends at a CR, with an LF right after it taken along; a bare LF stays in its field as a
// line break within the cell. Fields that fall outside the grid or on a cell that may not change
// are dropped, yet they still count in the result.
int PasteText(TRedIzevozUvuv& Grid, int ACol, int ARow, const String& Text) {
    if (ACol < 0 || ARow < 0) return 0;
    TNavigation* Nav = Grid.Navigation();
    if (!Grid.Options().contains(goEditing) && !Nav->AllowClipboardAlways() &&
        !Grid.MouseActions()->RangeSelectAndEdit())
        return 0;
    int Row = ARow, LastCol = ACol, LastRow = ARow, Count = 0;
    size_t Pos = 0;
    const size_t N = Text.size();
    while (true) {
        size_t End = Text.find('\r', Pos);
        const bool Broken = End != String::npos;
        if (!Broken) End = N;
        const String Line = Text.substr(Pos, End - Pos);
        size_t Next = End;
        if (Broken) {
            ++Next;
            if (Next < N && Text[Next] == '\n') ++Next;
        }
        // The empty rest after a last line end adds one to Count but touches no cell and no bound:
        // a two by two block with a line end after each row gives 4 + 1 = 5.
        const bool Rest = !Broken;  // the text after the last line end
        Grid.ImportNotification(Grid.ClipPasteAll() ? isImportNewRow : isImportSelRow, Row);
        // A line just below the last row shows in a new row when the grid may grow.
        if (Row == Grid.RowCount() && Nav->AllowClipboardRowGrow() && !(Rest && Line.empty()))
            Grid.SetRowCount(Row + 1);
        int Col = ACol;
        size_t F = 0;
        while (true) {
            size_t Tab = Line.find('\t', F);
            String Field = Line.substr(F, Tab == String::npos ? String::npos : Tab - F);
            if (Field.find('\n') != String::npos) {
                // The opening quote goes, and the closing one only if it is the next quote in the
                // field and its last character, so a text with other quotes inside keeps them.
                if (!Field.empty() && Field[0] == '"') Field.erase(0, 1);
                const size_t Q = Field.find('"');
                if (Q != String::npos && Q + 1 == Field.size()) Field.erase(Q, 1);
                CSVToLineFeeds(Field);
            }
            // Col has to equal ColCount exactly: the grid widens one column at a time as the
            // fields run over its edge, and a paste starting further right widens nothing.
            if (Col >= Grid.ColCount() && Col == Grid.ColCount() && Nav->AllowClipboardColGrow() &&
                !(Rest && Line.empty()))
                Grid.SetColCount(Col + 1);
            const bool Inside = Col < Grid.ColCount() && Row < Grid.RowCount();
            if (Inside && !(Rest && Line.empty()) && ClipMayChange(Grid, Grid.RemapCol(Col), Row)) {
                bool Allow = true;
                String Value = Field;
                // A text opening with "|\" is an encoded wide string. The handler gets it decoded,
                // and its result is encoded again before it is stored.
                if (Value.compare(0, 2, "|\\") == 0) {
                    WideString W = DecodeWideStr(Value);
                    if (Grid.OnClipboardBeforePasteWideCell) Grid.OnClipboardBeforePasteWideCell(&Grid, Col, Row, W, Allow);
                    Value = EncodeWideStr(W);
                } else if (Grid.OnClipboardBeforePasteCell) {
                    Grid.OnClipboardBeforePasteCell(&Grid, Col, Row, Value, Allow);
                }
                if (Allow) Grid.PasteInCell(Col, Row, Value);
            }
            if (!(Rest && Line.empty())) {
                LastCol = std::max(LastCol, Col);
                LastRow = Row;
            }
            ++Count;
            ++Col;
            if (Tab == String::npos) break;
            F = Tab + 1;
        }
        if (!Broken) break;
        ++Row;
        int Limit = Grid.RowCount();
        if (TFloatingFooter* Footer = Grid.FloatingFooter())
            if (Footer->Visible() && Footer->FooterStyle() == fsFixedLastRow) --Limit;
        // With 5 rows, a paste at row 4 with more text to come reaches row 5 and makes a sixth
        // row. A visible footer in the last row lowers the limit to 4, so the row is added sooner
        // and the footer row is not pasted over. The test on Next keeps a final line end from
        // adding a row.
        if (Row >= Limit && Next < N && Nav->AllowClipboardRowGrow()) Grid.SetRowCount(Grid.RowCount() + 1);
        Pos = Next;
    }
    Grid.PasteNotify(Grid.ClipCopyOrigin(), TGridRect{ACol, ARow, LastCol, LastRow},
                     Grid.ClipCopied() ? coCopy : coCut);
    // LastCol also counts fields dropped beyond the right edge, so it is cut back to a real column
    // before it is remapped.
    Grid.CellsChanged(TRect(Grid.RemapCol(ACol), ARow, Grid.RemapCol(std::min(LastCol, Grid.ColCount() - 1)), LastRow));
    return Count;
}

// Y counts line ends, not rows: "a", tab, "b", CR LF, "c" gives X 2 and Y 1 although it fills two
// rows, which is why DropText works with Y + 1. An empty text gives X 1 and Y 0.
TPoint PasteSize(const String& Text) {
    TPoint Size{0, 0};
    size_t Pos = 0;
    while (Pos <= Text.size()) {
        size_t End = Text.find('\r', Pos);
        const String Line = Text.substr(Pos, End == String::npos ? String::npos : End - Pos);
        Size.X = std::max(Size.X, int(std::count(Line.begin(), Line.end(), '\t')) + 1);
        if (End == String::npos) break;
        ++Size.Y;
        Pos = End + 1;
        if (Pos < Text.size() && Text[Pos] == '\n') ++Pos;
    }
    return Size;
}

void PasteFromClipboard(TRedIzevozUvuv& Grid) {
    Grid.ImportNotification(isImportStart, -1);
    // PasteText reads this flag to choose between the whole-grid and the selection kind of import
    // notice.
    Grid.SetClipPasteAll(true);
    PasteFunc(Grid, Grid.GetSaveStartCol(), Grid.GetSaveStartRow());
    Grid.ImportNotification(isImportDone, -1);
}

void PasteSelectionFromClipboard(TRedIzevozUvuv& Grid) {
    Grid.ImportNotification(isImportStart, -1);
    Grid.SetClipPasteAll(false);
    CorrectSelection(Grid);
    const TGridRect S = Grid.Selection();
    const int N = PasteFunc(Grid, Grid.MouseActions()->RowSelect() ? Grid.FixedCols() : S.Left, S.Top);
    const int Cells = (S.Right - S.Left + 1) * (S.Bottom - S.Top + 1);
    // Copied text of several rows counts one field too many, hence N - 1: a two by two block gives
    // 5 and fits 4 selected cells, so nothing is filled. A single value gives 1, and 0 differs
    // from any cell count, so it goes on to the fill.
    if (Grid.Navigation()->AllowSmartClipboard() && N - 1 != Cells) PasteSeriesFill(Grid, N);
    Grid.ImportNotification(isImportDone, -1);
}

void CorrectSelection(TRedIzevozUvuv& Grid) {
    TGridRect S = Grid.Selection();
    const TGridRect Old = S;
    if (Grid.IsMergedCell(S.Left, S.Top)) {
        const TPoint B = Grid.BaseCell(S.Left, S.Top);
        S.Left = std::min(S.Left, B.X);
        S.Top = std::min(S.Top, B.Y);
    }
    if (Grid.IsMergedCell(S.Right, S.Bottom)) {
        const TPoint B = Grid.BaseCell(S.Right, S.Bottom);
        const TCellProperties* P = Grid.CellSettings(B.X, B.Y);
        if (P != nullptr) {
            // The span counts the cells beyond the base cell: a base in column 2 with a span of 1
            // reaches column 3.
            S.Right = std::max(S.Right, B.X + P->CellSpanX());
            S.Bottom = std::max(S.Bottom, B.Y + P->CellSpanY());
        }
    }
    if (!(S == Old)) Grid.SetSelection(S);
}

// The grid calls this code only through these hooks. Each lambda turns the grid pointer into a
// reference without a test, so a hook must not be called with null.
void RegisterGridExchange() {
    TGridExchangeHooks Hooks;
    Hooks.CutSelection = [](TRedIzevozUvuv* G) { CutSelectionToClipboard(*G); };
    Hooks.CopySelection = [](TRedIzevozUvuv* G) { CopySelectionToClipboard(*G); };
    Hooks.PasteSelection = [](TRedIzevozUvuv* G) { PasteSelectionFromClipboard(*G); };
    Hooks.StartDrag = [](TRedIzevozUvuv* G, int ACol, int ARow) { StartGridDrag(*G, ACol, ARow); };
    Hooks.SetDropTarget = [](TRedIzevozUvuv* G, bool Value) { SetGridDropTarget(*G, Value); };
    Hooks.ApplyDropSettings = [](TRedIzevozUvuv* G) { ApplyGridDropSettings(*G); };
    Hooks.SetRTFAware = [](bool Value) { SetRTFAware(Value); };
    SetGridExchangeHooks(std::move(Hooks));
}
