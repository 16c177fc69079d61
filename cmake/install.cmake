# Installs graph_container.h and graph_container/ into <prefix>/include/, a CMake package
# exporting graph_container::graph_container (and graph_container::compiled,
# where it is built), a pkg-config file, and the
# depq tool where it is built; gmain only with GRAPH_CONTAINER_INSTALL_GMAIN.

include(CMakePackageConfigHelpers)

set(GRAPH_CONTAINER_CMAKE_DIR "lib/cmake/graph_container"
    CACHE STRING "Where to install the CMake package, relative to the prefix")
set(GRAPH_CONTAINER_PKGCONFIG_DIR "${CMAKE_INSTALL_DATADIR}/pkgconfig"
    CACHE STRING "Where to install graph_container.pc, relative to the prefix")

set(GRAPH_CONTAINER_INCLUDE_DIR "${CMAKE_INSTALL_INCLUDEDIR}")
# The whole of include/, so that the public headers find their detail/ folder
# beside them as they do in the source tree.
install(DIRECTORY include/ DESTINATION ${GRAPH_CONTAINER_INCLUDE_DIR} FILES_MATCHING PATTERN "*.h")
install(TARGETS graph_container EXPORT graph_container_targets
        INCLUDES DESTINATION ${GRAPH_CONTAINER_INCLUDE_DIR})
install(EXPORT graph_container_targets NAMESPACE graph_container::
        FILE graph_container-targets.cmake DESTINATION ${GRAPH_CONTAINER_CMAKE_DIR})
# The compiled library has export files of its own, which the package's
# config includes where they are: installing a build without it (the headers
# alone, the tool) into the same prefix, before or after, leaves it found.
if(TARGET graph_container_compiled)
  install(TARGETS graph_container_compiled EXPORT graph_container_compiled_targets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT graph_container_compiled_targets NAMESPACE graph_container::
          FILE graph_container-compiled-targets.cmake DESTINATION ${GRAPH_CONTAINER_CMAKE_DIR})
  configure_file(cmake/graph_container-compiled.cmake.in
                 ${CMAKE_CURRENT_BINARY_DIR}/graph_container-compiled.cmake @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/graph_container-compiled.cmake
          DESTINATION ${GRAPH_CONTAINER_CMAKE_DIR})
endif()

if(TARGET depq)
  install(TARGETS depq RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/depq.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET gmain AND GRAPH_CONTAINER_INSTALL_GMAIN)
  install(TARGETS gmain RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

configure_package_config_file(
  cmake/graph_container-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/graph_container-config.cmake
  INSTALL_DESTINATION ${GRAPH_CONTAINER_CMAKE_DIR})
# Versions with the same major number are compatible.
# The headers suit any architecture; the compiled library checks its own.
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/graph_container-config-version.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/graph_container-config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/graph_container-config-version.cmake
        DESTINATION ${GRAPH_CONTAINER_CMAKE_DIR})

# The .pc file finds the prefix relative to itself, so the install can move.
file(RELATIVE_PATH GRAPH_CONTAINER_PC_TO_PREFIX "/prefix/${GRAPH_CONTAINER_PKGCONFIG_DIR}" "/prefix")
configure_file(cmake/graph_container.pc.in ${CMAKE_CURRENT_BINARY_DIR}/graph_container.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/graph_container.pc
        DESTINATION ${GRAPH_CONTAINER_PKGCONFIG_DIR})
