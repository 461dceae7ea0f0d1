# Installing the step-by-step page for use offline: the page and its module from the site
# this build writes, and the desktop entry ("Step by step") that opens the installed page in
# the user's browser from its file:// address, with its icon and AppStream data.
include(GNUInstallDirs)

set(STEPS_PAGE_DIR ${CMAKE_INSTALL_DATADIR}/torvenne-lines-steps)
set(STEPS_PAGE_URL file://${CMAKE_INSTALL_FULL_DATADIR}/torvenne-lines-steps/steps.html)
install(FILES ${WEB_SITE_DIR}/steps.html ${WEB_SITE_DIR}/steps.js ${WEB_SITE_DIR}/steps.css
              ${WEB_SITE_DIR}/steps_module.js
        DESTINATION ${STEPS_PAGE_DIR})

set(share ${PROJECT_SOURCE_DIR}/share)
configure_file(${share}/applications/torvenne-lines-steps.desktop.in
               ${CMAKE_CURRENT_BINARY_DIR}/torvenne-lines-steps.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/torvenne-lines-steps.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${share}/icons/hicolor/scalable/apps/torvenne-lines-steps.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${share}/metainfo/org.torvenne.steps.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
