#pragma once
// The program's string table: texts by number, compiled into the program from
// platform/sys/resources/strings.txt as the drawn resources are from theirs.
#include <cstddef>

#include "platform/rtl/Types.h"
#include "platform/sys/Modules.h"

struct TStringResource {
    unsigned Id;
    const char* Text;
};
// Every entry (generated at build time).
const TStringResource* ProgramStringTable(std::size_t& Count);

// Copies the text of ID (at most BufferMax - 1 characters and a zero) and answers its
// length; 0 with ERROR_RESOURCE_NAME_NOT_FOUND for a number the table lacks, or an
// Instance other than the program's (null counts as the program).
int LoadString(HINSTANCE Instance, unsigned ID, char* Buffer, int BufferMax);
// The text of Ident; "" for a number the table lacks.
String LoadStr(int Ident);
