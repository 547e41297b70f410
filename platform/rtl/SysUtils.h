#pragma once
// Everything of the run-time library's strings, conversions, formats and dates in one
// include, for units that use many of them. Units that need one part include its header.
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
