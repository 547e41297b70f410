#include "grid/VerObjSortSettings.h"

#include "grid/VerAvur.h"

void TSortSettings::SetShow(bool Value) {
    if (FShow == Value) return;
    FShow = Value;
    if (FOwner != nullptr) FOwner->Invalidate();
}

void TSortSettings::SetRow(Integer Value) {
    // The sort row must be one of the fixed rows.
    if (FOwner != nullptr && Value >= FOwner->GetFixedRowsEx())
        throw Exception("Sort row should be smaller than number of fixed rows");
    FRow = Value;
}
