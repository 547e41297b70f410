// A component that hears of the cell ranges a grid changes: register it with the grid's
// RegisterNotifier and override CellsChanged.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Geometry.h"

class TGridChangeNotifier : public TComponent {
public:
    explicit TGridChangeNotifier(TComponent* AOwner) : TComponent(AOwner) {}
    virtual void CellsChanged(TRect R) { (void)R; }
};
