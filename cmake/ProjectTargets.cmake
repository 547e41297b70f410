# project_library(NAME [DEPS lib...] [SYSTEM_LIBS lib...])
# A static library of every .cpp file in the calling folder, compiled against the
# libraries' precompiled header.
function(project_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  # A library's batches hold up to twice the test programs' files, and as many files
  # each: every batch reads the library's headers and makes its inline functions again,
  # which under the sanitizers costs more than most of its files, so a remainder of a few
  # files in a batch of its own is dearest of all.
  if(CMAKE_UNITY_BUILD)
    list(LENGTH srcs files)
    math(EXPR most "${CMAKE_UNITY_BUILD_BATCH_SIZE} * 2")
    math(EXPR batches "(${files} + ${most} - 1) / ${most}")
    if(batches GREATER 0)
      math(EXPR size "(${files} + ${batches} - 1) / ${batches}")
      set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
    endif()
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(TARGET library_pch)
    target_precompile_headers(${name} REUSE_FROM library_pch)
  endif()
endfunction()

# Test code itself needs no optimisation and no line tables: the libraries under test
# keep theirs, so a sanitizer's report names file and line in them, and a failed
# assertion names its own. Nor does it check its own stack frames or undefined
# behaviour: every heap access it makes is still checked, and the libraries are
# checked in full. Each saves a large share of the test build's time.
if(SANITIZE)
  set(TEST_CODE_OPTIONS -O0 -g0 -fno-sanitize=undefined --param=asan-stack=0
      -fno-sanitize-address-use-after-scope)
  # Test code is mostly the compiler's own work on templates (the assertions' and the
  # fixtures'), which leaves it a heap it collects over and over as it grows: collected
  # only past a gigabyte, a test unit compiles in a fifth less time (and stays well
  # under that size).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND TEST_CODE_OPTIONS --param=ggc-min-expand=400 --param=ggc-min-heapsize=1048576)
  endif()
endif()

# project_tests(NAME [DEPS lib...] [LOCKS resource...] [SOURCES file...] [ONLY file...])
# One GoogleTest executable of every .cpp file in the calling folder, or of the files ONLY
# names there, and of SOURCES, run through CTest. LOCKS names CTest resource locks (fixed
# ports, shared devices) its tests hold.
function(project_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LOCKS;SOURCES;ONLY" ${ARGN})
  if(ARG_ONLY)
    list(TRANSFORM ARG_ONLY PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  # Snapshots and other output a person may look at stay in the build folder.
  target_compile_options(${name} PRIVATE ${TEST_CODE_OPTIONS})
  target_compile_definitions(${name} PRIVATE SNAPSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/snapshots"
                                             SYSTEM_PYTHON="${SYSTEM_PYTHON}")
  if(TARGET test_pch)
    target_precompile_headers(${name} REUSE_FROM test_pch)
  endif()
  # One CTest entry per suite (cmake/TestSuites.cmake), found when CTest starts: the
  # suites of a slow program spread over the cores, while a sanitized process, which
  # costs far more to start and end than most tests take, still runs many tests. Each
  # entry reports only the failures (run the program with --gtest_filter for one case).
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(TS_PROGRAM [==[${name}]==])
set(TS_EXE [==[$<TARGET_FILE:${name}>]==])
set(TS_LIST [==[${list_file}]==])
set(TS_LOCKS [==[${ARG_LOCKS}]==])
set(TS_TIMEOUT 900)
set(TS_MIN_TESTS 10)
set(TS_RUN_ENTRY [==[${PROJECT_SOURCE_DIR}/tests/support/run-entry.sh]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
