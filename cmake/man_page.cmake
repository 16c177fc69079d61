# Writes the tool's man page, which it makes from its command table:
#   cmake -DTOOL=path/to/depq -DOUT=depq.1 -P man_page.cmake
execute_process(COMMAND ${TOOL} --generate man OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --generate man: ${status}")
endif()
