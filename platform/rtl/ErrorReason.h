#pragma once
// Why an operation failed, told from whatever error ended it: the program's own
// exception carries its text; a library's or the system's error is said in the program's
// language.
#include <exception>

#include "platform/rtl/Types.h"

// The reason of Error for a box: the program's own exception's text; a system error's
// reason ("Нет места на диске", "Недостаточно памяти", ...); memory run out; the text of
// any other error (bounded, as data), or that no more is known.
String ErrorReason(const std::exception_ptr& Error);
