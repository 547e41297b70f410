#include "controls/base/ZEVStringList.h"

TZEVStringList::TZEVStringList(TComponent* AOwner)
    : TZEVCustomContainer(AOwner, icStringList, ClassOf<TZEVStringListItem>()) {
    RegisterClass(ClassOf<TZEVStringListItem>());  // streamed items are made by name
}
