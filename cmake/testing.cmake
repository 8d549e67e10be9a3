# What every test folder uses: GoogleTest, and one function that adds and
# registers a test binary.
find_package(GTest REQUIRED)
include(GoogleTest)

# datelib_add_test(name source... [LIBS lib...]): one GoogleTest binary,
# registered test by test.
function(datelib_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${DATELIB_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
