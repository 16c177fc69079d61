# Fails if an object built with GRAPH_CONTAINER_SEPARATE_COMPILATION defines
# an instance of one of the library's public function templates (a function
# at namespace scope in graph_container): the compiled library should have
# held it, so a header's list of prebuilt instances misses it. Members of the
# class templates are not checked: their inline ones are compiled by every
# caller, and the rest come with the one line that names the class.
# Takes NM and OBJECTS.

execute_process(COMMAND ${NM} -C --defined-only ${OBJECTS} RESULT_VARIABLE status
                OUTPUT_VARIABLE symbols ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed (${status}): ${error}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
set(compiled "")
foreach(line IN LISTS symbols)
  # "R graph_container::name<G>(...)": a function of graph_container itself
  # (the functions are named in lowerCamelCase, the classes with underscores),
  # not a member (no "::" between its name and its arguments).
  if(line MATCHES "^[0-9a-f]+ [TtWw] (.* )?(graph_container::(v1::)?[a-z][A-Za-z]*<[^(]*>)\\(")
    if(NOT CMAKE_MATCH_2 MATCHES ">::")
      string(REGEX REPLACE "^[0-9a-f]+ [TtWw] " "" name "${line}")
      string(APPEND compiled "  ${name}\n")
    endif()
  endif()
endforeach()
if(compiled)
  message(FATAL_ERROR "compiled in the program rather than taken from the library:\n${compiled}")
endif()
message(STATUS "no instance of the library's public templates in ${OBJECTS}")
