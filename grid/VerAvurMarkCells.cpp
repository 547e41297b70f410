// Highlighting and marking text inside cells with markup tags, the cell checker run over
// a range of cells, and the fills that put test content into the cells.
#include "grid/Ruzcheck.h"
#include "grid/VerAvur.h"
#include "grid/Zozuzori.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/grids/InplaceEdit.h"

namespace {
// The two tags differ so that removing highlights leaves error marks in place, and the other way
// round.
const String HighlightTag = "hi";
const String ErrorMarkTag = "e";
}  // namespace

// The bounds are inclusive, unlike the usual TRect, so callers loop with <=. With 10 columns, one
// fixed on the left and one on the right, the normal columns are 1..8. When no normal cells are
// left, Right or Bottom falls below its opposite bound and the loops do nothing.
TRect TRedIzevozUvuv::FillRegion(bool Fixed) {
    if (Fixed) return TRect{0, 0, ColCount() - 1, RowCount() - 1};
    return TRect{FixedCols(), FixedRows(), ColCount() - FFixedRightCols - 1, RowCount() - FFixedFooters - 1};
}

// ---- highlighting ----

void TRedIzevozUvuv::MarkCells(const String& Text, const String& Tag, bool DoCase, int Left, int Top, int Right,
                               int Bottom) {
    // The tags are written into the stored cell text itself, so they stay there until UnMarkCells
    // is run with the same tag.
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c) SetCells(c, r, HiLight(Cells(c, r), Text, Tag, DoCase));
}

void TRedIzevozUvuv::UnMarkCells(const String& Tag, int Left, int Top, int Right, int Bottom) {
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c) SetCells(c, r, UnHiLight(Cells(c, r), Tag));
}

// This and the next three work on a string passed in and return the result; no cell is read or
// changed.
String TRedIzevozUvuv::HilightText(bool DoCase, const String& Text, const String& HiText) {
    return HiLight(Text, HiText, HighlightTag, DoCase);
}

String TRedIzevozUvuv::MarkText(bool DoCase, const String& Text, const String& HiText) {
    return HiLight(Text, HiText, ErrorMarkTag, DoCase);
}

String TRedIzevozUvuv::UnHilightText(const String& Text) { return UnHiLight(Text, HighlightTag); }
String TRedIzevozUvuv::UnMarkText(const String& Text) { return UnHiLight(Text, ErrorMarkTag); }

// Highlights and error marks differ only in their tag: both go through these.

void TRedIzevozUvuv::TagInCol(const String& Tag, bool Fixed, bool DoCase, int ACol, const String& HiText) {
    // Fixed decides only which rows are covered. ACol is used as given, so a fixed column can be
    // tagged even when Fixed is false.
    const TRect R = FillRegion(Fixed);
    MarkCells(HiText, Tag, DoCase, ACol, R.Top, ACol, R.Bottom);
}

void TRedIzevozUvuv::TagInRow(const String& Tag, bool Fixed, bool DoCase, int ARow, const String& HiText) {
    // Here the region supplies only the columns, and ARow is used as given.
    const TRect R = FillRegion(Fixed);
    MarkCells(HiText, Tag, DoCase, R.Left, ARow, R.Right, ARow);
}

void TRedIzevozUvuv::TagInGrid(const String& Tag, bool Fixed, bool DoCase, const String& HiText) {
    const TRect R = FillRegion(Fixed);
    MarkCells(HiText, Tag, DoCase, R.Left, R.Top, R.Right, R.Bottom);
}

void TRedIzevozUvuv::UntagInCol(const String& Tag, bool Fixed, int ACol) {
    const TRect R = FillRegion(Fixed);
    UnMarkCells(Tag, ACol, R.Top, ACol, R.Bottom);
}

void TRedIzevozUvuv::UntagInRow(const String& Tag, bool Fixed, int ARow) {
    const TRect R = FillRegion(Fixed);
    UnMarkCells(Tag, R.Left, ARow, R.Right, ARow);
}

