# cmake -DMANIFEST=<strings.txt> -DOUTPUT=<file.cpp> -P EmbedStrings.cmake
# Turns the program's string table (one "<number> <C string literal>" a line) into the
# table the program looks its texts up in (platform/sys/StringTable.h). The literals are
# compiled as they are written, so they become Windows-1251 text like every other.
file(STRINGS ${MANIFEST} lines ENCODING UTF-8)
set(table "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)[ \t]+(\".*\")$")
    message(FATAL_ERROR "${MANIFEST}: not a string table line: ${line}")
  endif()
  if(CMAKE_MATCH_1 GREATER 65535)
    message(FATAL_ERROR "${MANIFEST}: string numbers stop at 65535: ${line}")
  endif()
  string(APPEND table "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from ${MANIFEST}; do not edit.
#include \"platform/sys/StringTable.h\"

namespace {
const TStringResource Table[] = {
${table}};
} // namespace

const TStringResource* ProgramStringTable(std::size_t& Count) {
    Count = sizeof Table / sizeof Table[0];
    return Table;
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
