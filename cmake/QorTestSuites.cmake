# Run by ctest before the tests start (see qor_test in Qor.cmake): lists a test program's cases and adds one CTest
# test per GoogleTest suite, which runs that suite's cases in one process.
#
# A suite per process rather than a case per process: a sanitizer build's program takes most of a second to start
# (Mesa's LLVM is loaded with it), which across thousands of cases was most of the test run.
#
# Each suite writes GoogleTest's report to QOR_TEST_RESULTS/<test>.xml, so that scripts/test.sh can say which cases
# were skipped and why (ctest sees a suite, whose cases may pass and skip in one run).
#
# In: QOR_TEST_PROGRAM (the program), QOR_TEST_NAME (its target name, the tests' prefix), QOR_TEST_LABEL,
#     QOR_TEST_WORKDIR, QOR_TEST_RESULTS.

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
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(REPLACE "/" "_" report "${QOR_TEST_NAME}.${suite}.xml")
    add_test("${QOR_TEST_NAME}.${suite}" "${QOR_TEST_PROGRAM}" "--gtest_filter=${suite}.*"
             "--gtest_output=xml:${QOR_TEST_RESULTS}/${report}")
    set_tests_properties("${QOR_TEST_NAME}.${suite}" PROPERTIES
      LABELS "${QOR_TEST_LABEL}" WORKING_DIRECTORY "${QOR_TEST_WORKDIR}")
  endif()
endforeach()
