# Installation into the standard places, and a Debian package through CPack:
#   cmake --install <build> --prefix /usr/local
#   cpack --config <build>/CPackConfig.cmake -G DEB -B <dir>
# The program finds its resources in share/tamril beside its bin/ (store/Paths).
if(NOT TARGET tamril)
  return()
endif()

# Installing (and packaging) needs the program and its resources, not the tests and benchmarks:
# build the tamril target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS tamril RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
    "${TAMRIL_RESOURCES_DIR}/Icons"
    "${TAMRIL_RESOURCES_DIR}/MainView.png"
    "${TAMRIL_RESOURCES_DIR}/MainView@2x.png"
    "${TAMRIL_RESOURCES_DIR}/0.wav"
    "${TAMRIL_RESOURCES_DIR}/1.wav"
    "${TAMRIL_RESOURCES_DIR}/2.wav"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tamril)
install(FILES "${PROJECT_SOURCE_DIR}/data/tamril.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY "${TAMRIL_ICONS_DIR}/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The agent starts with every desktop session, so reminders come while the window is closed.
# Sessions read autostart entries from /etc/xdg/autostart (and the user's ~/.config/autostart),
# never from PREFIX/etc: for the /usr package (CPack's staging prefix ends in /usr too) and for
# the /usr/local install the entry goes to /etc/xdg/autostart below the same root (DESTDIR is
# honoured); any other prefix keeps it in PREFIX/etc/xdg/autostart and says so.
set(TAMRIL_AUTOSTART_FILE "${PROJECT_SOURCE_DIR}/data/tamril-agent.desktop")
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"^(.*)/usr(/local)?/?$\")
    set(tamril_autostart \"\${CMAKE_MATCH_1}/etc/xdg/autostart\")
  else()
    set(tamril_autostart \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart\")
    message(STATUS \"The agent's autostart entry goes to \${tamril_autostart}, which a desktop session reads only when XDG_CONFIG_DIRS names \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/xdg; copy it to ~/.config/autostart otherwise\")
  endif()
  file(INSTALL DESTINATION \"\${tamril_autostart}\" TYPE FILE FILES \"${TAMRIL_AUTOSTART_FILE}\")
" COMPONENT autostart)

set(CPACK_PACKAGE_NAME tamril)
set(CPACK_PACKAGE_VENDOR "${TAMRIL_MAKER_NAME}")
set(CPACK_PACKAGE_CONTACT "${TAMRIL_MAKER_EMAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Daily religious times of Iranian cities, with reminders of the calls to prayer")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TAMRIL_MAKER_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tamril)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAMRIL_MAKER_NAME} <${TAMRIL_MAKER_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The fonts are read from their files, not linked, so shlibdeps can't find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-ui-core, fonts-noto-core")
find_program(TAMRIL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TAMRIL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", libqt6gui6, libqt6dbus6, libqt6core6, libicu72, libsqlite3-0, libasound2")
endif()
include(CPack)
