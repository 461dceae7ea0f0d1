# Joins the step-by-step page's parts into the one classic script steps.html loads: the
# parts share one function scope, in the order given, so the page works opened from a file,
# where a browser loads no ES modules.
#   cmake -DOUT=steps.js -DDIR=web/steps -DPARTS=state,trace,... -P join.cmake
# Each part declares one namespace object (const Trace = (() => { ... return {...}; })();)
# that uses only the parts joined before it.
string(REPLACE "," ";" parts "${PARTS}")
set(script "// steps.js: joined at build time from web/steps/, one part per job; edit those.\n")
string(APPEND script "(function () {\n'use strict';\n")
foreach(part ${parts})
  file(READ ${DIR}/${part}.js text)
  string(APPEND script "\n// ==== ${part}.js ====\n\n${text}")
endforeach()
string(APPEND script "})();\n")
file(WRITE ${OUT} "${script}")
