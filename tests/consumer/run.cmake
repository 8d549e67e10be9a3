# Builds and runs a consumer of datelib, then checks that its programs
# print the time value of 23 February 1999 without TZ (919746000 for
# datelib-a, 919756800 for datelib-b) and link the library as they should:
# a shared library is NEEDED by the program, a static one is not.
#
#   cmake -D MODE=find_package|add_subdirectory|pkg-config -D LANGUAGE=C|CXX
#         -D LINKAGE=static|shared -D SOURCE=dir -D BUILD=dir [-D PREFIX=dir]
#         [-D DATELIB_SOURCE_DIR=dir] [-D C_COMPILER=cc] [-D CXX_COMPILER=c++]
#         [-D C_FLAGS=...] [-D CXX_FLAGS=...] [-D LINKER_FLAGS=...]
#         [-D EXTRA_LIBS=...] [-D GENERATOR=...] -D RULE_SETS="a b" -P run.cmake
#
# PREFIX is the staged install (find_package, pkg-config). EXTRA_LIBS go at
# the end of the link line; the library needs none, but a sanitizer build's
# instrumentation may.
cmake_minimum_required(VERSION 3.25)
separate_arguments(RULE_SETS)

function(expect_output program expected)
  execute_process(COMMAND readelf -d ${program} OUTPUT_VARIABLE dynamic)
  string(FIND "${dynamic}" "libdatelib-" needed)
  if(LINKAGE STREQUAL "shared" AND needed EQUAL -1)
    message(FATAL_ERROR "${program} does not load the shared library")
  elseif(LINKAGE STREQUAL "static" AND NOT needed EQUAL -1)
    message(FATAL_ERROR "${program} loads a shared library instead of the static one")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TZ ${run_env} ${program}
    OUTPUT_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "${program}: status ${status}, printed '${out}', expected '${expected}'")
  endif()
  message(STATUS "${program}: ${expected}")
endfunction()

file(REMOVE_RECURSE ${BUILD})
file(MAKE_DIRECTORY ${BUILD})
set(run_env "")
set(generator "")
if(GENERATOR)
  set(generator -G ${GENERATOR})
endif()
set(shared OFF)
if(LINKAGE STREQUAL "shared")
  set(shared ON)
endif()

if(MODE STREQUAL "find_package" OR MODE STREQUAL "add_subdirectory")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/${MODE} -B ${BUILD} ${generator}
      -DCONSUMER_LANGUAGE=${LANGUAGE}
      -DBUILD_SHARED_LIBS=${shared}
      -DCMAKE_PREFIX_PATH=${PREFIX}
      -DDATELIB_SOURCE_DIR=${DATELIB_SOURCE_DIR}
      -DCMAKE_C_COMPILER=${C_COMPILER}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      "-DCMAKE_C_FLAGS=${C_FLAGS}"
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
      "-DCMAKE_C_STANDARD_LIBRARIES=${EXTRA_LIBS}"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} COMMAND_ERROR_IS_FATAL ANY)
elseif(MODE STREQUAL "pkg-config")
  # Built with the C compiler against a moved copy of the install, to show
  # that the .pc files are relocatable; a shared library is found at run
  # time through LD_LIBRARY_PATH, as an installed one would be through the
  # loader's paths.
  file(COPY ${PREFIX}/ DESTINATION ${BUILD}/moved)
  set(static_flag --static)
  if(shared)
    set(static_flag "")
    set(run_env LD_LIBRARY_PATH=${BUILD}/moved/lib)
  endif()
  foreach(rules ${RULE_SETS})
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${BUILD}/moved/lib/pkgconfig
        pkg-config ${static_flag} --cflags --libs datelib-${rules}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT flags MATCHES "${BUILD}/moved")
      message(FATAL_ERROR "pkg-config points elsewhere: ${flags}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    separate_arguments(extra UNIX_COMMAND "${C_FLAGS} ${LINKER_FLAGS}")
    separate_arguments(extra_libs UNIX_COMMAND "${EXTRA_LIBS}")
    execute_process(
      COMMAND ${C_COMPILER} -std=c99 -pedantic -Werror ${extra} ${SOURCE}/consumer.c
        -o ${BUILD}/consumer-${rules} ${flags} ${extra_libs}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
else()
  message(FATAL_ERROR "MODE must be find_package, add_subdirectory or pkg-config")
endif()
expect_output(${BUILD}/consumer-a 919746000)
expect_output(${BUILD}/consumer-b 919756800)
