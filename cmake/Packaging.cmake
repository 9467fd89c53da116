# The Debian package (scripts/package): manual pages and the package's documentation,
# installed with the program, and CPack's DEB generator over the whole installation.
find_program(GZIP gzip REQUIRED)

set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(packaging_gz)
# Debian wants them compressed at the highest level and without a time stamp (-n), so that
# the same sources give the same package.
foreach(source man/verbaloom.1 man/verbaloom-send.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  set(gz ${packaging_out}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/data/${source} > ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${source}
    VERBATIM)
  list(APPEND packaging_gz ${gz})
endforeach()
add_custom_target(verbaloom_packaging_docs ALL DEPENDS ${packaging_gz})

install(FILES ${packaging_out}/verbaloom.1.gz ${packaging_out}/verbaloom-send.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A package without a separate upstream keeps its one changelog as changelog.gz.
install(FILES ${packaging_out}/changelog.gz ${PROJECT_SOURCE_DIR}/data/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verbaloom)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verbaloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Verbaloom)
set(CPACK_PACKAGE_CONTACT "Verbaloom <support@verbaloom.app>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR into the staging tree, so that files written when installing (the
# D-Bus service file names the program) see the real prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pop-up translator for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Verbaloom translates the text selected in any program when a modifier key\n"
    "is pressed twice, text copied to the clipboard and text typed into its small\n"
    "window, through the Google, Yandex, Microsoft and PROMT online services,\n"
    "and reads texts and translations aloud with espeak-ng.\n"
    "verbaloom-send hands text to it from scripts and desktop shortcuts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# A package built on Debian 12 runs only there (its libraries' names), one built on 13 only
# there (newer C and C++ libraries, Qt): the version says which, as Debian's own builds for a
# release do, e.g. 1.2~deb13u1. Elsewhere the plain version.
set(VERBALOOM_PACKAGE_VERSION ${PROJECT_VERSION})
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_release_id REGEX "^ID=")
  file(STRINGS /etc/os-release os_release_version REGEX "^VERSION_ID=")
  string(REGEX REPLACE "^VERSION_ID=\"?([0-9]+).*" "\\1" os_release_version "${os_release_version}")
  if(os_release_id MATCHES "^ID=\"?debian\"?$" AND os_release_version MATCHES "^[0-9]+$")
    set(VERBALOOM_PACKAGE_VERSION ${PROJECT_VERSION}~deb${os_release_version}u1)
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_VERSION ${VERBALOOM_PACKAGE_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # verbaloom_<package version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://verbaloom.app)
# Libraries the binaries link come from dpkg-shlibdeps. What is loaded at run time is
# invisible to it: libcurl (opened by its SONAME with the first request), Qt's platform
# plugins for X11 and Wayland, xclip, which verbaloom-send reads the selection with, and the
# voices espeak-ng reads from its data folder (libespeak-ng1 and Qt Multimedia are linked).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, qt6-qpa-plugins, qt6-wayland, xclip, espeak-ng-data")
# Without a session bus the program runs, but nothing can hand it text. The offline service
# runs the Apertium engine and its installed language pairs; without them it says so. The
# speaker buttons play through a sound server; without one the window says so.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "default-dbus-session-bus | dbus-session-bus, apertium, apertium-eng-spa, pipewire-pulse | pulseaudio")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
