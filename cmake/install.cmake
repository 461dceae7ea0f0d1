# Installing the programs with their man pages, desktop entries, icons and AppStream data,
# the licence and changelog, and the Debian package.
include(GNUInstallDirs)

set(PACKAGE_NAME torvenne-lines)
set(PROGRAMS miravel ostrand kelvash)
# Terminal commands: a binary and a man page each, no desktop entry, icon or metainfo.
set(COMMANDS torvenne-steps)
set(PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${PACKAGE_NAME})
set(CPACK_PACKAGE_CONTACT "Torvenne developers <developers@torvenne.invalid>")

install(TARGETS ${PROGRAMS} ${COMMANDS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, `cmake --install --strip`) also drops the compiler's .comment
# notes, as Debian's own packaging does: they only name the compiler.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${PROGRAMS} ${COMMANDS})
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${file}\"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"objcopy failed on \${file}\")
      endif()
    endforeach()
  endif()
")

# Man pages and the changelog are installed gzipped at the highest level, without a time
# stamp, so the same sources give the same package.
set(GZIPPED_FILES)
function(add_gzipped source output)
  set(plain ${CMAKE_CURRENT_BINARY_DIR}/${output})
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source} VERBATIM)
  set(GZIPPED_FILES ${GZIPPED_FILES} ${plain}.gz PARENT_SCOPE)
endfunction()

foreach(program ${PROGRAMS})
  add_gzipped(share/man/man1/${program}.1 share/man/man1/${program}.1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/share/man/man1/${program}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES share/applications/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES share/icons/hicolor/scalable/apps/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES share/metainfo/org.torvenne.${program}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

foreach(command ${COMMANDS})
  add_gzipped(share/man/man1/${command}.1 share/man/man1/${command}.1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/share/man/man1/${command}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

add_gzipped(share/doc/changelog share/doc/changelog)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/share/doc/changelog.gz DESTINATION ${PACKAGE_DOCDIR})
add_custom_target(gzipped_docs ALL DEPENDS ${GZIPPED_FILES})

# The machine-readable copyright file carries LICENSE's grant, so the two cannot drift
# apart: every line indented by one space, blank lines as " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
file(READ LICENSE LICENSE_TEXT)
string(FIND "${LICENSE_TEXT}" "Permission is hereby granted" grant)
string(SUBSTRING "${LICENSE_TEXT}" ${grant} -1 LICENSE_TEXT)
string(STRIP "${LICENSE_TEXT}" LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" LICENSE_TEXT "${LICENSE_TEXT}")
string(REPLACE "\n" "\n " LICENSE_TEXT " ${LICENSE_TEXT}")
configure_file(share/doc/copyright.in share/doc/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/share/doc/copyright DESTINATION ${PACKAGE_DOCDIR})

# `cpack -G DEB` in the build tree. The runtime dependencies come from dpkg-shlibdeps run on
# the installed binaries, so they follow whatever GL, GLU and GLUT the build linked.
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Torvenne")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "watch straight lines being rasterised point by point")
# Lines of the long description as dpkg shows them, each within 80 columns once dpkg has
# indented it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Three small interactive OpenGL programs, miravel, ostrand and kelvash,"
       "that draw the segment dragged with the mouse with the integer incremental"
       "(Bresenham) algorithm, one point and one flush at a time, so the segment"
       "can be seen growing on screen. miravel draws thin lines, ostrand thick"
       "ones, and kelvash spreads slanted ones into a row of separate squares."
       "torvenne-steps prints in a terminal each step of the line, circle and"
       "ellipse rasterisers: the decision value tested and the point chosen.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The archive's time stamps from the commit, so that a package can be rebuilt to the same bytes.
configure_file(cmake/package_epoch.cmake.in package_epoch.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/package_epoch.cmake)
include(CPack)
