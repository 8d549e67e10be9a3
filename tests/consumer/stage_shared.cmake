# Builds the library alone as shared libraries, installs it into PREFIX and
# checks what the shared libraries offer and need: the exported dynamic
# symbols are exactly those of exported_symbols.txt (the C functions and
# the C++ interface), and the only library needed is libc.
#
#   cmake -D SOURCE=datelib-source-dir -D BUILD=dir -D PREFIX=dir
#         -D RULE_SETS="a b" [-D C_COMPILER=cc] [-D CXX_COMPILER=c++] [-D GENERATOR=...] -P stage_shared.cmake
cmake_minimum_required(VERSION 3.25)
separate_arguments(RULE_SETS)

file(REMOVE_RECURSE ${BUILD} ${PREFIX})
set(generator "")
if(GENERATOR)
  set(generator -G ${GENERATOR})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} ${generator} -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
    -DDATELIB_BUILD_TESTS=OFF -DDATELIB_BUILD_PROGRAMS=OFF -DDATELIB_BUILD_BENCHMARKS=OFF -DDATELIB_BUILD_PYTHON=OFF -DDATELIB_INSTALL=ON
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} COMMAND_ERROR_IS_FATAL ANY)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/exported_symbols.txt expected)
list(SORT expected)
foreach(rules ${RULE_SETS})
  file(GLOB library ${PREFIX}/lib*/libdatelib-${rules}.so.2)
  if(NOT library)
    message(FATAL_ERROR "no libdatelib-${rules}.so.2 in ${PREFIX}")
  endif()
  execute_process(COMMAND nm -D --defined-only --format=posix -C ${library}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  # "name T address size": the name is everything before the type letter.
  string(REGEX REPLACE " [A-Za-z] [0-9a-f]+( [0-9a-f]+)?\n" "\n" symbols "${symbols}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  list(REMOVE_ITEM symbols "")
  list(SORT symbols)
  if(NOT symbols STREQUAL expected)
    string(REPLACE ";" "\n  " got "${symbols}")
    message(FATAL_ERROR "${library} exports:\n  ${got}")
  endif()

  execute_process(COMMAND readelf -d ${library} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
  if(NOT needed STREQUAL "Shared library: [libc.so.6]")
    message(FATAL_ERROR "${library} needs ${needed}")
  endif()
  string(REGEX MATCH "Library soname: \\[[^]]*\\]" soname "${dynamic}")
  if(NOT soname STREQUAL "Library soname: [libdatelib-${rules}.so.2]")
    message(FATAL_ERROR "${library}: ${soname}")
  endif()
endforeach()
message(STATUS "shared libraries staged in ${PREFIX}: ${CMAKE_MATCH_0}")
