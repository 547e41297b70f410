// The trace and the dispatch log of a port. Both are off: an entry is dropped.
#include "serial/SioUser.h"

void TSioBaseDispatcher::AddTraceEntry(char, char) {}

void TSioBaseDispatcher::AddDispatchEntry(Byte, Byte, Cardinal, const void*, Cardinal) {}
