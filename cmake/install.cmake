# Installing the programs, their man pages and desktop entries, and the Debian package.
include(GNUInstallDirs)

install(TARGETS miravel ostrand kelvash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES share/man/man1/miravel.1 share/man/man1/ostrand.1 share/man/man1/kelvash.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES share/applications/miravel.desktop share/applications/ostrand.desktop
              share/applications/kelvash.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# `cpack -G DEB` in the build tree. The runtime dependencies come from dpkg-shlibdeps run on
# the installed binaries, so they follow whatever GL, GLU and GLUT the build linked.
set(CPACK_PACKAGE_NAME torvenne-lines)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Torvenne")
set(CPACK_PACKAGE_CONTACT "Torvenne developers <developers@torvenne.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "watch straight lines being rasterised point by point")
# Lines of the long description, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Three small interactive OpenGL programs, miravel, ostrand and kelvash, that draw the"
       "segment dragged with the mouse with the integer incremental (Bresenham) algorithm,"
       "one point and one flush at a time, so the segment can be seen growing on screen."
       "miravel draws thin lines, ostrand thick ones, and kelvash spreads slanted ones into"
       "a row of separate squares.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
