# Renders each manual page with groff's warnings on (-ww) and fails on any
# warning; then, in the staged install, opens datelib(3) under the name of
# each function, as `man date_to_time` would.
#
#   cmake -D PAGES="page;..." -D MANPATH=dir -D NAMES="name;..." -P manual_pages.cmake
cmake_minimum_required(VERSION 3.25)

foreach(page ${PAGES})
  execute_process(COMMAND groff -ww -man -Tutf8 -z ${page} ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${page}: status ${status}\n${warnings}")
  endif()
endforeach()
foreach(name ${NAMES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANPAGER=cat MANWIDTH=80 man -M ${MANPATH} ${name}
    OUTPUT_VARIABLE page ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT page MATCHES "${name}" OR NOT page MATCHES "(DATELIB\\(3\\)|DATEPIC\\(1\\))")
    message(FATAL_ERROR "man ${name}: status ${status}\n${errors}${page}")
  endif()
endforeach()
message(STATUS "manual pages render without warnings; man finds ${NAMES}")
