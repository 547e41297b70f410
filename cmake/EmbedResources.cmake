# cmake -DMANIFEST=<resources.txt> -DOUTPUT=<file.cpp> -P EmbedResources.cmake
# Turns the files a resource list names into byte arrays and a table the program
# looks resources up in (platform/gfx/Resources.h).
get_filename_component(dir ${MANIFEST} DIRECTORY)
file(STRINGS ${MANIFEST} lines)
set(arrays "")
set(table "")
set(n 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  list(GET fields 0 type)
  list(GET fields 1 name)
  list(GET fields 2 file)
  set(system false)
  if(count GREATER 3)
    set(system true)
  endif()
  file(READ ${dir}/${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const std::uint8_t R${n}[] = {${bytes}};\n")
  if(name MATCHES "^[0-9]+$")
    set(id "nullptr, ${name}")
  else()
    set(id "\"${name}\", -1")
  endif()
  string(APPEND table "    {RT_${type}, ${id}, ${system}, R${n}, sizeof R${n}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from ${MANIFEST}; do not edit.
#include \"platform/gfx/Resources.h\"

namespace {
${arrays}
const TEmbeddedResource Table[] = {
${table}};
} // namespace

const TEmbeddedResource* EmbeddedResources(std::size_t& Count) {
    Count = sizeof Table / sizeof Table[0];
    return Table;
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
