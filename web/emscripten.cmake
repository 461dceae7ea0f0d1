# The GL runtime of the browser build, included by the top CMakeLists.txt under Emscripten.
#
# Emscripten's GLUT (-lglut) and immediate-mode emulation (-sLEGACY_GL_EMULATION) take the
# place of freeglut and Mesa. web/flush.cpp replaces the library's glFlush with one that
# yields to the browser; -sASYNCIFY lets a callback sleep there and resume where it stopped.
# The programs end up as <name>.js in WEB_SITE_DIR, next to their pages, with the wasm inside
# (-sSINGLE_FILE): a browser refuses to fetch a .wasm beside a page opened from its folder
# (file://), so the site works served or not. The emulation's heuristics for skipping GL
# state (GL_UNSAFE_OPTS) are left out: they save nothing measurable here, and say at every
# start that they may misdraw (docs/browser.md).
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the static site is written")

add_library(web_runtime OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/web/flush.cpp)
target_link_options(web_runtime INTERFACE
  -sLEGACY_GL_EMULATION
  -sASYNCIFY
  -sASYNCIFY_IMPORTS=webYield
  -sSINGLE_FILE
  -sGL_UNSAFE_OPTS=0
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/library_web.js"
  -lglut -lGL -lGLU)
set_property(TARGET web_runtime APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/web/library_web.js)
set(GL_RUNTIME web_runtime)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
