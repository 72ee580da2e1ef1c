# SPDX-License-Identifier: GPL-3.0-or-later
# `make deb`: a Debian package of what the install rules put in place, under /usr.
#
# Depends: the runtime packages of scripts/bootstrap (fonts, icon themes, the Qt SVG plugins,
# dbus: all loaded at run time, so no library scan finds them), plus the packages of the shared
# libraries the programs link, which dpkg-shlibdeps works out from the binaries.
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/bootstrap --runtime
  OUTPUT_VARIABLE orvane_runtime_packages
  OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[ \t\r\n]+" ", " orvane_runtime_packages "${orvane_runtime_packages}")

# A native package: built from the project's own tree, so its version is the project's, without a
# Debian revision, and its changelog is data/debian/changelog, whose newest entry must be this
# version.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/debian/changelog orvane_changelog_head LIMIT_COUNT 1)
if(NOT orvane_changelog_head MATCHES "^orvane \\(([^)]+)\\)")
  message(FATAL_ERROR "data/debian/changelog: no 'orvane (VERSION)' at the top")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "data/debian/changelog is at ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_CONTACT "Orvane maintainers <maintainers@orvane.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "floating taskbar with reminders, coins and pets")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Orvane puts a floating taskbar on one edge of the screen, with an\n"
    "application launcher, groups of applications, folders and websites,\n"
    "pinned applications, a battery indicator and a clock. While it runs it\n"
    "switches the desktop's dock to auto-hide and puts the setting back on\n"
    "quit, and it keeps other windows clear of its bar.\n"
    "\n"
    "Around the bar sits a small reward game: reminder goals at exact or\n"
    "dice-chosen times, coins for checking them off and for active use, and\n"
    "virtual pets bought with the coins. Pivlo, the companion launcher, opens\n"
    "Orvane's reminder planner.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${orvane_runtime_packages}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The dock backends run these tools where their desktops are; neither is needed elsewhere.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xfconf, libglib2.0-bin")
include(CPack)
