#include "grid/VerObjGridItem.h"

#include "grid/BaseGridCellProperties.h"

TGridItem::TGridItem(TCollection* Collection)
    : TCollectionItem(Collection), FItems(std::make_unique<TStringList>()) {}

// A record still holding the cell records of its row (the row was never shown again)
// frees them; a row shown again has taken them over and left the entries empty.
TGridItem::~TGridItem() {
    if (!FOwnsCellRecords) return;
    for (int i = 0; i < FItems->Count(); ++i) FreeCellRecord(dynamic_cast<TCellProperties*>(FItems->Objects(i)));
}