void TRedIzevozUvuv::UntagInGrid(const String& Tag, bool Fixed) {
    const TRect R = FillRegion(Fixed);
    UnMarkCells(Tag, R.Left, R.Top, R.Right, R.Bottom);
}

// A single cell needs no region, so fixed cells are accepted as well.
void TRedIzevozUvuv::HilightInCell(bool DoCase, int ACol, int ARow, const String& HiText) {
    MarkCells(HiText, HighlightTag, DoCase, ACol, ARow, ACol, ARow);
}
void TRedIzevozUvuv::HilightInCol(bool Fixed, bool DoCase, int ACol, const String& HiText) {
    TagInCol(HighlightTag, Fixed, DoCase, ACol, HiText);
}
void TRedIzevozUvuv::HilightInRow(bool Fixed, bool DoCase, int ARow, const String& HiText) {
    TagInRow(HighlightTag, Fixed, DoCase, ARow, HiText);
}
void TRedIzevozUvuv::HilightInGrid(bool Fixed, bool DoCase, const String& HiText) {
    TagInGrid(HighlightTag, Fixed, DoCase, HiText);
}
void TRedIzevozUvuv::UnHilightInCell(int ACol, int ARow) { UnMarkCells(HighlightTag, ACol, ARow, ACol, ARow); }
void TRedIzevozUvuv::UnHilightInCol(bool Fixed, int ACol) { UntagInCol(HighlightTag, Fixed, ACol); }
void TRedIzevozUvuv::UnHilightInRow(bool Fixed, int ARow) { UntagInRow(HighlightTag, Fixed, ARow); }
void TRedIzevozUvuv::UnHilightInGrid(bool Fixed) { UntagInGrid(HighlightTag, Fixed); }

void TRedIzevozUvuv::MarkInCell(bool DoCase, int ACol, int ARow, const String& HiText) {
    MarkCells(HiText, ErrorMarkTag, DoCase, ACol, ARow, ACol, ARow);
}
void TRedIzevozUvuv::MarkInCol(bool Fixed, bool DoCase, int ACol, const String& HiText) {
    TagInCol(ErrorMarkTag, Fixed, DoCase, ACol, HiText);
}
void TRedIzevozUvuv::MarkInRow(bool Fixed, bool DoCase, int ARow, const String& HiText) {
    TagInRow(ErrorMarkTag, Fixed, DoCase, ARow, HiText);
}
void TRedIzevozUvuv::MarkInGrid(bool Fixed, bool DoCase, const String& HiText) {
    TagInGrid(ErrorMarkTag, Fixed, DoCase, HiText);
}
void TRedIzevozUvuv::UnMarkInCell(int ACol, int ARow) { UnMarkCells(ErrorMarkTag, ACol, ARow, ACol, ARow); }
void TRedIzevozUvuv::UnMarkInCol(bool Fixed, int ACol) { UntagInCol(ErrorMarkTag, Fixed, ACol); }
void TRedIzevozUvuv::UnMarkInRow(bool Fixed, int ARow) { UntagInRow(ErrorMarkTag, Fixed, ARow); }
void TRedIzevozUvuv::UnMarkInGrid(bool Fixed) { UntagInGrid(ErrorMarkTag, Fixed); }

// ---- the cell checker ----

