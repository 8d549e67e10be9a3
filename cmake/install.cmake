# Install rules: the header, both libraries, the programs, a CMake package
# (find_package(datelib)) and a relocatable pkg-config file per library.
include(CMakePackageConfigHelpers)

set(DATELIB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/datelib)

list(TRANSFORM DATELIB_RULE_SETS PREPEND datelib- OUTPUT_VARIABLE DATELIB_LIBRARIES)
install(TARGETS ${DATELIB_LIBRARIES}
  EXPORT datelibTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Every public header: the C header, the C++ umbrella and its parts.
file(GLOB public_headers ${PROJECT_SOURCE_DIR}/datelib/include/datelib/*.h
  ${PROJECT_SOURCE_DIR}/datelib/include/datelib/*.hpp)
install(FILES ${public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/datelib)
if(DATELIB_BUILD_PROGRAMS)
  install(TARGETS datedemo-a datedemo-b RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT datelibTargets NAMESPACE datelib:: DESTINATION ${DATELIB_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/datelibConfig.cmake.in
  ${PROJECT_BINARY_DIR}/datelibConfig.cmake
  INSTALL_DESTINATION ${DATELIB_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/datelibConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/datelibConfig.cmake ${PROJECT_BINARY_DIR}/datelibConfigVersion.cmake
  DESTINATION ${DATELIB_CMAKE_DIR})

# The .pc files find the prefix from their own place, so that an installed
# tree can be moved: one ".." per component of lib/.../pkgconfig.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  message(FATAL_ERROR "datelib's pkg-config files need relative CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR")
endif()
string(REGEX REPLACE "[^/]+" ".." DATELIB_PC_TO_PREFIX "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(DATELIB_RULES ${DATELIB_RULE_SETS})
  string(TOUPPER ${DATELIB_RULES} DATELIB_RULES_NAME)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/datelib.pc.in ${PROJECT_BINARY_DIR}/datelib-${DATELIB_RULES}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/datelib-${DATELIB_RULES}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# datelib-tz, where it is built: its own component (cmake --install
# --component tz; find_package(datelib COMPONENTS tz)), targets and .pc.
if(TARGET datelib-tz)
  install(TARGETS datelib-tz
    EXPORT datelibTzTargets
    COMPONENT tz
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/tz/include/datelib/tz.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/datelib
    COMPONENT tz)
  install(EXPORT datelibTzTargets NAMESPACE datelib:: DESTINATION ${DATELIB_CMAKE_DIR} COMPONENT tz)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/datelib-tz.pc.in ${PROJECT_BINARY_DIR}/datelib-tz.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/datelib-tz.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT tz)
endif()

# The manual page datelib(3), and one page per function that points to it,
# so that `man date_to_time` finds it too.
configure_file(${PROJECT_SOURCE_DIR}/doc/datelib.3.in ${PROJECT_BINARY_DIR}/man/datelib.3 @ONLY)
set(DATELIB_MAN_PAGES ${PROJECT_BINARY_DIR}/man/datelib.3)
foreach(function date_to_time time_to_date date_diff_days date_add_days is_leap_year)
  file(WRITE ${PROJECT_BINARY_DIR}/man/${function}.3 ".so man3/datelib.3\n")
  list(APPEND DATELIB_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${function}.3)
endforeach()
install(FILES ${DATELIB_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
