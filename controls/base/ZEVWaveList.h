#pragma once
// Wave lists: a resource list whose items hold sounds ("ZEVWVL30" files). An item here
// carries its record's header (description, ident) only.
#include "controls/base/ZEVCustomContainer.h"

class TZEVWaveListItem : public TZEVListItem {
public:
    using TZEVListItem::TZEVListItem;
};

class TZEVWaveList : public TZEVCustomContainer {
public:
    explicit TZEVWaveList(TComponent* AOwner);
};