void TRedIzevozUvuv::SetCellChecker(TRedIzevozUvuvCheck* Value) {
    // Setting the same checker again must not touch its notification. On a real change the grid
    // leaves the old checker before joining the new one, and null simply detaches. The grid never
    // deletes the checker here.
    if (FCellChecker == Value) return;
    if (FCellChecker != nullptr) FCellChecker->RemoveFreeNotification(this);
    FCellChecker = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

// Returns true when the checker leaves the text as it was, or when there is no checker. A
// corrected cell still counts as failed: if Correct turns "teh" into "the", the cell is rewritten
// and the result is false.
bool TRedIzevozUvuv::CheckCell(int ACol, int ARow) {
    TRedIzevozUvuvCheck* Checker = FCellChecker;
    if (Checker == nullptr) return true;
    const String T = Cells(ACol, ARow);
    if (Checker->GotoCell()) {
        // ACol indexes the cell contents, while the cursor moves in displayed columns, so it is
        // mapped back first. A position outside the grid skips the move, but the cell is still
        // checked.
        const int DC = RemapColInv(ACol);
        if (DC >= 0 && DC < ColCount() && ARow >= 0 && ARow < RowCount()) MoveColRow(DC, ARow, true, true);
    }
    String S = T;
    // The order matters: MarkError receives the text already corrected, so it marks only what
    // correction left.
    if (Checker->UseCorrect()) S = Checker->Correct(ACol, ARow, S);
    if (Checker->UseMarkError()) S = Checker->MarkError(ACol, ARow, S);
    // Writing only on a difference leaves cells that pass untouched.
    if (S != T) SetCells(ACol, ARow, S);
    return S == T;
}

// Runs CheckCell over an inclusive range between one StartCheck and one StopCheck; CheckCell
// called directly makes neither call. An empty range passes, as does a grid without a checker.
bool TRedIzevozUvuv::CheckCells(int Left, int Top, int Right, int Bottom) {
    TRedIzevozUvuvCheck* Checker = FCellChecker;
    if (Checker == nullptr) return true;
    // These are already displayed positions, so going back to them needs no mapping.
    const int OldCol = Col(), OldRow = Row();
    Checker->StartCheck();
    bool Passed = true;
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c)
            if (!CheckCell(c, r)) Passed = false;  // every cell is checked, passed or not
    Checker->StopCheck();
    // The cursor returns only if the checker was moving it, and only if the old position still
    // lies within the grid.
    if (Checker->GotoCell() && OldCol < ColCount() && OldRow < RowCount()) MoveColRow(OldCol, OldRow, true, true);
    return Passed;
}

bool TRedIzevozUvuv::CheckCol(bool Fixed, int ACol) {
    // As with tagging, Fixed picks the rows and ACol is taken as given.
    const TRect R = FillRegion(Fixed);
    return CheckCells(ACol, R.Top, ACol, R.Bottom);
}

bool TRedIzevozUvuv::CheckRow(bool Fixed, int ARow) {
    const TRect R = FillRegion(Fixed);
    return CheckCells(R.Left, ARow, R.Right, ARow);
}

bool TRedIzevozUvuv::CheckGrid(bool Fixed) {
    const TRect R = FillRegion(Fixed);
    return CheckCells(R.Left, R.Top, R.Right, R.Bottom);
}

// ---- fills ----

void TRedIzevozUvuv::TextFill(bool Fixed, const String& Text) {
    const TRect R = FillRegion(Fixed);
    for (int r = R.Top; r <= R.Bottom; ++r)
        for (int c = R.Left; c <= R.Right; ++c) SetCells(c, r, Text);
    // Called once after the whole region is written, not per cell; the other fills do the same.
    CellsLoaded();
}

void TRedIzevozUvuv::RandomFill(bool Fixed, int Max) {
    const TRect R = FillRegion(Fixed);
    // A Max of zero or less writes 0 to each cell without calling Random.
    for (int r = R.Top; r <= R.Bottom; ++r)
        for (int c = R.Left; c <= R.Right; ++c) SetInts(c, r, Max > 0 ? Random(Max) : 0);
    CellsLoaded();
}

void TRedIzevozUvuv::LinearFill(bool Fixed) {
    const TRect R = FillRegion(Fixed);
    // Each cell gets its own column and row, so column 2 in row 5 holds "2:5".
    for (int r = R.Top; r <= R.Bottom; ++r)
        for (int c = R.Left; c <= R.Right; ++c) SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    CellsLoaded();
}

// ---- selection appearance ----

void TRedIzevozUvuv::SetMaxEditLength(int Value) {
    // The value is kept even when no editor exists yet; an existing editor takes it at once.
    FMaxEditLength = Value;
    if (InplaceEditor() != nullptr) InplaceEditor()->SetMaxLength(Value);
}
