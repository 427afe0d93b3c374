# Registers a GoogleTest binary with CTest as shards of cases (see
# handset_gtest_shards in the root CMakeLists.txt). Run by `cmake -P` after
# each build of the binary: lists the binary's cases, and writes CTEST_FILE
# with one CTest test per shard, each running the binary as a case runner
# (tests/support/CaseRunner.cpp) over every SHARDS-th case.
#
# Variables: TEST_EXECUTABLE, TEST_TARGET, TEST_WORKING_DIR, TEST_EXTRA_ARGS,
# TEST_FILTER, TEST_PREFIX, TEST_SUFFIX, TEST_PROPERTIES, TEST_CASE_TIMEOUT,
# TEST_CASES_PER_SHARD, TEST_LIST, TEST_DISCOVERY_TIMEOUT, CTEST_FILE.
cmake_minimum_required(VERSION 3.25)

set(filter_arg "")
if(TEST_FILTER)
  set(filter_arg "--gtest_filter=${TEST_FILTER}")
endif()
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --handset_case_runner --gtest_list_tests ${filter_arg}
          ${TEST_EXTRA_ARGS}
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  string(REPLACE "\n" "\n    " output "    ${output}")
  message(FATAL_ERROR "Error listing the cases of ${TEST_EXECUTABLE} (${result}):\n${output}")
endif()

if(NOT output MATCHES "^\\[handset case runner\\]\n")
  message(FATAL_ERROR "${TEST_EXECUTABLE} has a main other than tests/support/CaseRunner.cpp's:"
                      " it cannot run as shards (HANDSET_TEST_CASES_PER_SHARD=0 registers it)")
endif()

# Cases the runner will run: listed lines under a suite, DISABLED_ ones
# left out (as the runner leaves them out).
set(cases 0)
set(suite "")
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    if(NOT suite MATCHES "^DISABLED_" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR cases "${cases} + 1")
    endif()
  endif()
endforeach()

set(script "")
set(names "")
if(cases GREATER 0)
  math(EXPR shards "(${cases} + ${TEST_CASES_PER_SHARD} - 1) / ${TEST_CASES_PER_SHARD}")
  # The shard's own limit covers its cases one after another; the runner
  # holds each case to the case limit.
  math(EXPR per_shard "(${cases} + ${shards} - 1) / ${shards}")
  math(EXPR shard_timeout "${per_shard} * ${TEST_CASE_TIMEOUT} + 60")
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    set(name "${TEST_PREFIX}${TEST_TARGET}/shard${i}of${shards}${TEST_SUFFIX}")
    list(APPEND names "${name}")
    set(args "")
    foreach(arg IN ITEMS "${TEST_EXECUTABLE}" "--handset_shard=${i}/${shards}"
                         "--handset_case_timeout=${TEST_CASE_TIMEOUT}" ${filter_arg} ${TEST_EXTRA_ARGS})
      string(APPEND args " [==[${arg}]==]")
    endforeach()
    string(APPEND script "add_test([==[${name}]==]${args})\n")
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES"
                         " WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
                         " TIMEOUT ${shard_timeout}")
    foreach(p IN LISTS TEST_PROPERTIES)
      string(APPEND script " [==[${p}]==]")
    endforeach()
    string(APPEND script ")\n")
  endforeach()
endif()
string(APPEND script "set([==[${TEST_LIST}]==] [==[${names}]==])\n")
file(WRITE "${CTEST_FILE}" "${script}")
