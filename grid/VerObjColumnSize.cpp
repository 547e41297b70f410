/*
 * Turning the stretch off only stores the flag; the column widths stay as they are.
 */
#include "grid/VerObjColumnSize.h"

#include "grid/VerAvur.h"

void TColumnSize::SetStretch(bool Value) {
    FStretch = Value;
    if (Value && FOwner != nullptr && FOwner->Parent() != nullptr) FOwner->StretchColumn(FStretchColumn);
}
