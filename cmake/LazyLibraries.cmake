# use_library_lazily(TARGET PREFIX NAME DEFINE)
# TARGET calls libNAME, found by pkg_check_modules(PREFIX ...), through TLazyLibrary
# (platform/rtl/LazyLibrary.h) instead of linking it: it gets the library's headers and
# DEFINE, the library's loader name as a string (e.g. DEFINE="libzip.so.4").
function(use_library_lazily target prefix name define)
  target_include_directories(${target} SYSTEM PRIVATE ${${prefix}_INCLUDE_DIRS})
  target_compile_options(${target} PRIVATE ${${prefix}_CFLAGS_OTHER})
  foreach(path ${${prefix}_LINK_LIBRARIES})
    get_filename_component(file ${path} NAME)
    if(file STREQUAL "lib${name}.so")
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${path} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
      if(NOT failed AND dump MATCHES "SONAME +([^ \n]+)")
        target_compile_definitions(${target} PRIVATE ${define}="${CMAKE_MATCH_1}")
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "No loader name of lib${name} among ${${prefix}_LINK_LIBRARIES}")
endfunction()
