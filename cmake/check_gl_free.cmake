# Fails when the static library LIBRARY needs any GL, GLU or GLUT entry point, or plotPoint,
# which calls GL: what links it must run with no display or GL driver.
#   cmake -DNM=<nm> -DLIBRARY=<archive> -P check_gl_free.cmake
execute_process(COMMAND ${NM} -u ${LIBRARY} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${LIBRARY} failed")
endif()
string(REGEX MATCHALL "[ \t\n](glu?t?[A-Z][A-Za-z0-9_]*|_Z[0-9]+plotPoint[A-Za-z0-9_]*)" found
  "${undefined}")
if(found)
  list(TRANSFORM found STRIP)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${LIBRARY} must not draw, but it calls: ${found}")
endif()
