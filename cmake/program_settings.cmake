# The programs' settings as everything that is not C++ needs them: the scripts and the pages.
# programs/<name>/settings.h and demos/curve_demo/settings.h are the one place they are
# written; cmake/program_settings.cpp includes them, so the compiler reads them, and prints
# them as tables. It is built and run here, at configure time, for the machine that builds:
# with the project's own compiler natively, and in the browser's cross build with this
# machine's C++ compiler, so both builds read the settings the same way. (Run as wasm under
# the toolchain's Node.js instead, it printed nothing on Debian's Node.js 18 and still
# reported success.)
#
# write_settings_tables() writes, in the build tree's root, each with a header row and
# tab-separated:
#   programs.tsv    name, title, width, height, x, y, point_size, placement (PLAIN or
#                   DASHED), dash_spacing and gesture (pair or release): one row a program;
#   curve_demo.tsv  name (circle or ellipse), title, press_x, press_y, release_x, release_y:
#                   one row a curve.
# read_settings_table(file) sets <NAME>_<COLUMN> in the caller's scope for every row and
# column of such a table, NAME the row's cell under "name": MIRAVEL_TITLE, OSTRAND_WIDTH...

function(read_settings_table file)
  file(READ ${file} table)
  string(REGEX REPLACE "\n$" "" table "${table}")
  string(REPLACE "\n" ";" lines "${table}")
  list(POP_FRONT lines header)
  string(REPLACE "\t" ";" columns "${header}")
  list(LENGTH columns count)
  list(FIND columns name key)
  if(key EQUAL -1)
    message(FATAL_ERROR "${file}: no column \"name\" in the header row: ${header}")
  endif()
  foreach(line ${lines})
    string(REPLACE "\t" ";" cells "${line}")
    list(LENGTH cells cellCount)
    if(NOT cellCount EQUAL count)
      message(FATAL_ERROR "${file}: ${cellCount} cells where the header has ${count}: ${line}")
    endif()
    list(GET cells ${key} row)
    string(TOUPPER "${row}" row)
    foreach(column cell IN ZIP_LISTS columns cells)
      string(TOUPPER "${column}" column)
      set(${row}_${column} "${cell}" PARENT_SCOPE)
    endforeach()
  endforeach()
endfunction()

function(write_settings_tables)
  set(source ${PROJECT_SOURCE_DIR}/cmake/program_settings.cpp)
  # What the tool includes: a change to any of them configures again.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/*.h
       ${PROJECT_SOURCE_DIR}/demos/*.h ${PROJECT_SOURCE_DIR}/shell/*.h
       ${PROJECT_SOURCE_DIR}/raster/*.h)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${source} ${headers})
  # The project's warnings (and -Werror) hold for the tool too.
  get_directory_property(warnings DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  list(FILTER warnings INCLUDE REGEX "^-W")
  set(compiler ${CMAKE_CXX_COMPILER})
  if(CMAKE_CROSSCOMPILING)
    find_program(HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(compiler ${HOST_CXX})
  endif()
  set(tool ${CMAKE_BINARY_DIR}/program_settings/program_settings)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/program_settings)
  execute_process(COMMAND ${compiler} -std=c++20 ${warnings} -I${PROJECT_SOURCE_DIR} ${source}
                          -o ${tool}
                  RESULT_VARIABLE compile_status OUTPUT_VARIABLE compile_output
                  ERROR_VARIABLE compile_output)
  if(NOT compile_status EQUAL 0)
    message(FATAL_ERROR "cmake/program_settings.cpp does not build:\n${compile_output}")
  endif()
  execute_process(COMMAND ${tool} RESULT_VARIABLE run_status OUTPUT_VARIABLE tables
                  ERROR_VARIABLE run_errors)
  if(NOT run_status EQUAL 0)
    message(FATAL_ERROR "cmake/program_settings.cpp failed (${run_status}):\n${run_errors}")
  endif()
  if(tables STREQUAL "")
    message(FATAL_ERROR "cmake/program_settings.cpp printed no table")
  endif()
  # Each table: its file's name on a line, its lines, an empty line.
  while(tables MATCHES "^([^\n]+)\n(([^\n]+\n)+)\n(.*)$")
    set(file ${CMAKE_MATCH_1})
    set(table "${CMAKE_MATCH_2}")
    set(tables "${CMAKE_MATCH_4}")
    # Copied only when it changed, so what reads the file is not rebuilt for nothing.
    file(WRITE ${CMAKE_BINARY_DIR}/program_settings/${file} "${table}")
    configure_file(${CMAKE_BINARY_DIR}/program_settings/${file} ${CMAKE_BINARY_DIR}/${file}
                   COPYONLY)
  endwhile()
  if(NOT tables STREQUAL "")
    message(FATAL_ERROR "cmake/program_settings.cpp printed what is not a table: ${tables}")
  endif()
endfunction()
