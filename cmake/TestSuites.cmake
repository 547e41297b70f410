# Read by CTest before a run (a directory's TEST_INCLUDE_FILES): gives one entry per
# GoogleTest suite of a test program, so that `ctest -j` spreads the suites of the slow
# programs over the cores. The suites come from the program itself
# (--gtest_list_tests), kept beside it until the program is built again, so that every
# suite counts, however its tests are declared.
#
# Set by the caller:
#   TS_PROGRAM  the entry's name prefix (the program's target name)
#   TS_EXE      the program file
#   TS_LIST     where the suite list is kept
#   TS_LOCKS    the resource locks (fixed ports) the program's tests may hold
#   TS_TIMEOUT  seconds one entry may take
#   TS_MIN_TESTS the fewest tests an entry of small suites holds
#   TS_RUN_ENTRY the script that starts an entry (tests/support/run-entry.sh)
#
# Each entry runs in a network namespace of its own when the machine allows it, so the
# fixed ports of one suite never meet another's; elsewhere every entry of a program
# with locks holds them, and those entries run one at a time.

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
if(NOT TS_MIN_TESTS)
  set(TS_MIN_TESTS 1)
endif()

if(NOT EXISTS "${TS_EXE}")
  add_test("${TS_PROGRAM}" "${TS_EXE}")
  set_tests_properties("${TS_PROGRAM}" PROPERTIES TIMEOUT ${TS_TIMEOUT})
  cmake_policy(POP)
  return()
endif()

if(NOT EXISTS "${TS_LIST}" OR "${TS_EXE}" IS_NEWER_THAN "${TS_LIST}")
  execute_process(COMMAND "${TS_EXE}" --gtest_list_tests
                  OUTPUT_VARIABLE ts_out RESULT_VARIABLE ts_rc TIMEOUT 120)
  if(ts_rc EQUAL 0)
    file(WRITE "${TS_LIST}" "${ts_out}")
  else()
    file(REMOVE "${TS_LIST}")
  endif()
endif()

# A program that cannot list its tests runs whole, and its failure shows.
if(NOT EXISTS "${TS_LIST}")
  add_test("${TS_PROGRAM}" "${TS_EXE}" --gtest_brief=1)
  set_tests_properties("${TS_PROGRAM}" PROPERTIES TIMEOUT ${TS_TIMEOUT})
  if(TS_LOCKS)
    set_tests_properties("${TS_PROGRAM}" PROPERTIES RESOURCE_LOCK "${TS_LOCKS}")
  endif()
  cmake_policy(POP)
  return()
endif()

# The suites in the order the program lists them, with the number of tests of each. A
# typed suite lists once per type (Suite/0., Suite/1., ...): its types share one entry.
file(STRINGS "${TS_LIST}" ts_lines)
set(ts_suites "")
set(ts_typed "")
set(suite "")
foreach(line IN LISTS ts_lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^(.+)/[0-9]+$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND ts_typed "${suite}")
    endif()
    if(NOT suite IN_LIST ts_suites)
      list(APPEND ts_suites "${suite}")
      set("ts_count_${suite}" 0)
    endif()
  elseif(line MATCHES "^  [^ ]" AND NOT suite STREQUAL "")
    math(EXPR "ts_count_${suite}" "${ts_count_${suite}} + 1")
  endif()
endforeach()

# A private loopback for each entry where unshare may make one.
include("${CMAKE_CURRENT_LIST_DIR}/OwnNetwork.cmake")
if(OWN_NETWORK)
  set(ts_own 1)
  set(ts_locks "")
else()
  set(ts_own 0)
  set(ts_locks "${TS_LOCKS}")
endif()

# One entry per suite; suites of fewer than TS_MIN_TESTS tests share an entry with the
# suites listed next to them (mostly those of the same file), so that a program of many
# one-test suites does not pay a process start for each.
function(ts_add_entry names filters)
  list(JOIN names "+" joined)
  list(JOIN filters ":" filter)
  set(name "${TS_PROGRAM}.${joined}")
  add_test("${name}" sh "${TS_RUN_ENTRY}" "${name}" ${ts_own} "${TS_EXE}" --gtest_brief=1 "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${TS_TIMEOUT})
  if(ts_locks)
    set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK "${ts_locks}")
  endif()
endfunction()

set(ts_names "")
set(ts_filters "")
set(ts_tests 0)
foreach(suite IN LISTS ts_suites)
  if(suite IN_LIST ts_typed)
    set(filter "${suite}/*")
  else()
    set(filter "${suite}.*")
  endif()
  if(ts_count_${suite} GREATER_EQUAL TS_MIN_TESTS)
    ts_add_entry("${suite}" "${filter}")
    continue()
  endif()
  list(APPEND ts_names "${suite}")
  list(APPEND ts_filters "${filter}")
  math(EXPR ts_tests "${ts_tests} + ${ts_count_${suite}}")
  if(ts_tests GREATER_EQUAL TS_MIN_TESTS)
    ts_add_entry("${ts_names}" "${ts_filters}")
    set(ts_names "")
    set(ts_filters "")
    set(ts_tests 0)
  endif()
endforeach()
if(ts_names)
  ts_add_entry("${ts_names}" "${ts_filters}")
endif()

cmake_policy(POP)
