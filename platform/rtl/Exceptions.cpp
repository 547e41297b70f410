/*
 * Ends the caller's operation by throwing; handlers for Exception catch it too.
 */
#include "platform/rtl/Exceptions.h"

void Abort() { throw EAbort("Operation aborted"); }
