# What `cmake --install` puts where (GNUInstallDirs, relative to the prefix), and the Debian
# package CPack makes of it (scripts/package).
#
#   bin/                                   tonwacht, tonwacht-box, Pegelwerk
#   share/tonwacht/pic/                    the rating pictures drawn by mkpics
#   share/tonwacht/autostart/              tonwacht.desktop with Exec=tonwacht /tray, to copy
#                                          into ~/.config/autostart
#   share/applications/tonwacht.desktop
#   share/icons/hicolor/scalable/apps/     tonwacht.svg
#   share/icons/hicolor/<n>x<n>/apps/      tonwacht.png, drawn by mkicons
#   share/man/man1/                        tonwacht.1, tonwacht-box.1, Pegelwerk.1
#
# The programs find the pictures from their own folder: <bin>/../share/tonwacht/pic/.

set(dist ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS tonwacht tonwacht-box Pegelwerk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(installed_pictures)
foreach(score RANGE 0 9)
  list(APPEND installed_pictures ${CMAKE_BINARY_DIR}/pic/app_${score}.jpg)
endforeach()
install(FILES ${installed_pictures} DESTINATION ${CMAKE_INSTALL_DATADIR}/tonwacht/pic)
install(FILES ${dist}/autostart/tonwacht.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/tonwacht/autostart)
install(FILES ${dist}/tonwacht.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${dist}/icons/tonwacht.svg DESTINATION ${icon_theme}/scalable/apps)
foreach(size IN LISTS TONWACHT_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/tonwacht.png
          DESTINATION ${icon_theme}/${size}x${size}/apps)
endforeach()

# the manual pages carry the project's version
foreach(page tonwacht tonwacht-box Pegelwerk)
  configure_file(${dist}/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonwacht)
set(CPACK_PACKAGE_VENDOR "Tonwacht")
set(CPACK_PACKAGE_CONTACT "Tonwacht maintainers <tonwacht@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "call monitor for FRITZ!Box routers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# the long description below the summary line; CPack indents it and marks the empty line
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tonwacht listens on the call monitor port of a FRITZ!Box router and shows
every call in its window, as a tray balloon and in a call journal. It names
callers from your own phone book and an online rating service, runs an action
of your choice for incoming calls and shows the router's status.

The package also holds tonwacht-box, a command line for the router's status,
login, phone book, ring block and reconnect, and Pegelwerk, which reads the
router's traffic counters.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the window needs a Qt platform plugin (xcb, wayland), which no library links to;
# "open" goes through xdg-open
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
