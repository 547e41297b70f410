// Sorting the grid's rows: how two cells compare by the column's sort style, the
// partition sorts of the plain, indexed and group sorts, the return to the order before
// sorting, and the header click that starts them.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerAvurCellGraphic.h"
#include "grid/VerUtilText.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"

namespace {

int SortSignOf(double A, double B) { return A < B ? -1 : (A > B ? 1 : 0); }
// Reduces a comparison result of any size to -1, 0 or 1. The partition sorts test for equality
// with the sort sign, so a result such as 5 would otherwise never match.
int SortSignOf(int V) { return V < 0 ? -1 : (V > 0 ? 1 : 0); }

bool SortDigit(char C) { return C >= '0' && C <= '9'; }

// The number a sort reads from a cell text: the format's prefix and suffix taken out
// (their first occurrence), thousands separators too for financial columns, the
// locale's decimal separator read as a point. False when the text is no number; the
// value is then what the conversion read before it stopped (0 for an empty text).
bool SortNumber(String T, const String& Prefix, const String& Suffix, bool Financial, double& Value) {
    // T is a copy, so the cell's own text is not touched. With prefix "$", a comma as thousands
    // separator and a financial column, "$1,234.50" becomes "1234.50" and then 1234.5.
    if (!Prefix.empty()) {
        const size_t P = T.find(Prefix);
        if (P != String::npos) T.erase(P, Prefix.size());
    }
    if (!Suffix.empty()) {
        const size_t P = T.find(Suffix);
        if (P != String::npos) T.erase(P, Suffix.size());
    }
    // Thousands separators must go before the decimal separator is turned into a point. Where the
    // point separates thousands, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order
    // the new point would be removed as well.
    if (Financial)
        for (size_t P; (P = T.find(ThousandSeparator)) != String::npos;) T.erase(P, 1);
    if (DecimalSeparator != '.') {
        const size_t P = T.find(DecimalSeparator);
        if (P != String::npos) T[P] = '.';
    }
    Integer Code = 0;
    Val(T, Value, Code);
    return Code == 0;
}

// A date text as a day count; an empty text or one that is no date (an impossible day
// included) counts as 0.
template <class Convert>
double SortDate(const String& T, Convert&& ToDate) {
    // The empty text is answered at once, without the cost of a conversion that throws.
    if (T.empty()) return 0;
    try {
        return ToDate(T);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// ---- comparing cells and rows ----

int TRedIzevozUvuv::Compare(int ACol, int ARow1, int ARow2, TSortDirection Direction) {
    // The result is always that of an ascending sort: -1, 0 or 1 from the built-in styles, with
    // the caller applying the direction. Direction is needed here only to place blanks.
    // GetColFormat can replace the starting style and supply the prefix and suffix of the column.
    TSortStyle Style = FSortSettings->AutoFormat() ? ssAutomatic : ssAlphabetic;
    String Prefix, Suffix;
    GetColFormat(ACol, Style, Prefix, Suffix);
    const String T1 = Cells(ACol, ARow1), T2 = Cells(ACol, ARow2);
    if (Style == ssAutomatic) {
        // The first row's cell alone decides.
        const TCellType CT = GetCellType(ACol, ARow1);
        const TAutoType AT = IsType(T1);
        // P is the separator's position counted from 1, and npos + 1 wraps to 0. A date needs one
        // or two characters before the separator and a digit on either side of it: "12/05/2024"
        // has P = 3, with T1[1] = '2' and T1[3] = '0'. A text such as "2024/01/05" has P = 5 and
        // is sorted alphabetically.
        const size_t P = T1.find(DateSeparator) + 1;  // 0 when absent
        if (CT == ctCheckBox || CT == ctDataCheckBox || CT == ctVirtCheckBox)
            Style = ssCheckBox;
        else if (AT == atNumeric || AT == atFloat)
            Style = ssNumeric;
        else if (P >= 2 && P <= 3 && P < T1.size() && SortDigit(T1[P - 2]) && SortDigit(T1[P]))
            Style = ssDate;
        else
            Style = ssAlphabetic;
    }
    // Stays 0 when a custom or raw style has no handler, so all rows then tie.
    int Res = 0;
    switch (Style) {
        case ssAutomatic:
        case ssAlphabetic:
        case ssAlphaCase: Res = SortSignOf(T1.compare(T2)); break;
        case ssAlphaNoCase: Res = SortSignOf(UpperCase(T1).compare(UpperCase(T2))); break;
        case ssNumeric:
        case ssFinancial: {
            double V1 = 0, V2 = 0;
            const bool Ok1 = SortNumber(T1, Prefix, Suffix, Style == ssFinancial, V1);
            const bool Ok2 = SortNumber(T2, Prefix, Suffix, Style == ssFinancial, V2);
            // Two texts that are not numbers tie. If only one is not, the value read before its
            // conversion stopped is still compared, so "abc" ranks as 0 against a number.
            Res = !Ok1 && !Ok2 ? 0 : SortSignOf(V1, V2);
            break;
        }
        case ssDate: {
            auto Convert = [](const String& T) {
                TDateTime D = 0;
                return TryStrToDateTime(T, D) ? D : 0.0;
            };
            Res = SortSignOf(SortDate(T1, Convert), SortDate(T2, Convert));
            break;
        }
        case ssShortDateEU:
            Res = SortSignOf(SortDate(T1, StrToShortDateEU), SortDate(T2, StrToShortDateEU));
            break;
        case ssShortDateUS:
            Res = SortSignOf(SortDate(T1, StrToShortdateUS), SortDate(T2, StrToShortdateUS));
            break;
        case ssCustom:
            if (OnCustomCompare) OnCustomCompare(this, T1, T2, Res);
            break;
        case ssAnsiAlphaCase: Res = SortSignOf(AnsiCompareStr(T1, T2)); break;
        case ssAnsiAlphaNoCase: Res = SortSignOf(AnsiCompareText(T1, T2)); break;
        case ssRaw:
            if (OnRawCompare) OnRawCompare(this, ACol, ARow1, ARow2, Res);
            break;
        case ssHTML: Res = SortSignOf(StrippedCell(ACol, ARow1).compare(StrippedCell(ACol, ARow2))); break;
        case ssImages: {
            const Int64 I1 = GetCellImageIdx(ACol, ARow1), I2 = GetCellImageIdx(ACol, ARow2);
            Res = I2 < I1 ? 1 : (I1 == I2 ? 0 : -1);
            break;
        }
        case ssCheckBox: {
            bool C1 = false, C2 = false;
            GetCheckBoxState(ACol, ARow1, C1);
            GetCheckBoxState(ACol, ARow2, C2);
            // Unchecked sorts before checked. C1 and C2 stay false if the calls above leave them
            // unset.
            Res = C1 == C2 ? 0 : (C1 ? 1 : -1);
            break;
        }
        case ssUnicode: {
            const WideString W1 = GetWideCells(ACol, ARow1), W2 = GetWideCells(ACol, ARow2);
            // The lengths are passed along, so the comparison does not depend on a terminating
            // zero. The Windows result codes are then mapped to the signs used here.
            const int R = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, W1.c_str(), int(W1.size()),
                                         W2.c_str(), int(W2.size()));
            Res = R == CSTR_LESS_THAN ? -1 : (R == CSTR_EQUAL ? 0 : 1);
            break;
        }
    }
    // Blanks first or last whichever way the column sorts.
    if (FSortSettings->IgnoreBlanks() && T1.empty() != T2.empty()) {
        // Replaces the style's result when exactly one text is empty. The negation cancels the one
        // the caller applies for a descending sort: with blFirst and T1 empty, Res goes from -1 to
        // 1, and the caller's factor of -1 makes it -1 again, so the blank still comes first.
        const int First = FSortSettings->BlankPos() == blFirst ? -1 : 1;
        Res = T1.empty() ? First : -First;
        if (Direction == sdDescending) Res = -Res;
    }
    return Res;
}

// With Full set, ties are settled by the columns to the right, up to the last one: with 5 columns
// and a start at 3, columns 3 and 4 are compared. The direction is not applied to the result, so
// callers must multiply by the sort sign or compare with it.
int TRedIzevozUvuv::CompareLine(int ACol, int ARow1, int ARow2) {
    for (;; ++ACol) {
        const int C = Compare(ACol, ARow1, ARow2, FSortSettings->Direction());
        if (C != 0 || !FSortSettings->Full() || ACol > ColCount() - 2) return C;
    }
}

// Each index has its own direction, which is already applied to the result. Callers test for 1 and
// must not apply a sign again. Later indexes are consulted only on a tie and only with Full set.
int TRedIzevozUvuv::CompareLineIndexed(int Depth, int ARow1, int ARow2) {
    for (;; ++Depth) {
        const bool Ascending = FSortIndexes->GetSortDirections(Depth);
        const int C = Compare(FSortIndexes->GetSortColumns(Depth), ARow1, ARow2,
                              Ascending ? sdAscending : sdDescending);
        if (C != 0 || !FSortSettings->Full() || Depth >= FSortIndexes->Count() - 1) return Ascending ? C : -C;
    }
}

// ---- the partition sorts ----

void TRedIzevozUvuv::CopyToPivot(int ARow, int Pivot) {
    // The pivot holds what the row shows: it lies beyond the display limit, where the
    // owner's text hook is not asked.
    for (int c = 0; c < ColCount(); ++c) {
        // The pivot row shares the source row's cell objects instead of copying them. Restore in
        // RunSort puts back the scratch row's own objects afterwards.
        SetGridCell(c, Pivot, OnGetDisplText ? Cells(c, ARow) : GetGridCell(c, ARow));
        SetGridObject(c, Pivot, GetGridObject(c, ARow));
    }
}

// Needs the three extra rows RunSort appends, because the pivot is kept in a row of the grid. With
// 10 rows the count is 13 during the sort and the pivot is row 11, outside the rows being sorted.
void TRedIzevozUvuv::QuickSortRows(int ACol, int L, int R) {
    const int Sign = FSortSettings->Direction() == sdAscending ? 1 : -1;
    FSortSign = Sign;
    if (L >= R) return;
    const int Pivot = RowCount() - 2;
    int i = L, j = R;
    // The middle row is copied because partitioning may swap it away while it is still being
    // compared against.
    CopyToPivot((L + R) / 2, Pivot);
    // The first scan passes rows that belong before the pivot and the second passes rows that
    // belong after it. Both stop at a row equal to the pivot, and their bounds checks keep them
    // within L to R.
    do {
        while (CompareLine(ACol, Pivot, i) == Sign && i < R) ++i;
        while (CompareLine(ACol, j, Pivot) == Sign && L < j) --j;
        if (i <= j) {
            // Equal rows are left where they are, which saves a swap of every cell, but both
            // indexes still move on so that the loop ends.
            if (i != j && CompareLine(ACol, i, j) != 0) SortSwapRows(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    // The recursion overwrites the same pivot row, which is fine because this level has finished
    // with it.
    if (L < j) QuickSortRows(ACol, L, j);
    if (i < R) QuickSortRows(ACol, i, R);
}

// The same partition as QuickSortRows, but it compares with 1 where that one uses the sort sign,
// since CompareLineIndexed has applied the directions already.
void TRedIzevozUvuv::QuickSortRowsIndexed(int Depth, int L, int R) {
    if (L >= R) return;
    const int Pivot = RowCount() - 2;
    int i = L, j = R;
    CopyToPivot((L + R) / 2, Pivot);
    do {
        while (CompareLineIndexed(Depth, Pivot, i) == 1 && i < R) ++i;
        while (CompareLineIndexed(Depth, j, Pivot) == 1 && L < j) --j;
        if (i <= j) {
            if (i != j) SortSwapRows(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    if (L < j) QuickSortRowsIndexed(Depth, L, j);
    if (i < R) QuickSortRowsIndexed(Depth, i, R);
}

// Sorts by the original row numbers in FSortRef, without looking at cell texts. The pivot is a
// number held in a variable, so no scratch row is needed.
void TRedIzevozUvuv::QuickSortRowsRef(int L, int R) {
    TIntList* Ref = FSortRef.get();
    int i = L, j = R;
    const Integer Pivot = Ref->GetInteger((L + R) / 2);
    do {
        while (Ref->GetInteger(i) < Pivot && i < R) ++i;
        while (Ref->GetInteger(j) > Pivot && L < j) --j;
        if (i <= j) {
            if (i != j && Ref->GetInteger(i) != Ref->GetInteger(j)) {
                SortSwapRows(i, j);
                // The reference is swapped along with the rows so that it keeps describing them.
                // From 0, 3, 1, 2 with rows 1 to 3, swapping rows 1 and 2 gives 0, 1, 3, 2, and
                // swapping rows 2 and 3 gives 0, 1, 2, 3.
                const Integer V = Ref->GetInteger(i);
                Ref->SetInteger(i, Ref->GetInteger(j));
                Ref->SetInteger(j, V);
            }
            ++i;
            --j;
        }
    } while (i <= j);
    if (L < j) QuickSortRowsRef(L, j);
    if (i < R) QuickSortRowsRef(i, R);
}

// ---- rows tied by merged cells ----

int TRedIzevozUvuv::TiedRowsEnd(int ARow, bool& Above) {
    // Returns the last row that must move together with ARow because merged cells span both. Above
    // reports that a merged block starts before ARow, so the rows cannot be moved freely.
    Above = false;
    int End = ARow;
    // End grows while the loop runs, which chains overlapping blocks: if a cell in row 5 reaches
    // row 6 and another column's cell in row 6 reaches row 8, the result for row 5 is 8.
    for (int r = ARow; r <= End && r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c) {
            const TCellProperties* P = CellSettings(c, r);
            if (P == nullptr || P->CellSpanY() < 0) continue;
            const TPoint B = P->GetBaseCell(c, r);
            // CellSpanY counts the rows below the base cell, so the block ends at B.Y plus that
            // span. A block without a valid base, or one merged only sideways, ties no rows.
            const TCellProperties* Base = B.X >= 0 && B.Y >= 0 ? CellSettings(B.X, B.Y) : nullptr;
            if (Base == nullptr || Base->CellSpanY() <= 0) continue;
            if (B.Y < ARow) Above = true;
            End = std::max(End, B.Y + Base->CellSpanY());
        }
    return End;
}

// Order must return a negative number when its first row belongs first, with the direction already
// applied. PlainSort is used only when no merged cells tie rows in the range.
void TRedIzevozUvuv::SortTiedRows(int L, int R, const std::function<int(int, int)>& Order,
                                  const std::function<void(int, int)>& PlainSort) {
    struct TRun {
        int First, Count;
    };
    std::vector<TRun> Runs;
    bool Tied = false;
    int Lo = L, Hi = R;
    for (int r = L; r <= R;) {
        bool Above = false;
        const int End = TiedRowsEnd(r, Above);
        if (Above) {
            // A block from above the range holds its first rows where they are.
            Lo = End + 1;
        } else if (End > R) {
            // A block reaching below the range holds its last rows.
            Hi = r - 1;
            break;
        } else {
            // A run is a group of rows that moves as one, and an untied row is a run of its own.
            // The runs cover Lo to Hi without gaps, which the swaps below depend on.
            Tied = Tied || End > r;
            Runs.push_back({r, End - r + 1});
        }
        r = End + 1;
    }
    // One row or none is left to sort.
    if (Lo >= Hi) return;
    if (!Tied) {
        PlainSort(Lo, Hi);
        return;
    }
    // Only the first row of each run is compared. Nothing has been moved yet, so the row numbers
    // in Runs still match the grid; equal runs keep their order, and so do the rows inside each
    // run.
    std::stable_sort(Runs.begin(), Runs.end(),
                     [&](const TRun& A, const TRun& B) { return Order(A.First, B.First) < 0; });
    // The rows in their new order, then the swaps that put each in its place: Pos is where
    // an original row lies now, At which original row a place holds.
    const int N = Hi - Lo + 1;
    // All three lists count from Lo. With Lo = 1, a run of row 1 and a run of rows 2 and 3 that
    // change places give Target 1, 2, 0.
    std::vector<int> Target, Pos(static_cast<size_t>(N)), At(static_cast<size_t>(N));
    for (const TRun& Run : Runs)
        for (int k = 0; k < Run.Count; ++k) Target.push_back(Run.First + k - Lo);
    std::iota(Pos.begin(), Pos.end(), 0);
    std::iota(At.begin(), At.end(), 0);
    for (int k = 0; k < N; ++k) {
        // For Target 1, 2, 0 the first step swaps places 0 and 1 and the second swaps 1 and 2; the
        // third row is then already in place. Every step settles place k for good, so N rows take
        // at most N - 1 swaps.
        const int Want = Target[size_t(k)], P = Pos[size_t(Want)];
        if (P == k) continue;
        SortSwapRows(Lo + k, Lo + P);
        // The row that was pushed out of place k now lies at P. Both lists must record this, or a
        // later step would fetch the wrong row.
        const int Other = At[size_t(k)];
        At[size_t(P)] = Other;
        Pos[size_t(Other)] = P;
        At[size_t(k)] = Want;
        Pos[size_t(Want)] = k;
    }
}

void TRedIzevozUvuv::SortRows(int ACol, int L, int R) {
    const int Sign = FSortSettings->Direction() == sdAscending ? 1 : -1;
    // Set here as well as in QuickSortRows, because the sort of tied rows does not pass through
    // there and SortLine reads the sign later.
    FSortSign = Sign;
    SortTiedRows(
        L, R, [&](int A, int B) { return CompareLine(ACol, A, B) * Sign; },
        [&](int From, int To) { QuickSortRows(ACol, From, To); });
}

void TRedIzevozUvuv::SortRowsIndexed(int L, int R) {
    SortTiedRows(
        L, R, [&](int A, int B) { return CompareLineIndexed(0, A, B); },
        [&](int From, int To) { QuickSortRowsIndexed(0, From, To); });
}

// Entry r names the original row that now lies at r. Starting from 0, 1, 2 and so on, it makes the
// present order the one QUnSort returns to.
void TRedIzevozUvuv::InitSortXRef() {
    FSortCrossRef->Clear();
    for (int r = 0; r < RowCount(); ++r) FSortCrossRef->Add(r);
}

// The sorts exchange rows through this method, so that the cross reference, heights, selection
// flags and tracked row stay with the cells. Moving cells in another way would leave QUnSort with
// a wrong reference.
void TRedIzevozUvuv::SortSwapRows(int ARow1, int ARow2) {
    TIntList* X = FSortCrossRef.get();
    if (ARow1 < X->Count() && ARow2 < X->Count()) {
        const Integer V = X->GetInteger(ARow1);
        X->SetInteger(ARow1, X->GetInteger(ARow2));
        X->SetInteger(ARow2, V);
    }
    // Only the sorted column's cells move here; heights, selection and the tracked row belong to
    // whole rows and stay.
    if (FSortSettings->SingleColumn()) {
        const int c = FSortSettings->Column();
        SwapGridCells(c, ARow1, c, ARow2);
        return;
    }
    // Whole rows: the hidden columns' cells too, shown or not while the sort runs.
    const int Cols = ColCount() + FNumHiddenColumns - FSortHiddenShown;
    for (int c = 0; c < Cols; ++c) SwapGridCells(c, ARow1, c, ARow2);
    const int H1 = RowHeights(ARow1), H2 = RowHeights(ARow2);
    if (H1 != H2) {
        SetRowHeights(ARow1, H2);
        SetRowHeights(ARow2, H1);
    }
    if (FMouseActions->DisjunctRowSelect() && FNavigation->MoveRowOnSort()) {
        // A persistent selection is kept by real row numbers, so the rows are mapped first and
        // checked against the count of all rows.
        const bool Real = FMouseActions->RowSelectPersistent();
        const int S1 = Real ? RemapRowInv(ARow1) : ARow1, S2 = Real ? RemapRowInv(ARow2) : ARow2;
        const int Limit = Real ? AllRowCount() : RowCount();
        // GetRowSelect throws on an invalid row, which would break off the sort halfway, so such
        // rows are skipped.
        if (S1 >= 0 && S2 >= 0 && S1 < Limit && S2 < Limit) {
            const bool F1 = GetRowSelect(S1), F2 = GetRowSelect(S2);
            if (F1 != F2) {
                SetRowSelect(S1, F2);
                SetRowSelect(S2, F1);
            }
        }
    }
    // Follows the row that was current when the sort began, wherever the swaps take it.
    if (ARow1 == FSortTrackedRow)
        FSortTrackedRow = ARow2;
    else if (ARow2 == FSortTrackedRow)
        FSortTrackedRow = ARow1;
}

// ---- the entry points ----

void TRedIzevozUvuv::RunSort(bool Locked, bool ReportRow, const std::function<void()>& Sort) {
    const int OldRows = RowCount(), OldCols = ColCount(), OldRow = Row(), OldLimit = DisplayRowLimit();
    const int OldUpdate = FUpdateCount;
    const bool KeepCol0 = Locked && FSortSettings->NormalCellsOnly() && FixedCols() > 0;
    const bool MoveRow = Locked && FNavigation->MoveRowOnSort();
    std::vector<String> Col0;
    // Column 0 is saved by position and written back at the end, so row numbers, for instance,
    // stay in place while the other cells move.
    if (KeepCol0)
        for (int r = 0; r < OldRows; ++r) Col0.push_back(GetGridCell(0, r));
    const int LastWidth = ColWidths(OldCols - 1);
    const int Hidden = FNumHiddenColumns;
    const int AllCols = OldCols + Hidden;
    // The store keeps cells beyond the row count; the scratch rows give them back after.
    std::vector<std::pair<String, TObject*>> Beyond;
    // Saved row by row across all columns; Restore walks the same two loops with one running
    // index, so their order must stay the same.
    for (int r = OldRows; r < OldRows + 3; ++r)
        for (int c = 0; c < AllCols; ++c) Beyond.push_back({GetGridCell(c, r), GetGridObject(c, r)});
    if (Locked) BeginUpdate();

    auto Restore = [&](bool Completed) {
        // The scratch rows let go of what they shared with the sorted rows.
        size_t i = 0;
        // Done while the grid still has its enlarged size, before the row and column counts go
        // back.
        for (int r = OldRows; r < OldRows + 3; ++r)
            for (int c = 0; c < AllCols; ++c, ++i) {
                SetGridObject(c, r, Beyond[i].second);
                if (GetGridCell(c, r) != Beyond[i].first) SetGridCell(c, r, Beyond[i].first);
            }
        if (Locked) {
            if (MoveRow) {
                if (FSortTrackedRow >= 0 && FSortTrackedRow < OldRows) SetRow(FSortTrackedRow);
                // Forgets the last reported row, since the current row may now have another
                // number.
                FLastReportedRow = -1;
            } else if (OldRow < OldRows && Row() != OldRow) {
                SetRow(OldRow);
            }
        }
        // Must be cleared together with the column count, or SortSwapRows would leave out the
        // hidden columns in a later call outside RunSort.
        FSortHiddenShown = 0;
        if (ColCount() != OldCols) SetColCount(OldCols);
        if (ColWidths(OldCols - 1) != LastWidth) SetColWidths(OldCols - 1, LastWidth);
        if (RowCount() != OldRows) SetRowCount(OldRows);
        SetDisplayRowLimit(OldLimit);
        if (Completed && ReportRow && !MoveRow && OnRowUpdate) OnRowUpdate(this, OldRow, Row());
        // Comes after all row movement, and writes only the texts that changed.
        for (int r = 0; r < int(Col0.size()) && r < RowCount(); ++r)
            if (GetGridCell(0, r) != Col0[size_t(r)]) SetGridCell(0, r, Col0[size_t(r)]);
        if (Locked) {
            // A handler that left the count raised or lowered does not keep the grid
            // frozen or unfrozen.
            if (FUpdateCount > OldUpdate) FUpdateCount = OldUpdate + 1;
            if (FUpdateCount == OldUpdate + 1) EndUpdate();
            FUpdateCount = OldUpdate;
        }
    };
    try {
        SetRowCount(OldRows + 3);
        // The limit stays at the old count, so the scratch rows are not treated as displayed rows.
        SetDisplayRowLimit(OldRows);
        if (Hidden > 0) {
            FSortHiddenShown = Hidden;
            SetColCount(OldCols + Hidden);
        }
        FSortTrackedRow = OldRow;
        // Parks the current row on the first scratch row, away from the rows being swapped;
        // Restore moves it to the tracked row.
        if (MoveRow) SetRow(RowCount() - 3);
        Sort();
    } catch (...) {
        Restore(false);
        throw;
    }
    Restore(true);
}

void TRedIzevozUvuv::QSort() {
    // No sort column (as after a header click restored the unsorted order): no sort.
    if (FSortSettings->Column() < 0 || FSortSettings->Column() >= AllColCount()) return;
    // A count that no longer matches means rows were added or removed, so the order before earlier
    // sorts is given up and the present one becomes the reference.
    if (FSortCrossRef->Count() != RowCount()) InitSortXRef();
    FSortIndexes->Clear();
    RunSort(true, true, [this] {
        // The 4 is the three scratch rows plus one for counting from 0. With 10 rows and 1 footer,
        // 13 - 1 - 4 = 8 is the last row above the footer.
        SortRows(FSortSettings->Column(), FixedRows(), RowCount() - FFixedFooters - 4);
    });
}

void TRedIzevozUvuv::QSortIndexed() {
    if (FSortCrossRef->Count() != RowCount()) InitSortXRef();
    if (FSortIndexes->Count() == 0) throw EVerAvurError("No indexes specified for indexed sort");
    RunSort(true, false, [this] { SortRowsIndexed(FixedRows(), RowCount() - FFixedFooters - 4); });
}

// Sorts the rows under each node separately, so rows never leave their group and the nodes keep
// their order.
void TRedIzevozUvuv::QSortGroup() {
    if (FSortSettings->Column() < 0 || FSortSettings->Column() >= AllColCount()) return;
    if (FSortCrossRef->Count() != RowCount()) InitSortXRef();
    RunSort(true, false, [this] {
        const int Last = RowCount() - FFixedFooters - 4;
        for (int b = FixedRows(); b <= Last; ++b) {
            if (!IsNode(b) || GetNodeState(b)) continue;
            const int Span = GetNodeSpan(b);
            // The span includes the node's own row, so fewer than 3 leaves at most one row to
            // sort. A node at row 5 with span 4 sorts rows 6 to 8.
            if (Span >= 3) SortRows(FSortSettings->Column(), b + 1, std::min(b + Span - 1, Last));
        }
    });
}

void TRedIzevozUvuv::QUnSort() {
    // A copy is needed because SortSwapRows changes FSortCrossRef during the same swaps; the copy
    // drives the sort while the cross reference returns to 0, 1, 2 and so on.
    FSortRef->Clear();
    for (int i = 0; i < FSortCrossRef->Count(); ++i) FSortRef->Add(FSortCrossRef->GetInteger(i));
    // Rows added since the reference was built have no place in it and stay below.
    const int Last = std::min(RowCount(), FSortRef->Count()) - 1;
    const bool KeepCol0 = FSortSettings->NormalCellsOnly() && FixedCols() > 0;
    std::vector<String> Col0;
    if (KeepCol0)
        for (int r = 0; r < RowCount(); ++r) Col0.push_back(GetGridCell(0, r));
    const int OldUpdate = FUpdateCount;
    BeginUpdate();
    // Runs on an exception too. It restores column 0 and balances the update count in the way
    // RunSort does.
    TScopeExit Restore([&] {
        for (int r = 0; r < int(Col0.size()) && r < RowCount(); ++r)
            if (GetGridCell(0, r) != Col0[size_t(r)]) SetGridCell(0, r, Col0[size_t(r)]);
        if (FUpdateCount > OldUpdate) FUpdateCount = OldUpdate + 1;
        if (FUpdateCount == OldUpdate + 1) EndUpdate();
        FUpdateCount = OldUpdate;
    });
    // Row 0 is left out, and a single remaining row needs no sorting.
    if (Last > 1) QuickSortRowsRef(1, Last);
}

// Sorts just the given rows without the update lock, the current-row handling or a new cross
// reference, which are left to the caller.
void TRedIzevozUvuv::QuickSort(int ACol, int FromRow, int ToRow) {
    if (ACol < 0 || ACol >= AllColCount()) return;
    RunSort(false, false, [&] { SortRows(ACol, FromRow, ToRow); });
}

void TRedIzevozUvuv::QuickSortIndexed(int FromRow, int ToRow) {
    if (FSortIndexes->Count() == 0) throw EVerAvurError("No indexes specified for indexed sort");
    RunSort(false, false, [&] { SortRowsIndexed(FromRow, ToRow); });
}

// Compares this one column only, even with Full set. Neighbouring rows are exchanged until a pass
// makes no swap, so no pivot is needed and RunSort is not used; that is why the last row is found
// with 1 and not with 4.
void TRedIzevozUvuv::SortByColumn(int ACol) {
    if (RowCount() < 2 || ACol < 0 || ACol >= AllColCount()) return;
    const TSortDirection Direction = FSortSettings->Direction();
    const int Sign = Direction == sdAscending ? 1 : -1;
    FSortSign = Sign;
    auto Exchange = [&](int L, int R) {
        for (bool Swapped = true; Swapped;) {
            Swapped = false;
            for (int i = L; i < R; ++i)
                if (Compare(ACol, i, i + 1, Direction) == Sign) {
                    SortSwapRows(i, i + 1);
                    Swapped = true;
                }
        }
    };
    SortTiedRows(
        FixedRows(), RowCount() - FFixedFooters - 1,
        [&](int A, int B) { return Compare(ACol, A, B, Direction) * Sign; }, Exchange);
}

// Puts two rows in order by the sign the last sort left in FSortSign and returns true if it
// swapped them. Ties go on through the remaining columns, hidden ones included, whatever Full
// says. Before any sort has set a sign, nothing is swapped.
bool TRedIzevozUvuv::SortLine(int ACol, int ARow1, int ARow2) {
    for (;; ++ACol) {
        const int C = Compare(ACol, ARow1, ARow2, FSortSettings->Direction());
        if (FSortSign != 0 && C == FSortSign) {
            SortSwapRows(ARow1, ARow2);
            return true;
        }
        if (C != 0 || ACol >= ColCount() + FNumHiddenColumns - 1) return false;
    }
}

// ---- the header click ----

void TRedIzevozUvuv::ReleaseSort(int ACol, int ARow, int X, bool Moved, TShiftState Shift) {
    if (ACol < FixedCols() && !FSortSettings->FixedCols()) return;
    // ACol is the column as shown; the filter check, the handler and the sort settings work with
    // the real column RC.
    const int RC = RemapCol(ACol);
    const TRect R = CellRect(ACol, ARow);
    // A release within 3 pixels of either edge belongs to column sizing and does not sort.
    if (ARow == 0 && Options().contains(goColSizing) && (std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4))
        return;
    int PressCol = -1, PressRow = -1;
    MouseToCell(FPressPoint.X, FPressPoint.Y, PressCol, PressRow);
    // In a column with a filter, the last 16 pixels of the header are left to the filter.
    if (X > R.Right - 16 && GetFilter(RC)) return;
    // Press and release must both fall on the sort header row, so a drag from a data row up to the
    // header does not sort.
    const bool Sortable = FSortSettings->Row() == ARow && ARow == PressRow && FixedRows() > 0 &&
                          FSortSettings->Show() && !Moved && RowCount() > 2;
    if (!Sortable) return;
    bool DoSort = true;
    if (OnCanSort) OnCanSort(this, RC, DoSort);
    if (DoSort)
        HeaderClickSort(RC, Shift);
    else
        RepaintCell(ACol, FSortSettings->Row());
}

void TRedIzevozUvuv::HeaderClickSort(int RC, TShiftState Shift) {
    HideInplaceEdit();
    if (RowCount() != FSortCrossRef->Count()) InitSortXRef();
    // Merged cells would tie rows together in SortTiedRows, so they are split before the sort and
    // merged again for the new order at the end.
    if (FSortSettings->AutoColumnMerge()) UndoColumnMerge();
    const bool InitAscending = FSortSettings->InitSortDirection() == sdAscending;
    if (FSortSettings->IndexShow()) {
        TSortIndexList* List = FSortIndexes.get();
        // Shift adds a column to the indexes or turns its direction. Without Shift, a click on the
        // only index turns it, and a click elsewhere starts a new list with that column.
        if (Shift.contains(ssShift)) {
            if (List->FindIndex(RC) < 0)
                List->AddIndex(RC, InitAscending);
            else
                List->ToggleIndex(RC);
        } else if (List->Count() == 1 && List->GetSortColumns(0) == RC) {
            List->ToggleIndex(RC);
        } else {
            List->Clear();
            List->AddIndex(RC, InitAscending);
        }
        QSortIndexed();
    } else {
        bool Unsort = false;
        if (FSortSettings->Column() == RC) {
            // Decided before the direction is turned. With ascending as the initial direction and
            // UndoSort set, the first click sorts ascending, the second descending, and the third
            // restores the unsorted order.
            Unsort = FSortSettings->Direction() != FSortSettings->InitSortDirection() && FSortSettings->UndoSort();
            FSortSettings->SetDirection(FSortSettings->Direction() == sdAscending ? sdDescending : sdAscending);
        } else {
            FSortSettings->SetDirection(FSortSettings->InitSortDirection());
            FSortSettings->SetColumn(RC);
        }
        const bool KeepLeft = FNavigation->KeepHorizScroll() && Options().contains(goRowSelect);
        const int OldLeft = LeftCol();
        if (KeepLeft) BeginUpdate();
        // Puts the left column back when the block ends, even if a sort throws, and does so before
        // the update lock is released.
        TScopeExit KeepLeftEnd([&] {
            if (!KeepLeft) return;
            SetLeftCol(OldLeft);
            EndUpdate();
        });
        // With nodes the rows are sorted within their groups even when Unsort is set; the click
        // then only turns the direction.
        if (HasNodes()) {
            QSortGroup();
        } else if (Unsort) {
            QUnSort();
            // With no sort column, a further QSort does nothing and the next click on this header
            // starts again with the initial direction.
            FSortSettings->SetColumn(-1);
        } else {
            QSort();
        }
    }
    if (FSortSettings->AutoColumnMerge()) ApplyColumnMerge();
    // After a return to the unsorted order the handler receives -1 as the column.
    if (OnClickSort) OnClickSort(this, FSortSettings->Column());
}
