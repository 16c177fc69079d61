# Compiles SOURCE with the compiler CXX in language mode c++STD, with the
# project's warning flags, the headers in INCLUDE and the macro DEFINE. With
# EXPECT empty the source must compile; otherwise it must fail with exactly one
# error, and that error must contain EXPECT.

execute_process(
  COMMAND ${CXX} -std=c++${STD} -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I${INCLUDE}
          -D${DEFINE} ${SOURCE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(EXPECT STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "expected to compile with ${DEFINE}, but:\n${output}")
  endif()
  return()
endif()

if(status EQUAL 0)
  message(FATAL_ERROR "compiled with ${DEFINE}, but must not")
endif()
string(REGEX MATCHALL "error:[^\n]*" errors "${output}")
list(LENGTH errors count)
list(GET errors 0 first_error)
string(FIND "${first_error}" "${EXPECT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the error does not say '${EXPECT}':\n${first_error}\n\n${output}")
endif()
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} errors where one would do:\n${output}")
endif()
message(STATUS "${first_error}")
