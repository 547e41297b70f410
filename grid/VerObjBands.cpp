/*
 * Stores the band settings. Colours and lengths share one repaint check, and both length setters
 * renew the stored cycle length: 2 and 3 rows give 5.
 */
#include "grid/VerObjBands.h"

#include "platform/ui/Controls.h"

void TBands::SetActive(bool Value) {
    FActive = Value;
    // Switching off needs a repaint too, to remove the bands already on screen.
    if (FGrid != nullptr) FGrid->Invalidate();
}

void TBands::SetPrimaryColor(TColor Value) {
    FPrimaryColor = Value;
    RepaintWhenActive();
}

void TBands::SetPrimaryLength(int Value) {
    FPrimaryLength = Value;
    FTotalLength = FPrimaryLength + FSecondaryLength;
    RepaintWhenActive();
}

void TBands::SetSecondaryColor(TColor Value) {
    FSecondaryColor = Value;
    RepaintWhenActive();
}

void TBands::SetSecondaryLength(int Value) {
    FSecondaryLength = Value;
    FTotalLength = FPrimaryLength + FSecondaryLength;
    RepaintWhenActive();
}

void TBands::RepaintWhenActive() {
    if (FActive && FGrid != nullptr) FGrid->Invalidate();
}
