# Shared build rules: warnings, sanitizers, and one helper per kind of target.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The framework's bar and list classes declare their own Create and CreateEx, hiding the window's overloads, as the
# framework they stand in for does; callers rely on exactly those signatures.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wno-overloaded-virtual)
endif()
# GCC 12 reports overlaps that cannot happen inside the standard library's string concatenation when optimising
# (GCC bug 105651, fixed in 13); the sanitizer build checks real overlaps.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(QOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # clang links the sanitizers' run-time into programs only: a module leaves its references to it for the program
  # that loads it, which a module's --no-undefined would refuse. The flag goes last on every link line, after the
  # modules' own; the optimised build keeps their check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -Wl,-z,undefs")
    # clang's check of indirect calls against the callee's type gives every module the type descriptions of the
    # function types it calls through, as symbols of default visibility; the framework's references to them then
    # bind to the first module that has them, which keeps that module loaded after it was freed, until its code
    # is unmapped under its own destructors at exit. The check is left out, as GCC has none.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
# The fuzz targets' coverage: every library they link is compiled for libFuzzer.
if(QOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT QOR_SANITIZE)
    message(FATAL_ERROR "QOR_FUZZ needs clang and QOR_SANITIZE (scripts/fuzz.sh configures both)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QOR_SANITIZE)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)
  file(STRINGS ${PROJECT_SOURCE_DIR}/tests/lsan.supp QOR_LSAN_LINES REGEX "^leak:")
  list(JOIN QOR_LSAN_LINES "\\n" QOR_LSAN_SUPPRESSIONS)
  configure_file(${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp.in ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)
endif()

# qor_static_library(name SOURCES ... [INCLUDE dir] [LINK libs...])
# A subsystem's library: static, compiled with hidden visibility so that two deliverables linking it never share
# its globals.
function(qor_static_library name)
  cmake_parse_arguments(A "" "" "SOURCES;INCLUDE;LINK" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(A_INCLUDE)
    target_include_directories(${name} PUBLIC ${A_INCLUDE})
  endif()
  if(A_LINK)
    target_link_libraries(${name} PUBLIC ${A_LINK})
  endif()
endfunction()

# qor_test(name LABEL area SOURCES ... [LINK libs...])
# One GoogleTest executable per area; each of its suites is a CTest test carrying the area's label.
function(qor_test name)
  if(NOT QOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "LABEL" "SOURCES;LINK" ${ARGN})
  if(NOT A_LABEL)
    message(FATAL_ERROR "qor_test(${name}) needs a LABEL")
  endif()
  add_executable(${name} ${A_SOURCES})
  # GCC 12, optimising the test programs with GoogleTest's precompiled headers, reports string copies and bounds
  # that cannot happen inside the standard library's string concatenation (GCC bug 105651 and its kin, fixed in 13);
  # the sanitizer build checks real ones.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # GoogleTest's and GoogleMock's headers, which every test source includes and which take most of a second to
  # compile in each, are compiled once per program.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # clang stamps a precompiled header with its source's time, which would keep ccache from reusing it.
  target_compile_options(${name} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  if(QOR_SANITIZE)
    # The sanitizers' defaults (leak suppressions for third-party libraries) are built into every test program,
    # so a test behaves the same under ctest, scripts/test.sh or by hand.
    target_sources(${name} PRIVATE ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
  endif()
  # One CTest test per suite, listed from the program when ctest starts (cmake/QorTestSuites.cmake).
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${suites_file} CONTENT
"set(QOR_TEST_PROGRAM \"$<TARGET_FILE:${name}>\")
set(QOR_TEST_NAME \"${name}\")
set(QOR_TEST_LABEL \"${A_LABEL}\")
set(QOR_TEST_WORKDIR \"${CMAKE_BINARY_DIR}/bin\")
set(QOR_TEST_RESULTS \"${CMAKE_BINARY_DIR}/test-results\")
include(\"${PROJECT_SOURCE_DIR}/cmake/QorTestSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites_file})
endfunction()
