# project_library(NAME [DEPS lib...] [SYSTEM_LIBS lib...])
# A static library of every .cpp file in the calling folder.
function(project_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# project_tests(NAME [DEPS lib...] [LOCKS resource...])
# One GoogleTest executable of every .cpp file in the calling folder, run through CTest.
# LOCKS names CTest resource locks (fixed ports, shared devices) its tests hold.
function(project_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LOCKS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  # Snapshots and other output a person may look at stay in the build folder.
  # Test code itself needs no optimisation: the libraries under test keep theirs.
  if(SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_compile_definitions(${name} PRIVATE SNAPSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/snapshots")
  if(TARGET test_pch)
    target_precompile_headers(${name} REUSE_FROM test_pch)
  endif()
  # One CTest entry per executable: a sanitized process costs far more to start and end
  # than most tests take, so each runs all its tests in one process and reports only
  # the failures (run it with --gtest_filter for one case).
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
  if(ARG_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_LOCKS}")
  endif()
endfunction()
