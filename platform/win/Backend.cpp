#include "platform/win/Backend.h"

namespace {
TDisplayBackend* gBackend = nullptr;
}

void SetDisplayBackend(TDisplayBackend* Backend) { gBackend = Backend; }
TDisplayBackend* DisplayBackend() { return gBackend; }
