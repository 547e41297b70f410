/*
 * Copies filter conditions field by field and finds or creates the condition for a column.
 */
#include "grid/VerObjFilter.h"

void TFilterData::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TFilterData*>(Source);
    if (S == nullptr) {
        // A null source also lands here, since the cast then gives null.
        TCollectionItem::Assign(Source);
        return;
    }
    FColumn = S->FColumn;
    FCondition = S->FCondition;
    FCaseSensitive = S->FCaseSensitive;
    FPrefix = S->FPrefix;
    FSuffix = S->FSuffix;
    FOperation = S->FOperation;
}

TFilterData* TFilter::Insert(int /*Index*/) { return Add(); }

TFilterData* TFilter::GetColFilter(int Column) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Column() == Column) return Items(i);
    // Reached only when no item matched, so asking for a column that has no condition makes the
    // filter longer.
    TFilterData* Item = Add();
    Item->SetColumn(static_cast<SmallInt>(Column));
    return Item;
}
