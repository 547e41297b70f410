#pragma once
// The error of a document package (its zip container or one of its XML parts) that
// cannot be read.
#include "platform/rtl/Exceptions.h"

RTL_EXCEPTION_CLASS(EPackageError, Exception)
