# Sanitizer builds of the programs and tests.
#
# SANITIZE=ON builds every target with AddressSanitizer and UndefinedBehaviorSanitizer. No
# report is recovered from: the first one ends the process. GCC leaves float-to-int casts
# out of "undefined", so they are asked for by name (the dashed placement casts a double).
# Every executable also gets tests/sanitizer/default_options.cpp, which gives the sanitizers
# exit codes other than 1 (a right press exits with 1) and the leak suppressions, so a
# sanitized binary fails its test however it is started. Libraries get none: an executable
# made of several object libraries would hold it twice.
option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SANITIZE)
  set(SANITIZE_FLAGS -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SANITIZE_FLAGS})
  add_link_options(${SANITIZE_FLAGS})
  add_library(sanitizer_defaults INTERFACE)
  target_sources(sanitizer_defaults INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_SOURCE_DIR}/tests/sanitizer/default_options.cpp>)
  target_compile_definitions(sanitizer_defaults INTERFACE
    LSAN_SUPPRESSIONS_FILE="${CMAKE_CURRENT_SOURCE_DIR}/tests/sanitizer/lsan.supp")
  link_libraries(sanitizer_defaults)
endif()
