# Debian's hardening flags for Release and package builds.
#
# HARDENING=ON compiles and links every target as `dpkg-buildflags` does with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all: stack protector, fortified libc calls, format
# checks, position-independent executables, and a read-only relocation table bound at start
# (relro and bind-now). It is on by default in Release builds only, so the RelWithDebInfo
# trees the tests build keep their flags, and it stays off beside the sanitizers, whose
# interceptors the fortified calls would bypass, and in the browser build, where they are
# for an ELF loader and a libc that WebAssembly does not have.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT SANITIZE AND NOT EMSCRIPTEN)
  set(HARDENING_DEFAULT ON)
else()
  set(HARDENING_DEFAULT OFF)
endif()
option(HARDENING "Build with Debian's hardening flags" ${HARDENING_DEFAULT})

if(HARDENING)
  if(SANITIZE OR EMSCRIPTEN)
    message(FATAL_ERROR "HARDENING goes with neither SANITIZE nor the browser build")
  endif()
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # That compiles the static libraries with -fPIC, as if for a shared library whose functions
  # another could replace, so the compiler stops inlining plotPoint into the drawing sink
  # (raster/plot.cpp; docs/benchmarks.md says what it cost). They only ever go into these
  # executables, where nothing is replaced.
  add_compile_options(-fno-semantic-interposition)
  # _FORTIFY_SOURCE works only on optimised code, which Release is.
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
