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
#   share/man/man1/                        tonwacht.1.gz, tonwacht-box.1.gz, Pegelwerk.1.gz
#   share/doc/tonwacht/                    copyright (the licence, in Debian's machine-readable
#                                          form) and changelog.gz (dist/debian/changelog)
#
# The programs find the pictures from their own folder: <bin>/../share/tonwacht/pic/.

set(dist ${PROJECT_SOURCE_DIR}/dist)
set(programs tonwacht tonwacht-box Pegelwerk)

install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# a stripped install (CPack's) also drops the compiler's version notes, as Debian's dh_strip does
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${programs})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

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

# Debian wants manual pages and changelogs compressed with gzip -9n: the best compression, and
# neither name nor time in the header, so the same text always gives the same bytes
find_program(TONWACHT_GZIP gzip REQUIRED)
function(tonwacht_gzip input output)
  execute_process(COMMAND ${TONWACHT_GZIP} -9n -c ${input} OUTPUT_FILE ${output} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${input}")
  endif()
endfunction()

# the manual pages carry the project's version
foreach(page tonwacht tonwacht-box Pegelwerk)
  configure_file(${dist}/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  tonwacht_gzip(${CMAKE_BINARY_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
# the window needs a Qt platform plugin (xcb, wayland), which no library links to; QtKeychain
# loads libsecret, its way to the Secret Service, only at run time; Qt's own texts in German
# (buttons, context menus) are loaded from qt6-translations-l10n; "open" goes through xdg-open
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The package's documentation as Debian wants it. The version has no Debian revision ("1.5",
# not "1.5-1"), which makes a native package: its changelog is changelog.gz, not
# changelog.Debian.gz. Its newest entry names the version being built.
set(doc ${CMAKE_INSTALL_DATADIR}/doc/tonwacht)
file(STRINGS ${dist}/debian/changelog newest_entry LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT newest_entry MATCHES "^tonwacht \\(${version_pattern}\\) ")
  message(FATAL_ERROR "dist/debian/changelog begins with \"${newest_entry}\": "
                      "add an entry for version ${PROJECT_VERSION} at its top")
endif()
configure_file(${dist}/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog COPYONLY)
tonwacht_gzip(${CMAKE_BINARY_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog.gz)
# the copyright file takes the licence's terms from LICENSE, each line indented by one blank
# and an empty line written as " ."
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(FIND "${licence}" "Permission is hereby granted" terms_start)
if(terms_start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT licence's terms")
endif()
string(SUBSTRING "${licence}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " TONWACHT_LICENCE_TERMS " ${terms}")
configure_file(${dist}/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${doc})

include(CPack)
