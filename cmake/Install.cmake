# Installation into the standard places, and a Debian package through CPack:
#   cmake --install <build> --prefix /usr/local
#   cpack --config <build>/CPackConfig.cmake -G DEB -B <dir>
# The program finds its resources in share/tamril beside its bin/ (store/Paths).
if(NOT TARGET tamril)
  return()
endif()

# The files that describe the program to the system: the manual page and the changelog
# compressed as Debian has them (no name, no time stamp, so every build gives the same bytes).
set(TAMRIL_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
configure_file(packaging/tamril.1.in "${TAMRIL_PACKAGING_DIR}/tamril.1" @ONLY)
configure_file(packaging/changelog.in "${TAMRIL_PACKAGING_DIR}/changelog" @ONLY)
configure_file(packaging/copyright.in "${TAMRIL_PACKAGING_DIR}/copyright" @ONLY)
file(WRITE "${TAMRIL_PACKAGING_DIR}/conffiles" "/etc/xdg/autostart/tamril-agent.desktop\n")
add_custom_command(
  OUTPUT "${TAMRIL_PACKAGING_DIR}/tamril.1.gz" "${TAMRIL_PACKAGING_DIR}/changelog.gz"
  COMMAND gzip -9nkf "${TAMRIL_PACKAGING_DIR}/tamril.1" "${TAMRIL_PACKAGING_DIR}/changelog"
  DEPENDS "${TAMRIL_PACKAGING_DIR}/tamril.1" "${TAMRIL_PACKAGING_DIR}/changelog"
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(tamril_packaging DEPENDS "${TAMRIL_PACKAGING_DIR}/tamril.1.gz" "${TAMRIL_PACKAGING_DIR}/changelog.gz")
add_dependencies(tamril tamril_packaging)

# Installing (and packaging) needs the program and its resources, not the tests and benchmarks:
# build the tamril target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS tamril RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
    "${TAMRIL_RESOURCES_DIR}/Icons"
    "${TAMRIL_RESOURCES_DIR}/Places"
    "${TAMRIL_RESOURCES_DIR}/MainView.png"
    "${TAMRIL_RESOURCES_DIR}/MainView@2x.png"
    "${TAMRIL_RESOURCES_DIR}/0.wav"
    "${TAMRIL_RESOURCES_DIR}/1.wav"
    "${TAMRIL_RESOURCES_DIR}/2.wav"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tamril)
install(FILES "${PROJECT_SOURCE_DIR}/data/tamril.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY "${TAMRIL_ICONS_DIR}/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/local.tamril.tamril.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${TAMRIL_PACKAGING_DIR}/tamril.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/tamril.bash-completion"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tamril)
install(FILES "${TAMRIL_PACKAGING_DIR}/copyright" "${TAMRIL_PACKAGING_DIR}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily religious times of Iranian cities, with reminders")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TAMRIL_MAKER_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tamril)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian needs a maintainer with an e-mail address; without the maker's, packaging stops
# (CPackChecks.cmake) rather than make one up.
if(TAMRIL_MAKER_NAME AND TAMRIL_MAKER_EMAIL)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAMRIL_MAKER_NAME} <${TAMRIL_MAKER_EMAIL}>")
else()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "")
endif()
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/CPackChecks.cmake")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tamril shows the daily religious times of the cities you choose: the dawn
call to prayer, sunrise, the noon call, sunset, the evening call, religious
midnight, and tomorrow's dawn and sunrise, with the Solar Hijri date and the
day of Ramadan, one page per city in a phone-sized window.
.
It reminds you of the calls to prayer, the pre-dawn meal and the
fast-breaking with a desktop notification and a sound, also while its window
is closed, and prints a month's timetable as text, CSV, iCalendar or PDF.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${TAMRIL_PACKAGING_DIR}/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The program stripped, its debug symbols in tamril-dbgsym (CPack strips what it splits off;
# stripping before, with CPACK_STRIP_FILES, would leave nothing to split).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Fonts are found through fontconfig, not linked, so shlibdeps can't find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-ui-core, fonts-noto-core")
find_program(TAMRIL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TAMRIL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", libqt6gui6, libqt6dbus6, libqt6core6, libicu72, libsqlite3-0, libasound2, libpulse0, libsndfile1, libfontconfig1")
endif()
include(CPack)
