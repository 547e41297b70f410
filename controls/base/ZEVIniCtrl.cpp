#include "controls/base/ZEVIniCtrl.h"

#include "platform/rtl/IniFiles.h"

TZEVIniCtrl::TZEVIniCtrl(TComponent* AOwner) : TZEVCustomComponent(AOwner) {}

// The memory image reaches its file only through Save: what is left of it is dropped.
TZEVIniCtrl::~TZEVIniCtrl() {
    if (FMemIni) FMemIni->Clear();
}
