/*
 * Keeps the three disjunct selection modes exclusive while the owner is being designed.
 */
#include "grid/VerObjMouseActions.h"

bool TMouseActions::Designing() const {
    // Without an owner the answer is false, so the run-time rule applies.
    return FOwner != nullptr && FOwner->ComponentState().contains(csDesigning);
}

void TMouseActions::SetDisjunctRowSelect(bool Value) {
    FDisjunctRowSelect = Value;
    // Only switching on clears the others; switching off leaves them alone.
    if (Value && Designing()) FDisjunctColSelect = FDisjunctCellSelect = false;
}

void TMouseActions::SetDisjunctColSelect(bool Value) {
    FDisjunctColSelect = Value;
    if (Value && Designing()) FDisjunctRowSelect = FDisjunctCellSelect = false;
}

void TMouseActions::SetDisjunctCellSelect(bool Value) {
    FDisjunctCellSelect = Value;
    if (Value && Designing()) FDisjunctRowSelect = FDisjunctColSelect = false;
}
