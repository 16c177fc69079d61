# Configures SOURCE_DIR with nothing to build and installs it into a scratch
# prefix under WORK_DIR without building (so the install needs no compiler
# run and no test tools), checks what the install holds, and builds and runs
# the consumer projects: one finds the installed package, one adds the
# sources from SOURCE_DIR, one finds graph_container::compiled in an install
# that holds it. Also checks the package version rules and the
# pkg-config file. Takes SOURCE_DIR, WORK_DIR, CXX, GENERATOR and MAKE_PROGRAM.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out
                  INPUT_FILE /dev/null)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_output what expected)
  if(NOT run_output STREQUAL expected)
    message(FATAL_ERROR "${what} printed '${run_output}', expected '${expected}'")
  endif()
  message(STATUS "${what}: ok")
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumers ${SOURCE_DIR}/tests/consumers)
set(configure ${CMAKE_COMMAND} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
              -DCMAKE_CXX_COMPILER=${CXX})
file(REMOVE_RECURSE ${WORK_DIR})

run(${configure} -S ${SOURCE_DIR} -B ${WORK_DIR}/headers_only -DGRAPH_CONTAINER_BUILD_PROGRAM=OFF
    -DGRAPH_CONTAINER_BUILD_EXAMPLES=OFF -DGRAPH_CONTAINER_BUILD_TOOL=OFF)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/headers_only --prefix ${prefix})
# Every header of the source tree, public and detail, is installed.
file(GLOB source_headers RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/graph_container/*.h
     ${SOURCE_DIR}/include/graph_container/detail/*.h)
foreach(file include/graph_container.h include/graph_container/algorithms.h
             include/graph_container/io.h include/graph_container/index.h
             include/graph_container/dependencies.h include/graph_container/edit.h
             lib/cmake/graph_container/graph_container-config.cmake
             lib/cmake/graph_container/graph_container-config-version.cmake
             lib/cmake/graph_container/graph_container-targets.cmake
             share/pkgconfig/graph_container.pc)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
foreach(file ${source_headers})
  if(NOT EXISTS ${prefix}/include/${file})
    message(FATAL_ERROR "the install lacks include/${file}")
  endif()
endforeach()
# Only graph_container.h and graph_container/ in include/ (no header under a
# bare generic name such as graph_io.h), and gmain only when asked.
file(GLOB installed_headers RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT installed_headers STREQUAL "graph_container;graph_container.h")
  message(FATAL_ERROR "include/ must hold graph_container.h and graph_container/ alone, not ${installed_headers}")
endif()
foreach(file bin/gmain)
  if(EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install must not hold ${file}")
  endif()
endforeach()

# find_package against the install; 1.0 and 1.0.0 are accepted (the package
# is found at configure time; one of the two is built and run).
foreach(version 1.0 1.0.0)
  run(${configure} -S ${consumers}/find_package -B ${WORK_DIR}/find_package_${version}
      -DCMAKE_PREFIX_PATH=${prefix} -DGRAPH_CONTAINER_VERSION=${version})
endforeach()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/find_package_1.0)
run(${WORK_DIR}/find_package_1.0/consumer)
expect_output("find_package consumer" "2 1 0 | x y | x->y | 4\n")

# Another major version is not compatible, whether newer or older.
foreach(version 2.0 0.9)
  execute_process(
    COMMAND ${configure} -S ${consumers}/find_package -B ${WORK_DIR}/find_package_${version}
            -DCMAKE_PREFIX_PATH=${prefix} -DGRAPH_CONTAINER_VERSION=${version}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0 OR NOT out MATCHES "version: 1\\.0\\.0")
    message(FATAL_ERROR "asking for version ${version} must fail, naming 1.0.0:\n${out}")
  endif()
  message(STATUS "find_package asking for ${version}: rejected, as it must be")
endforeach()

# The compiled library: built and installed beside the headers, found by
# find_package as graph_container::compiled, and linked by the same program.
run(${configure} -S ${SOURCE_DIR} -B ${WORK_DIR}/compiled -DGRAPH_CONTAINER_BUILD_PROGRAM=OFF
    -DGRAPH_CONTAINER_BUILD_EXAMPLES=OFF -DGRAPH_CONTAINER_BUILD_TOOL=OFF
    -DGRAPH_CONTAINER_BUILD_COMPILED=ON)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/compiled)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/compiled --prefix ${WORK_DIR}/prefix_compiled)
# Installed into one prefix in either order with a build that lacks it (the
# headers alone), the compiled library stays found.
run(${CMAKE_COMMAND} --install ${WORK_DIR}/compiled --prefix ${prefix})
run(${CMAKE_COMMAND} --install ${WORK_DIR}/headers_only --prefix ${prefix})
run(${CMAKE_COMMAND} --install ${WORK_DIR}/headers_only --prefix ${WORK_DIR}/prefix_compiled)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/compiled --prefix ${WORK_DIR}/prefix_compiled)
foreach(order headers_last compiled_last)
  set(where ${prefix})
  if(order STREQUAL compiled_last)
    set(where ${WORK_DIR}/prefix_compiled)
  endif()
  run(${configure} -S ${consumers}/find_package -B ${WORK_DIR}/find_package_${order}
      -DCMAKE_PREFIX_PATH=${where} -DGRAPH_CONTAINER_TARGET=graph_container::compiled)
  message(STATUS "graph_container::compiled found, installed ${order}: ok")
endforeach()
run(${configure} -S ${consumers}/find_package -B ${WORK_DIR}/find_package_compiled
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix_compiled -DGRAPH_CONTAINER_TARGET=graph_container::compiled
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/find_package_compiled)
file(STRINGS ${WORK_DIR}/find_package_compiled/compile_commands.json separate
     REGEX "GRAPH_CONTAINER_SEPARATE_COMPILATION")
if(NOT separate)
  message(FATAL_ERROR "graph_container::compiled must define GRAPH_CONTAINER_SEPARATE_COMPILATION for its users")
endif()
run(${WORK_DIR}/find_package_compiled/consumer)
expect_output("find_package consumer of graph_container::compiled" "2 1 0 | x y | x->y | 4\n")

# add_subdirectory of the sources.
run(${configure} -S ${consumers}/subdirectory -B ${WORK_DIR}/subdirectory
    -DGRAPH_CONTAINER_SOURCE_DIR=${SOURCE_DIR})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/subdirectory)
run(${WORK_DIR}/subdirectory/consumer)
expect_output("add_subdirectory consumer" "2 1 0 | x y | x->y | 4\n")

# pkg-config, relocated: the prefix is found relative to the .pc file.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/share/pkgconfig)
  run(${PKG_CONFIG} --cflags graph_container)
  string(STRIP "${run_output}" cflags)
  run(${CXX} ${cflags} ${consumers}/main.cpp -o ${WORK_DIR}/pkg_config_consumer)
  run(${WORK_DIR}/pkg_config_consumer)
  expect_output("pkg-config consumer" "2 1 0 | x y | x->y | 4\n")
  run(${PKG_CONFIG} --modversion graph_container)
  expect_output("pkg-config version" "1.0.0\n")
else()
  message(FATAL_ERROR "pkg-config not found")
endif()
