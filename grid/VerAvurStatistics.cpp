// Column and row statistics, automatic numbering and finding a cell by its text.
#include "grid/VerAvur.h"
#include "platform/rtl/StrUtils.h"

bool TRedIzevozUvuv::StatValue(int ACol, int ARow, bool RealRows, double& Value, bool& Empty) {
    const String T = RealRows ? GetCellsEx(ACol, ARow) : GetCellEx(ACol, ARow);
    Empty = Trim(T).empty();
    Value = 0;
    if (Empty) return true;
    try {
        Value = RealRows ? AllFloats(ACol, ARow) : Floats(ACol, ARow);
        return true;
    } catch (const EVerAvurError&) {
        return false;  // a text that is no number is left out
    }
}

namespace {

// Whether hidden real row ARow carries a node or summary mark in column 0.
bool HiddenRowIsGroupMark(TRedIzevozUvuv* G, int ARow) {
    const TStrings* Items = G->HiddenRow(ARow);
    auto* P = Items != nullptr && Items->Count() > 0 ? dynamic_cast<TCellProperties*>(Items->Objects(0)) : nullptr;
    auto* Graphic = P != nullptr ? dynamic_cast<TCellGraphic*>(P->GraphicObject()) : nullptr;
    return Graphic != nullptr && (Graphic->CellType() == ctNode || Graphic->CellType() == ctSummary);
}

// Walks the rows of a column statistic: displayed rows, or real ones when the range
// reaches beyond the rows shown. Covered cells of merged blocks are left out, and so are
// the header and summary rows of a grouped grid.
template <class F>
void ForColumnCells(TRedIzevozUvuv* G, int ACol, int FromRow, int ToRow, F&& Use) {
    const bool RealRows = ToRow > G->RowCount();
    const bool Grouped = G->GroupColumn() != -1;
    for (int r = FromRow; r <= ToRow; ++r) {
        if (RealRows && G->IsHiddenRow(r)) {
            if (Grouped && HiddenRowIsGroupMark(G, r)) continue;
        } else {
            const int D = RealRows ? G->DisplRowIndex(r) : r;
            if (Grouped && (G->IsNode(D) || G->IsSummary(D))) continue;
            if (!G->IsBaseCell(ACol, D)) continue;
        }
        Use(r, RealRows);
    }
}

}  // namespace

double TRedIzevozUvuv::ColumnSum(int ACol, int FromRow, int ToRow) {
    double Sum = 0;
    ForColumnCells(this, ACol, FromRow, ToRow, [&](int r, bool RealRows) {
        double V;
        bool Empty;
        if (StatValue(ACol, r, RealRows, V, Empty)) Sum += V;
    });
    return Sum;
}

double TRedIzevozUvuv::ColumnAvg(int ACol, int FromRow, int ToRow) {
    // Only the numbers summed count: empty cells and other texts do not.
    double Sum = 0;
    int N = 0;
    ForColumnCells(this, ACol, FromRow, ToRow, [&](int r, bool RealRows) {
        double V;
        bool Empty;
        if (StatValue(ACol, r, RealRows, V, Empty) && !Empty) {
            Sum += V;
            ++N;
        }
    });
    return N > 0 ? Sum / N : 0;
}

namespace {

// The first usable number starts the value; empty cells and other texts are left out;
// nothing usable gives 0.
struct TStatExtreme {
    bool Max;
    bool Have = false;
    double Value = 0;
    void Take(double V) {
        if (!Have || (Max ? V > Value : V < Value)) Value = V;
        Have = true;
    }
};

}  // namespace

double TRedIzevozUvuv::ColumnMin(int ACol, int FromRow, int ToRow) {
    TStatExtreme E{false};
    ForColumnCells(this, ACol, FromRow, ToRow, [&](int r, bool RealRows) {
        double V;
        bool Empty;
        if (StatValue(ACol, r, RealRows, V, Empty) && !Empty) E.Take(V);
    });
    return E.Value;
}

double TRedIzevozUvuv::ColumnMax(int ACol, int FromRow, int ToRow) {
    TStatExtreme E{true};
    ForColumnCells(this, ACol, FromRow, ToRow, [&](int r, bool RealRows) {
        double V;
        bool Empty;
        if (StatValue(ACol, r, RealRows, V, Empty) && !Empty) E.Take(V);
    });
    return E.Value;
}

double TRedIzevozUvuv::RowSum(int ARow, int FromCol, int ToCol) {
    double Sum = 0;
    for (int c = FromCol; c <= ToCol; ++c) {
        double V;
        bool Empty;
        if (IsBaseCell(c, ARow) && StatValue(c, ARow, false, V, Empty)) Sum += V;
    }
    return Sum;
}

double TRedIzevozUvuv::RowAvg(int ARow, int FromCol, int ToCol) {
    if (ToCol < FromCol) return 0;
    return RowSum(ARow, FromCol, ToCol) / (ToCol - FromCol + 1);
}

double TRedIzevozUvuv::RowMin(int ARow, int FromCol, int ToCol) {
    TStatExtreme E{false};
    for (int c = FromCol; c <= ToCol; ++c) {
        double V;
        bool Empty;
        if (IsBaseCell(c, ARow) && StatValue(c, ARow, false, V, Empty) && !Empty) E.Take(V);
    }
    return E.Value;
}

double TRedIzevozUvuv::RowMax(int ARow, int FromCol, int ToCol) {
    TStatExtreme E{true};
    for (int c = FromCol; c <= ToCol; ++c) {
        double V;
        bool Empty;
        if (IsBaseCell(c, ARow) && StatValue(c, ARow, false, V, Empty) && !Empty) E.Take(V);
    }
    return E.Value;
}

void TRedIzevozUvuv::AutoNumberCol(int ACol) {
    if (RowCount() <= 0) return;
    for (int r = FixedRows(); r <= RowCount() - FFixedFooters - 1; ++r) SetInts(ACol, r, r - FixedRows() + 1);
}

void TRedIzevozUvuv::AutoNumberRow(int ARow) {
    if (ColCount() <= 0) return;
    for (int c = FixedCols(); c <= ColCount() - FFixedRightCols - 1; ++c) SetInts(c, ARow, c - FixedCols() + 1);
}

bool TRedIzevozUvuv::IsCell(const String& Text, int& ACol, int& ARow) {
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (GetGridCell(RemapCol(c), r) == Text) {
                ACol = RemapCol(c);
                ARow = r;
                return true;
            }
    return false;
}
