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
  # The programs are linked at a fixed address. A position-independent sanitizer program has its pointers to its
  # code and data (the sanitizers' descriptions of its globals among them: a test program has some 800,000) fixed up
  # by the dynamic linker at every start, each on a page that is then copied: about a tenth of a CPU-second for
  # cadhost, a fifth for a test program, with the tests starting them a few thousand times. Modules stay position
  # independent, as they must.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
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
# The fuzz targets' coverage goes into what they run, marked QOR_FUZZED by fuzz/CMakeLists.txt: their own code,
# every library they link and the modules they load. The rest of the sanitizer build (the tests' own code, the
# manager's windows, the deliverable modules' entry points, the stand-ins no target loads) is left without, which
# spares the build and the tests the compiling and running of its counters and comparison hooks.
if(QOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT QOR_SANITIZE)
    message(FATAL_ERROR "QOR_FUZZ needs clang and QOR_SANITIZE (scripts/fuzz.sh configures both)")
  endif()
  add_compile_options("$<$<BOOL:$<TARGET_PROPERTY:QOR_FUZZED>>:-fsanitize=fuzzer-no-link>")
endif()

if(QOR_SANITIZE)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)
  file(STRINGS ${PROJECT_SOURCE_DIR}/tests/lsan.supp QOR_LSAN_LINES REGEX "^leak:")
  list(JOIN QOR_LSAN_LINES "\\n" QOR_LSAN_SUPPRESSIONS)
  configure_file(${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp.in ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)
endif()

# Batches (a "unity" build): every target's C++ sources are compiled a batch at a time, each batch one translation
# unit that includes its files, so that the headers they share (the standard library's, the platform's, GoogleTest's)
# are read and their inline functions compiled and instrumented once per batch instead of once per file. That is
# most of the work of a build here, where a file is some two hundred lines behind thousands of lines of headers.
# The batches are made for every target of the project when the configuration is done (qor_batch_all_targets), from
# the sources it has then. A batch includes its files by paths relative to itself, so that two checkouts in different
# places write the same batches and share the compiler cache.
# Files of one batch share one scope: two files of a target that define the same name in their anonymous namespaces
# (a constant, a helper) clash. Such files are batched apart from each other, marked beside their target with
# qor_batch_apart. A build with -DQOR_UNITY_BATCH_SIZE=0 puts each group of a target's files into a single batch,
# which shows every clash at once: where each group compiles as one, any batching of it does.
option(QOR_UNITY_BUILD "Compile each target's sources in batches (a unity build)" ON)
set(QOR_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per batch of a unity build; 0: all of a target's files in one")

# qor_batch_sources(target): replaces the target's C++ sources by batches of them. A file stays alone where it is
# marked SKIP_UNITY_BUILD_INCLUSION, is generated, or has compile settings of its own; files marked with a
# UNITY_GROUP are batched with the files of their group only.
function(qor_batch_sources target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(kept "")
  set(groups "")
  foreach(source IN LISTS sources)
    set(path "${source}")
    if(NOT source MATCHES "\\$<")
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${source_dir}" NORMALIZE)
    endif()
    set(alone OFF)
    if(source MATCHES "\\$<" OR NOT path MATCHES "\\.(cpp|cc|cxx)$")
      set(alone ON)
    else()
      foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED HEADER_FILE_ONLY COMPILE_DEFINITIONS COMPILE_OPTIONS
                       COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
        if(value)
          set(alone ON)
        endif()
      endforeach()
    endif()
    if(alone)
      list(APPEND kept "${source}")
    else()
      get_source_file_property(group "${path}" TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(NOT group)
        set(group 1)
      endif()
      if(NOT group IN_LIST groups)
        list(APPEND groups ${group})
        set(files_${group} "")
      endif()
      list(APPEND files_${group} "${path}")
    endif()
  endforeach()
  set(dir "${binary_dir}/${target}.batches")
  foreach(group IN LISTS groups)
    list(LENGTH files_${group} count)
    if(count LESS 2)
      list(APPEND kept ${files_${group}})
      continue()
    endif()
    set(batches 1)
    if(QOR_UNITY_BATCH_SIZE GREATER 0)
      math(EXPR batches "(${count} + ${QOR_UNITY_BATCH_SIZE} - 1) / ${QOR_UNITY_BATCH_SIZE}")
    endif()
    # Batches of even sizes, the files in the order the target lists them.
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      math(EXPR first "${batch} * ${count} / ${batches}")
      math(EXPR end "(${batch} + 1) * ${count} / ${batches} - 1")
      set(content "// Made by qor_batch_sources (cmake/Qor.cmake): batch ${batch} of group ${group} of ${target}.\n")
      foreach(index RANGE ${first} ${end})
        list(GET files_${group} ${index} file)
        file(RELATIVE_PATH relative "${dir}" "${file}")
        string(APPEND content "#include \"${relative}\"\n")
      endforeach()
      # Written only when it changes, so that configuring again compiles nothing again.
      file(CONFIGURE OUTPUT "${dir}/${group}_${batch}.cpp" CONTENT "${content}" @ONLY)
      list(APPEND kept "${dir}/${group}_${batch}.cpp")
    endforeach()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

# qor_batch_apart(<group> files... [<group> files...]... [ALONE files...]): files of the folder's targets that clash
# with other files of their target in one batch. The files of a group (a number from 2; group 1 is that of every file
# not named) are batched with each other only; ALONE files are compiled alone.
function(qor_batch_apart)
  set(group "")
  foreach(argument IN LISTS ARGN)
    if(argument MATCHES "^([0-9]+|ALONE)$")
      set(group ${argument})
    elseif(group STREQUAL "ALONE")
      set_source_files_properties(${argument} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(group)
      set_source_files_properties(${argument} PROPERTIES UNITY_GROUP ${group})
    else()
      message(FATAL_ERROR "qor_batch_apart: ${argument} is in no group")
    endif()
  endforeach()
endfunction()

# Batches the sources of every target of the project (run when the top-level folder's configuration is done).
function(qor_batch_all_targets)
  if(NOT QOR_UNITY_BUILD)
    return()
  endif()
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      qor_batch_sources(${target})
    endforeach()
  endwhile()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL qor_batch_all_targets)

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

# The compile settings of every test program, which its precompiled headers share.
function(qor_test_compile_settings name)
  # GCC 12, optimising the test programs with GoogleTest's precompiled headers, reports string copies and bounds
  # that cannot happen inside the standard library's string concatenation (GCC bug 105651 and its kin, fixed in 13);
  # the sanitizer build checks real ones.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
  endif()
  # clang stamps a precompiled header with its source's time, which would keep ccache from reusing it.
  target_compile_options(${name} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  # The code under test is optimised as it is delivered (the libraries' -O3). The test programs' own sources, where
  # GoogleTest's assertions make large functions, are most of the optimised build's compiling: at -O1, which takes
  # a fifth to a third less of it than -O2 (the route dialog's tests: 23 against 32 CPU-seconds for a batch), the
  # optimiser still acts on them.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
endfunction()

# qor_test_headers: GoogleTest's and GoogleMock's headers precompiled once, for every test program to use. They
# belong to a program with no tests of its own (an empty main), compiled as the test programs are: an executable's
# code, the same options and definitions (a test program may add definitions of its own, never change one).
function(qor_test_headers)
  set(source ${CMAKE_BINARY_DIR}/qor_test_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
  add_executable(qor_test_headers ${source})
  set_target_properties(qor_test_headers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  qor_test_compile_settings(qor_test_headers)
  target_link_libraries(qor_test_headers PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(qor_test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # The checksum that the compiler cache takes for the precompiled header (cmake/PchChecksum.cmake). The test
  # programs' sources are compiled after this program is linked, so they find it written.
  if(CCACHE_PROGRAM)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      set(pch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/qor_test_headers.dir/cmake_pch.hxx.pch)
    else()
      set(pch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/qor_test_headers.dir/cmake_pch.hxx.gch)
    endif()
    add_custom_command(TARGET qor_test_headers POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DPCH=${pch}
              -P ${PROJECT_SOURCE_DIR}/cmake/PchChecksum.cmake
      VERBATIM)
  endif()
endfunction()

# clang's own way to use a precompiled header passes the header's absolute path behind -Xclang, where the compiler
# cache does not see it as a path and so cannot make it relative to the checkout: every test source would miss the
# cache in a second clone. Named by -include, the driver finds "<header>.pch" beside it itself, as GCC finds ".gch".
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()

# qor_test(name LABEL area SOURCES ... [LINK libs...])
# One GoogleTest executable per area; its suites are CTest tests, a few to a test, carrying the area's label.
function(qor_test name)
  if(NOT QOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "LABEL" "SOURCES;LINK" ${ARGN})
  if(NOT A_LABEL)
    message(FATAL_ERROR "qor_test(${name}) needs a LABEL")
  endif()
  add_executable(${name} ${A_SOURCES})
  qor_test_compile_settings(${name})
  target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # GoogleTest's and GoogleMock's headers, which every test source includes and which take most of a second to
  # compile in each, are compiled once for all test programs.
  if(NOT TARGET qor_test_headers)
    qor_test_headers()
  endif()
  target_precompile_headers(${name} REUSE_FROM qor_test_headers)
  if(QOR_SANITIZE)
    # The sanitizers' defaults (leak suppressions for third-party libraries) are built into every test program,
    # so a test behaves the same under ctest, scripts/test.sh or by hand.
    target_sources(${name} PRIVATE ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
  endif()
  # CTest tests of a few suites each, listed from the program when ctest starts (cmake/QorTestSuites.cmake).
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
