// The row filter and the incremental search of the sorted column.
#include "grid/VerAvur.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"

// Folds the conditions from left to right, starting from true, so an empty filter matches every
// row. A miss under foNONE followed by a match under foOR gives true.
bool TRedIzevozUvuv::MatchFilter(int ARow) {
    bool Result = true;
    for (int i = 0; i < FFilter->Count(); ++i) {
        const TFilterData* F = FFilter->Items(i);
        String T = Cells(F->Column(), ARow);
        if (!F->Prefix().empty() && T.starts_with(F->Prefix())) T.erase(0, F->Prefix().size());
        if (!F->Suffix().empty()) {
            const size_t P = T.find(F->Suffix());
            if (P != String::npos && P + F->Suffix().size() == T.size()) T.erase(P);
        }
        bool M = false;
        try {
            M = MatchStrEx(F->Condition(), T, F->CaseSensitive());
        } catch (const std::exception&) {
            M = false;  // a condition that cannot be evaluated matches nothing
        }
        switch (F->Operation()) {
            // A miss refuses the row at once; a match sets the result to true, whatever came
            // before.
            case foSHORT:
                if (!M) return false;
                Result = true;
                break;
            case foNONE: Result = M; break;
            case foAND: Result = Result && M; break;
            case foXOR: Result = Result != M; break;
            case foOR: Result = Result || M; break;
        }
    }
    return Result;
}

void TRedIzevozUvuv::FilterRow(int ARow) {
    // The row tested is a visible one, while HideRow takes the number RemapRowInv gives.
    if (!MatchFilter(ARow)) HideRow(RemapRowInv(ARow));
}

void TRedIzevozUvuv::ApplyFilter() {
    // Header and footer rows are not tested. With 12 rows, 1 fixed row and 1 footer, rows 1 to 10
    // are tested, and row 3 reports 30 percent.
    const int First = FixedRows(), Last = RowCount() - FFixedFooters - 1;
    const int N = Last - First + 1;
    // Refused rows are collected and hidden together, so row numbers do not shift during the loop.
    TIntList Refused(0, 0);
    SmallInt Progress = 0;
    for (int r = First; r <= Last; ++r) {
        if (!MatchFilter(r)) Refused.Add(r);
        if (N > 0) {
            Progress = SmallInt(Round(double(r - First + 1) / N * 100));
            if (OnFilterProgress) OnFilterProgress(this, Progress);
        }
    }
    if (Refused.Count() > 0) HideRowList(&Refused);
    if (OnFilterProgress) OnFilterProgress(this, Progress);
}

void TRedIzevozUvuv::SetFilterActive(bool Value) {
    if (Value != FFilterActive) {
        FFilterActive = Value;
        if (Value) {
            // Kept for switching off, which puts this count back after the rows return.
            FFilterFixedRows = FixedRows();
            BeginUpdate();
            {
                // Ends the update even if a progress handler throws.
                TScopeExit endUpdate([&] { EndUpdate(); });
                ApplyFilter();
            }
            SetSelectionHidden(false);
        } else {
            UnHideRowList();
            SetFixedRows(FFilterFixedRows);
            if (SelectionHidden()) UnHideSelection();
        }
    }
    CalcFooter(-1);
}

// Text must already be upper case, as the cells are upper-cased for comparison. An empty Text
// matches the first row below the header. Without a shown sort, column 1 is searched.
int TRedIzevozUvuv::Search(const String& Text) {
    if (RowCount() <= 1) return -1;
    const int ACol = FSortSettings->Show() ? FSortSettings->Column() : 1;
    // After a header click restored the unsorted order there is no sorted column.
    if (ACol < 0 || ACol >= AllColCount()) return -1;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (AnsiUpperCase(StrippedCell(ACol, r)).substr(0, Text.size()) == Text) return r;
    return -1;
}

void TRedIzevozUvuv::TypingSearch(char Key) {
    if (!FNavigation->AutoGotoIncremental())
        FTypedSearch = String(1, Key);
    else if (Key == '\b')
        FTypedSearch = FTypedSearch.substr(0, FTypedSearch.empty() ? 0 : FTypedSearch.size() - 1);
    else
        FTypedSearch += Key;
    const int Found = Search(AnsiUpperCase(FTypedSearch));
    // A miss clears the typed text, so the next key starts a new search.
    if (Found == -1)
        FTypedSearch.clear();
    else
        SetRow(Found);
}
