# The GNOME Shell extension (data/gnome-shell/): GNOME 43 and 44 load an extension as a
# script, 45 and later as a module, and one folder cannot serve both, so each variant is made
# from the same bridge. The build folder holds both, trusting the installed program and the
# one built here (the tests and `scripts/run` use them); installed is only the variant of the
# release built on, trusting only the installed program.
set(VERBALOOM_GNOME_SHELL_UUID verbaloom@verbaloom.app CACHE INTERNAL "The GNOME Shell extension's id")
set(gnome_shell_source ${PROJECT_SOURCE_DIR}/data/gnome-shell)

if(NOT DEFINED CACHE{VERBALOOM_GNOME_SHELL_VARIANT})
  # Debian 12 ships GNOME 43; later releases ship 45 or newer.
  set(variant module)
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
    if(codename STREQUAL "VERSION_CODENAME=bookworm")
      set(variant legacy)
    endif()
  endif()
  set(VERBALOOM_GNOME_SHELL_VARIANT ${variant} CACHE STRING
      "Which GNOME Shell extension to install: legacy (GNOME 43, 44) or module (45 and later)")
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${gnome_shell_source}/bridge.js ${gnome_shell_source}/extension-legacy.js
  ${gnome_shell_source}/extension-module.js ${gnome_shell_source}/metadata.json.in)
file(READ ${gnome_shell_source}/bridge.js gnome_shell_bridge)
# In the build folder's copies: where the configured prefix installs the program.
set(gnome_shell_installed_program ${CMAKE_INSTALL_FULL_BINDIR}/verbaloom)

# verbaloom_gnome_shell_extension(<folder> <variant> <trusted executables as JSON>)
function(verbaloom_gnome_shell_extension folder variant executables)
  if(variant STREQUAL legacy)
    set(shell_versions "\"43\", \"44\"")
    set(bridge "${gnome_shell_bridge}")
  else()
    set(shell_versions "\"45\", \"46\", \"47\", \"48\", \"49\"")
    set(bridge "${gnome_shell_bridge}\nexport {VerbaloomBridge};\n")
  endif()
  set(uuid ${VERBALOOM_GNOME_SHELL_UUID})
  set(version ${PROJECT_VERSION})
  file(READ ${gnome_shell_source}/metadata.json.in template)
  string(CONFIGURE "${template}" metadata @ONLY)
  file(GENERATE OUTPUT ${folder}/metadata.json CONTENT "${metadata}")
  file(GENERATE OUTPUT ${folder}/bridge.js CONTENT "${bridge}")
  file(GENERATE OUTPUT ${folder}/extension.js
       INPUT ${gnome_shell_source}/extension-${variant}.js)
endfunction()

set(gnome_shell_build ${CMAKE_BINARY_DIR}/gnome-shell)
foreach(variant legacy module)
  verbaloom_gnome_shell_extension(
    ${gnome_shell_build}/${variant}/${VERBALOOM_GNOME_SHELL_UUID} ${variant}
    "[\"${gnome_shell_installed_program}\", \"$<TARGET_FILE:verbaloom>\"]")
endforeach()
# The installed copy trusts the program where it is installed, which is known only then
# (`cmake --install --prefix` may differ from the configured prefix): its metadata is written
# at install time.
set(gnome_shell_install ${gnome_shell_build}/install/${VERBALOOM_GNOME_SHELL_UUID})
verbaloom_gnome_shell_extension(${gnome_shell_install} ${VERBALOOM_GNOME_SHELL_VARIANT}
  "[\"@VERBALOOM_EXEC@\"]")
install(CODE "
  set(VERBALOOM_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/verbaloom\")
  configure_file(\"${gnome_shell_install}/metadata.json\"
                 \"${gnome_shell_build}/installed/metadata.json\" @ONLY)
")
install(FILES ${gnome_shell_install}/bridge.js ${gnome_shell_install}/extension.js
              ${gnome_shell_build}/installed/metadata.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/${VERBALOOM_GNOME_SHELL_UUID})
