/*
 * Lets a form own at most one TWinXP, checked during construction.
 */
#include "grid/WinXP.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"

TWinXP::TWinXP(TComponent* AOwner) : TComponent(AOwner) {
    if (dynamic_cast<TCustomForm*>(AOwner) == nullptr) throw Exception("Control parent must be a form!");
    int Count = 0;
    for (int i = 0; i < AOwner->ComponentCount(); ++i)
        if (dynamic_cast<TWinXP*>(AOwner->Components(i)) != nullptr) ++Count;
    // The base constructor has already listed this component, so the count includes it.
    if (Count >= 2) throw Exception("Only one instance of TWinXP allowed on form");
}
