/*
 * Holds one error number per thread, starting at ERROR_SUCCESS, so threads never overwrite each
 * other's.
 */
#include "platform/rtl/LastError.h"

namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return tLastError; }

void SetLastError(DWORD Error) { tLastError = Error; }
