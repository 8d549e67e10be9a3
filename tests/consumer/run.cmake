# Builds and runs a consumer of the staged install, then checks that its
# programs print the time value of 23 February 1999 without TZ: 919746000
# for datelib-a, 919756800 for datelib-b.
#
#   cmake -D MODE=cmake|pkg-config -D SOURCE=dir -D BUILD=dir -D PREFIX=dir
#         [-D DATELIB_SOURCE_DIR=dir] [-D C_COMPILER=cc] [-D CXX_COMPILER=c++]
#         [-D C_FLAGS=...] [-D CXX_FLAGS=...] [-D LINKER_FLAGS=...]
#         [-D EXTRA_LIBS=...] -P run.cmake
#
# EXTRA_LIBS go at the end of the link line; the library needs none, but a
# sanitizer build's instrumentation may.
cmake_minimum_required(VERSION 3.25)

function(expect_output program expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TZ ${program}
    OUTPUT_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "${program}: status ${status}, printed '${out}', expected '${expected}'")
  endif()
  message(STATUS "${program}: ${expected}")
endfunction()

file(REMOVE_RECURSE ${BUILD})
file(MAKE_DIRECTORY ${BUILD})

if(MODE STREQUAL "cmake")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD}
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
  expect_output(${BUILD}/consumer-a 919746000)
  expect_output(${BUILD}/consumer-b 919756800)
elseif(MODE STREQUAL "pkg-config")
  # Built against a moved copy of the install, to show that the .pc files
  # are relocatable.
  file(COPY ${PREFIX}/ DESTINATION ${BUILD}/moved)
  foreach(rules a b)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${BUILD}/moved/lib/pkgconfig
        pkg-config --static --cflags --libs datelib-${rules}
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
  expect_output(${BUILD}/consumer-a 919746000)
  expect_output(${BUILD}/consumer-b 919756800)
else()
  message(FATAL_ERROR "MODE must be cmake or pkg-config")
endif()
