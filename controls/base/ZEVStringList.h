#pragma once
// String lists: a resource list whose items hold lists of strings ("ZEVSLL30" files).
// An item here carries its record's header (description, ident) only.
#include "controls/base/ZEVCustomContainer.h"

class TZEVStringListItem : public TZEVListItem {
public:
    using TZEVListItem::TZEVListItem;
};

class TZEVStringList : public TZEVCustomContainer {
public:
    explicit TZEVStringList(TComponent* AOwner);
};
