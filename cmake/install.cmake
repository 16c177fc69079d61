# Installs the headers, gmain, a CMake package exporting
# graph_container::graph_container, and a pkg-config file.

include(CMakePackageConfigHelpers)

set(GRAPH_CONTAINER_CMAKE_DIR "lib/cmake/graph_container"
    CACHE STRING "Where to install the CMake package, relative to the prefix")
set(GRAPH_CONTAINER_PKGCONFIG_DIR "${CMAKE_INSTALL_DATADIR}/pkgconfig"
    CACHE STRING "Where to install graph_container.pc, relative to the prefix")

install(FILES include/graph_container.h include/graph_algorithms.h include/graph_io.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS graph_container EXPORT graph_container_targets)
install(EXPORT graph_container_targets NAMESPACE graph_container::
        FILE graph_container-targets.cmake DESTINATION ${GRAPH_CONTAINER_CMAKE_DIR})

if(TARGET gmain)
  install(TARGETS gmain RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

configure_package_config_file(
  cmake/graph_container-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/graph_container-config.cmake
  INSTALL_DESTINATION ${GRAPH_CONTAINER_CMAKE_DIR})
# Header-only: any architecture will do. Versions with the same major number
# are compatible.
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
