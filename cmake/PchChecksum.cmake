# Writes the checksum by which the compiler cache knows a precompiled header (ccache's pch_external_checksum: it
# hashes "<header>.pch.sum", or ".gch.sum", in place of the precompiled header itself). A precompiled header holds the
# absolute path of its build folder and the times of its generated sources, so two clones of one commit make two
# that differ in a few bytes, and every source compiled with it would miss the cache in the second clone. The
# checksum is taken of what the header is made from instead: the compile command, with the checkout's path taken out,
# and the header preprocessed, which holds every header it includes and every definition it is compiled with.
#
# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DPCH=<the precompiled header> -P PchChecksum.cmake
foreach(variable SOURCE_DIR BINARY_DIR PCH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "PchChecksum.cmake needs -D${variable}=...")
  endif()
endforeach()

# The command that made the header, from the compile commands CMake wrote (one entry a line, "command": "...").
file(RELATIVE_PATH pch_relative "${BINARY_DIR}" "${PCH}")
file(STRINGS "${BINARY_DIR}/compile_commands.json" lines REGEX "\"command\": .* -o ${pch_relative} ")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "PchChecksum.cmake: ${count} compile commands make ${pch_relative}, one expected")
endif()
string(REGEX REPLACE "^ *\"command\": \"(.*)\",?$" "\\1" command "${lines}")
string(REPLACE "\\\"" "\"" command "${command}")

# The same command preprocessing into a file: no output of its own, no line markers (they name the folders).
separate_arguments(arguments UNIX_COMMAND "${command}")
set(preprocess)
set(skip 0)
foreach(argument IN LISTS arguments)
  if(skip)
    set(skip 0)
  elseif(argument STREQUAL "-o")
    set(skip 1)
  elseif(argument STREQUAL "-emit-pch")
    # clang's "-Xclang -emit-pch": the "-Xclang" before it is dropped too.
    list(POP_BACK preprocess)
  else()
    list(APPEND preprocess "${argument}")
  endif()
endforeach()
set(preprocessed "${PCH}.i")
execute_process(COMMAND ${preprocess} -E -P -o "${preprocessed}" WORKING_DIRECTORY "${BINARY_DIR}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "PchChecksum.cmake: preprocessing ${pch_relative} failed (${result})")
endif()
file(SHA256 "${preprocessed}" content)
file(REMOVE "${preprocessed}")

string(REPLACE "${BINARY_DIR}" "<build>" command "${command}")
string(REPLACE "${SOURCE_DIR}" "<source>" command "${command}")
string(SHA256 sum "${command}\n${content}\n")
# Written only when it changes, so that nothing waits on a new time stamp.
set(sum_file "${PCH}.sum")
if(EXISTS "${sum_file}")
  file(READ "${sum_file}" old)
  if(old STREQUAL "${sum}\n")
    return()
  endif()
endif()
file(WRITE "${sum_file}" "${sum}\n")
