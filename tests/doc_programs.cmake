# Compiles and runs every example program of a page (a ```c or ```cpp
# block with a main) against datelib-a, with TZ unset, and compares what it
# prints with the ```text block that follows it.
#
#   cmake -D PAGE=path -D WORK=dir -D INCLUDE=dir -D LIBRARY=path
#         -D C_COMPILER=cc -D CXX_COMPILER=c++ [-D C_FLAGS=...]
#         [-D CXX_FLAGS=...] [-D LINKER_FLAGS=...] [-D EXTRA_LIBS=...]
#         -P doc_programs.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${PAGE} rest)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS} ${LINKER_FLAGS}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
separate_arguments(extra_libs UNIX_COMMAND "${EXTRA_LIBS}")

# The fenced blocks, in order: each "```INFO" line, the body, "```".
set(kinds "")
set(count 0)
set(examples 0)
while(TRUE)
  string(FIND "${rest}" "\n```" open)
  if(open EQUAL -1)
    break()
  endif()
  math(EXPR info_at "${open} + 4")
  string(SUBSTRING "${rest}" ${info_at} -1 rest)
  string(FIND "${rest}" "\n" line_end)
  string(SUBSTRING "${rest}" 0 ${line_end} info)
  math(EXPR body_at "${line_end} + 1")
  string(SUBSTRING "${rest}" ${body_at} -1 rest)
  string(FIND "${rest}" "```" close)
  string(SUBSTRING "${rest}" 0 ${close} body)
  math(EXPR after "${close} + 3")
  string(SUBSTRING "${rest}" ${after} -1 rest)

  if(pending_program AND NOT info STREQUAL "text")
    message(FATAL_ERROR "${PAGE}: the example ${pending_program} has no ```text block after it")
  endif()
  if(pending_program)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TZ ${pending_program}
      OUTPUT_VARIABLE out RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT out STREQUAL body)
      message(FATAL_ERROR "${PAGE} example ${pending_program}: status ${status}, printed\n${out}expected\n${body}")
    endif()
    message(STATUS "${PAGE} example ${pending_program}: as the page says")
    set(pending_program "")
    math(EXPR examples "${examples} + 1")
  elseif((info STREQUAL "c" OR info STREQUAL "cpp") AND body MATCHES "int main")
    math(EXPR count "${count} + 1")
    set(source ${WORK}/example${count}.${info})
    set(program ${WORK}/example${count})
    file(WRITE ${source} "${body}")
    if(info STREQUAL "c")
      set(command ${C_COMPILER} -std=c99 -pedantic -Wall -Werror ${c_flags})
    else()
      set(command ${CXX_COMPILER} -std=c++20 -Wall -Werror ${cxx_flags})
    endif()
    # The rpath finds a shared library where it was built.
    get_filename_component(library_dir ${LIBRARY} DIRECTORY)
    execute_process(COMMAND ${command} -I${INCLUDE} ${source} ${LIBRARY} ${extra_libs} -Wl,-rpath,${library_dir}
        -o ${program}
      COMMAND_ERROR_IS_FATAL ANY)
    set(pending_program ${program})
  endif()
endwhile()
if(examples LESS 2)
  message(FATAL_ERROR "${PAGE}: found ${examples} example programs, expected the C and the C++ ones")
endif()
