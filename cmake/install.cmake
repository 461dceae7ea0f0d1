# Installing the programs with their man pages, desktop entries, icons and AppStream data,
# and the licence. The Debian package is made from this install by debhelper
# (debian/), which also strips the binaries, compresses the pages and works out the
# dependencies; an install by hand gets the files as they are.
include(GNUInstallDirs)

set(PROGRAMS miravel ostrand kelvash)
# Terminal commands: a binary and a man page each, no desktop entry, icon or metainfo.
set(COMMANDS torvenne-steps)

install(TARGETS ${PROGRAMS} ${COMMANDS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program ${PROGRAMS})
  install(FILES share/applications/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES share/icons/hicolor/scalable/apps/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES share/metainfo/org.torvenne.${program}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()
foreach(name ${PROGRAMS} ${COMMANDS})
  install(FILES share/man/man1/${name}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# An install by hand carries the licence; the Debian packages get their copyright and
# changelog from debhelper instead (debian/not-installed).
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/torvenne-lines)
