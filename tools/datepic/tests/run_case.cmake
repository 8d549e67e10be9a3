# Runs datepic on one fixture case and compares its standard output, its
# standard error and its exit status with the case's expected files.
#
#   cmake -D DATEPIC=path -D CASE=dir -D WORK=dir -P run_case.cmake
#
# A case directory holds:
#   args              the arguments, one per line
#   stdin             standard input (optional; empty otherwise)
#   tz                the TZ value (optional; TZ is unset otherwise)
#   expected.stdout   expected.stderr   expected.status (optional, default 0)
# and any input files the arguments name; datepic runs in the case directory.
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${CASE}/args args)
set(input ${CASE}/stdin)
if(NOT EXISTS ${input})
  set(input /dev/null)
endif()
set(env --unset=TZ)
if(EXISTS ${CASE}/tz)
  file(STRINGS ${CASE}/tz tz)
  set(env TZ=${tz})
endif()
set(status 0)
if(EXISTS ${CASE}/expected.status)
  file(STRINGS ${CASE}/expected.status status)
endif()

file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env} ${DATEPIC} ${args}
  WORKING_DIRECTORY ${CASE}
  INPUT_FILE ${input}
  OUTPUT_FILE ${WORK}/stdout
  ERROR_FILE ${WORK}/stderr
  RESULT_VARIABLE result)

set(failed FALSE)
if(NOT result STREQUAL status)
  message(SEND_ERROR "exit status ${result}, expected ${status}")
  set(failed TRUE)
endif()
foreach(stream stdout stderr)
  set(expected ${CASE}/expected.${stream})
  if(NOT EXISTS ${expected})
    set(expected /dev/null)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${stream} ${expected} RESULT_VARIABLE differ)
  if(differ)
    file(READ ${WORK}/${stream} got)
    message(SEND_ERROR "${stream} differs from ${expected}; got:\n${got}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "case ${CASE} failed")
endif()
