# The programs' settings as everything that is not C++ or a test needs them: the pages, the
# scripts and the benchmarks. programs/<name>/main.cpp is the one place they are written; this
# reads its named settings (.title = "...", .width = 640, ...) back at configure time and
# writes them out as one table, so a setting changed there changes everywhere.
#
# read_program_settings(name) sets <NAME>_TITLE, <NAME>_WIDTH, <NAME>_HEIGHT, <NAME>_X,
# <NAME>_Y, <NAME>_POINT_SIZE and <NAME>_PLACEMENT (PLAIN or DASHED) in the caller's scope.
# write_program_table(names...) writes, in the build tree's root,
#   programs.tsv       name, title, width, height, x, y, point size, placement: one line a
#                      program, tab-separated, for the scripts;
#   programs_table.h   the same rows as a C++ array, for the benchmarks.
function(read_program_settings name)
  set(source ${PROJECT_SOURCE_DIR}/programs/${name}/main.cpp)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(TOUPPER ${name} prefix)
  foreach(pair title:TITLE width:WIDTH height:HEIGHT x:X y:Y pointSize:POINT_SIZE
               placement:PLACEMENT)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 field)
    list(GET pair 1 variable)
    if(field STREQUAL title)
      set(pattern "\n[ ]*\\.title = \"([^\"]*)\",")
    else()
      set(pattern "\n[ ]*\\.${field} = ([A-Z0-9_]+),")
    endif()
    if(NOT text MATCHES "${pattern}")
      message(FATAL_ERROR "${source}: no setting .${field} = ... on a line of its own")
    endif()
    set(${prefix}_${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endforeach()
endfunction()

function(write_program_table)
  set(tsv "")
  set(rows "")
  foreach(name ${ARGN})
    read_program_settings(${name})
    string(TOUPPER ${name} p)
    string(APPEND tsv "${name}\t${${p}_TITLE}\t${${p}_WIDTH}\t${${p}_HEIGHT}\t${${p}_X}\t"
           "${${p}_Y}\t${${p}_POINT_SIZE}\t${${p}_PLACEMENT}\n")
    string(APPEND rows "    {\"${name}\", \"${${p}_TITLE}\", ${${p}_WIDTH}, ${${p}_HEIGHT}, "
           "${${p}_X}, ${${p}_Y}, ${${p}_POINT_SIZE}, ${${p}_PLACEMENT}},\n")
    foreach(variable TITLE WIDTH HEIGHT X Y POINT_SIZE PLACEMENT)
      set(${p}_${variable} "${${p}_${variable}}" PARENT_SCOPE)
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.tsv CONTENT "${tsv}" @ONLY)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/include/programs_table/programs_table.h CONTENT
"// Written by cmake/program_settings.cmake from programs/<name>/main.cpp: each program's
// window settings, for the benchmarks.
#pragma once

#include \"raster/line.h\"

struct ProgramTableRow {
    const char *name;
    const char *title;
    int width, height, x, y;
    float pointSize;
    PointPlacement placement;
};

const ProgramTableRow PROGRAM_TABLE[] = {
${rows}};
" @ONLY)
endfunction()
