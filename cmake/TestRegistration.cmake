# CTest registration of the GoogleTest binaries, included by the root
# CMakeLists.txt right after GoogleTest's module. It replaces
# gtest_discover_tests, so every test folder's call registers its binary as
# HANDSET_TEST_CASES_PER_SHARD asks (a new folder needs nothing of its own):
# 0 keeps GoogleTest's own registration, one CTest test per case; N > 0
# registers shards of about N cases (cmake/TestShards.cmake writes them
# after each build of the binary, from its list of cases).

include_guard(GLOBAL)
set(HANDSET_TEST_SHARDS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TestShards.cmake")

function(gtest_discover_tests target)
  if(NOT HANDSET_TEST_CASES_PER_SHARD GREATER 0)
    _gtest_discover_tests(${ARGV})
    return()
  endif()
  cmake_parse_arguments(
    "" "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
    "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
    "EXTRA_ARGS;PROPERTIES;TEST_FILTER" ${ARGN})
  if(NOT _WORKING_DIRECTORY)
    set(_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  if(NOT _TEST_LIST)
    set(_TEST_LIST ${target}_TESTS)
  endif()
  if(NOT _DISCOVERY_TIMEOUT)
    set(_DISCOVERY_TIMEOUT 5)
  endif()
  set(case_timeout 1500)
  set(properties "")
  while(_PROPERTIES)
    list(POP_FRONT _PROPERTIES name value)
    if(name STREQUAL "TIMEOUT")
      set(case_timeout ${value})
    else()
      list(APPEND properties ${name} ${value})
    endif()
  endwhile()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_shards")
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}_tests.cmake"
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_TARGET=${target}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${_WORKING_DIRECTORY}"
            -D "TEST_EXTRA_ARGS=${_EXTRA_ARGS}"
            -D "TEST_FILTER=${_TEST_FILTER}"
            -D "TEST_PREFIX=${_TEST_PREFIX}"
            -D "TEST_SUFFIX=${_TEST_SUFFIX}"
            -D "TEST_PROPERTIES=${properties}"
            -D "TEST_CASE_TIMEOUT=${case_timeout}"
            -D "TEST_CASES_PER_SHARD=${HANDSET_TEST_CASES_PER_SHARD}"
            -D "TEST_LIST=${_TEST_LIST}"
            -D "TEST_DISCOVERY_TIMEOUT=${_DISCOVERY_TIMEOUT}"
            -D "CTEST_FILE=${base}_tests.cmake"
            -P "${HANDSET_TEST_SHARDS_SCRIPT}"
    VERBATIM)
  file(WRITE "${base}_include.cmake"
       "if(EXISTS \"${base}_tests.cmake\")\n"
       "  include(\"${base}_tests.cmake\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
