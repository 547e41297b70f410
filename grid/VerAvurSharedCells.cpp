// Cells that carry only a background colour and a comment share one settings record
// per distinct pair: a table colouring and annotating every cell of a column alike then
// costs no record per cell. A shared record is never changed; every path that changes a
// cell's record or object works on a copy of the cell's own.
#include <typeinfo>
#include <unordered_set>

#include "grid/VerAvur.h"

bool TRedIzevozUvuv::SharedSettingsOf(int ACol, int ARow, TSharedCellView& Key) {
    Key = TSharedCellView{};
    const TObject* o = GetGridObject(ACol, ARow);
    if (o == nullptr) return true;
    // A record the column took last is known by its address: its settings are read from
    // beside the column, not from the record, which lies apart in memory.
    if (ACol >= 0 && std::size_t(ACol) < FSharedByColumn.size())
        for (const TSharedColumnRecent<TSharedCellEntry>& r : FSharedByColumn[std::size_t(ACol)])
            if (r.Entry != nullptr && r.Record == o) {
                Key = r.View();
                return true;
            }
    const TCellProperties* p = CellSettings(ACol, ARow);
    if (p == nullptr) return true;
    if (!p->Shared()) return false;
    Key.Brush = p->BrushColor();
    const TObject* graphic = p->GraphicObject();
    const auto* g = graphic != nullptr && typeid(*graphic) == typeid(TCellGraphic)
                        ? static_cast<const TCellGraphic*>(graphic)
                        : dynamic_cast<const TCellGraphic*>(graphic);
    if (g != nullptr) {
        Key.HasComment = true;
        Key.CommentColor = g->CellAngle();
        Key.Comment = g->CellText();
    }
    return true;
}

TCellProperties* TRedIzevozUvuv::FindSharedRecord(const TSharedCellView& Key, int ACol) {
    std::array<TSharedColumnRecent<TSharedCellEntry>, 2>* recent = nullptr;
    if (ACol >= 0 && ACol < ColCount()) {
        if (FSharedByColumn.size() <= std::size_t(ACol)) FSharedByColumn.resize(std::size_t(ColCount()));
        recent = &FSharedByColumn[std::size_t(ACol)];
    }
    // The latest goes first; the other one it had stays second.
    auto remember = [recent](const TSharedCellEntry& E) {
        if (recent != nullptr) {
            (*recent)[1] = (*recent)[0];
            (*recent)[0].Take(E);
        }
        return E.second;
    };
    if (auto it = FSharedCells.find(Key); it != FSharedCells.end()) return remember(*it);
    if (FSharedCells.size() >= MaxSharedCellRecords) return nullptr;
    // No owner cell: a shared record repaints nothing itself.
    auto record = std::make_unique<TCellProperties>(nullptr, -1, -1);
    record->SetBrushColor(Key.Brush);
    if (Key.HasComment) {
        auto* g = new TCellGraphic;
        g->SetCellType(ctComment);
        g->SetCellHAlign(haLeft);
        g->SetCellVAlign(vaTop);
        g->SetCellText(String(Key.Comment));
        g->SetCellAngle(Key.CommentColor);
        record->SetGraphicObject(g);
    }
    TCellProperties* kept = KeepSharedRecord(std::move(record));
    return remember(*FSharedCells.emplace(TSharedCellKey(Key), kept).first);
}

TCellProperties* TRedIzevozUvuv::CopyCellRecord(const TCellProperties& Source, int ACol, int ARow) {
    TCellProperties* p = TBaseGrid::CopyCellRecord(Source, ACol, ARow);
    if (const auto* g = dynamic_cast<const TCellGraphic*>(Source.GraphicObject())) {
        auto* copy = new TCellGraphic;
        copy->Assign(const_cast<TCellGraphic*>(g));
        p->SetGraphicObject(copy);
    }
    return p;
}

TCellGraphic* TRedIzevozUvuv::CellGraphicToChange(int ACol, int ARow) {
    const TCellProperties* p = CellSettings(ACol, ARow);
    if (p == nullptr || p->GraphicObject() == nullptr) return nullptr;
    if (p->Shared()) GetCellProperties(ACol, ARow);
    return GetCellGraphic(ACol, ARow);
}

void TRedIzevozUvuv::ReleaseUnheldSharedRecords() {
    if (FSharedCells.empty() || NumHiddenRows() > 0) return;
    std::unordered_set<const TObject*> held;
    ForEachCellObject([&](TObject* o) { held.insert(o); });
    // The columns' recent entries point into the map: they go first.
    FSharedByColumn.clear();
    std::erase_if(FSharedCells, [&](const TSharedCellEntry& E) { return !held.contains(E.second); });
    ReleaseSharedRecords([&](const TCellProperties* Record) { return held.contains(Record); });
}
