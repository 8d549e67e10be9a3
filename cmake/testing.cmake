# What every test folder uses: GoogleTest, when it is there, and one
# function that adds and registers a test binary. Without GoogleTest its
# tests are left out with a message, as the benchmarks are without Google
# Benchmark; the tests that need only the programs still run.
find_package(GTest QUIET)
if(GTest_FOUND)
  include(GoogleTest)
else()
  message(STATUS "GoogleTest not found: its tests are not built (apt-get install libgtest-dev)")
endif()

# datelib_add_test(name source... [LIBS lib...]): one GoogleTest binary,
# registered test by test; nothing without GoogleTest.
function(datelib_add_test name)
  if(NOT GTest_FOUND)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${DATELIB_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
