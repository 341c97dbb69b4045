# Run by ctest before the tests start (see qor_test in Qor.cmake): lists a test program's cases and adds one CTest
# test per group of its GoogleTest suites, which runs the group's cases in one process.
#
# Suites are grouped, in the order the program lists them, until a group holds QOR_CASES_PER_PROCESS cases or its
# name QOR_NAME_LENGTH characters; a suite with more cases than that is a group of its own, so that the large suites
# still spread over every core. A sanitizer build's program takes about two thirds of a CPU-second to start and to
# check for leaks at its end (Mesa's LLVM is loaded with it): with a process per suite, that was two fifths of the
# CPU time of the kernel, scene, framework, settings and controls tests. A test is named for its suites, joined with
# "+" ("acge_tests.Plane+MatrixElements"), so that ctest -R finds each suite by name.
#
# A suite named "...Properties" (support/property.h: rules checked on generated inputs) is a test of its own, labelled
# `properties` beside the area's label, so that `ctest -L properties` runs every property, and a long property
# spreads over the cores apart from the rest.
#
# Each group writes GoogleTest's report to QOR_TEST_RESULTS/<test>.xml, so that scripts/test.sh can say which cases
# were skipped and why (ctest sees a group, whose cases may pass and skip in one run).
#
# In: QOR_TEST_PROGRAM (the program), QOR_TEST_NAME (its target name, the tests' prefix), QOR_TEST_LABEL,
#     QOR_TEST_WORKDIR, QOR_TEST_RESULTS.

set(QOR_CASES_PER_PROCESS 24)
# A group's name is also the name of its report file, which a file system takes up to 255 bytes long; the groups are
# kept to names that also fit on a line of ctest's output.
set(QOR_NAME_LENGTH 120)

if(NOT EXISTS "${QOR_TEST_PROGRAM}")
  add_test("${QOR_TEST_NAME}.NOT_BUILT" "${QOR_TEST_PROGRAM}")
  set_tests_properties("${QOR_TEST_NAME}.NOT_BUILT" PROPERTIES LABELS "${QOR_TEST_LABEL}")
  return()
endif()

execute_process(
  COMMAND "${QOR_TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${QOR_TEST_WORKDIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_status)
if(NOT listing_status EQUAL 0)
  # A program that cannot list its cases fails as a test of its own, with what it said.
  add_test("${QOR_TEST_NAME}.NOT_LISTED" "${QOR_TEST_PROGRAM}" --gtest_list_tests)
  set_tests_properties("${QOR_TEST_NAME}.NOT_LISTED" PROPERTIES
    LABELS "${QOR_TEST_LABEL}" WORKING_DIRECTORY "${QOR_TEST_WORKDIR}")
  return()
endif()

# The listing names a suite on a line of its own, ending with a dot ("Suite.", "Prefix/Suite.", "Suite/0.  # Type"),
# and its cases below it, indented. Anything else (a greeting from main) is not a suite.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suites)
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

function(qor_add_suite_group group)
  set(labels "${QOR_TEST_LABEL}")
  if(group MATCHES "Properties$" AND NOT labels STREQUAL "properties")
    list(APPEND labels properties)
  endif()
  list(JOIN group "+" name)
  set(filter "")
  foreach(suite IN LISTS group)
    list(APPEND filter "${suite}.*")
  endforeach()
  list(JOIN filter ":" filter)
  string(REPLACE "/" "_" report "${QOR_TEST_NAME}.${name}.xml")
  add_test("${QOR_TEST_NAME}.${name}" "${QOR_TEST_PROGRAM}" "--gtest_filter=${filter}"
           "--gtest_output=xml:${QOR_TEST_RESULTS}/${report}")
  set_tests_properties("${QOR_TEST_NAME}.${name}" PROPERTIES
    LABELS "${labels}" WORKING_DIRECTORY "${QOR_TEST_WORKDIR}")
endfunction()

set(group "")
set(group_cases 0)
foreach(suite IN LISTS suites)
  if(suite MATCHES "Properties$")
    qor_add_suite_group("${suite}")
    continue()
  endif()
  math(EXPR with "${group_cases} + ${cases_${suite}}")
  list(JOIN group "+" name)
  string(LENGTH "${QOR_TEST_NAME}.${name}+${suite}.xml" name_length)
  if(group AND (with GREATER QOR_CASES_PER_PROCESS OR name_length GREATER QOR_NAME_LENGTH))
    qor_add_suite_group("${group}")
    set(group "")
    set(with ${cases_${suite}})
  endif()
  list(APPEND group "${suite}")
  set(group_cases ${with})
endforeach()
if(group)
  qor_add_suite_group("${group}")
endif()
