#include "controls/base/ZEVWaveList.h"

TZEVWaveList::TZEVWaveList(TComponent* AOwner) : TZEVCustomContainer(AOwner, icWave, ClassOf<TZEVWaveListItem>()) {
    RegisterClass(ClassOf<TZEVWaveListItem>());  // streamed items are made by name
}
