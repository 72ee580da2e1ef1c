# SPDX-License-Identifier: GPL-3.0-or-later
# What `make install` (cmake --install, PREFIX honoured) and `make deb` put on a machine: the
# three programs, a desktop entry for each program a user starts, the application icons in
# the hicolor theme, PNGs rendered from the SVGs at build time, and the documents of
# Documentation.cmake.
include(GNUInstallDirs)
include(cmake/Documentation.cmake)

install(TARGETS orvane pivlo orvane-dock-guard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The guard's helper, run by nobody else.
install(TARGETS orvane-dock-restore RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/orvane)

find_program(ORVANE_RSVG_CONVERT rsvg-convert REQUIRED)

set(orvane_icon_sizes 16 22 24 32 48 64 128 256)
set(orvane_icon_pngs)
foreach(icon app.orvane.Orvane app.orvane.Pivlo)
  foreach(size IN LISTS orvane_icon_sizes)
    # The small sizes come from a drawing made for them: fewer, larger shapes.
    if(size LESS_EQUAL 24)
      set(source ${PROJECT_SOURCE_DIR}/data/icons/${icon}-small.svg)
    else()
      set(source ${PROJECT_SOURCE_DIR}/data/icons/${icon}.svg)
    endif()
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${icon}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${ORVANE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${source}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND orvane_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${icon}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
add_custom_target(orvane-icons ALL DEPENDS ${orvane_icon_pngs})

foreach(program orvane pivlo)
  if(program STREQUAL "orvane")
    set(entry app.orvane.Orvane.desktop)
  else()
    set(entry app.orvane.Pivlo.desktop)
  endif()
  set(entry_file ${PROJECT_BINARY_DIR}/applications/${entry})
  # The entry is written when installing, when the prefix is known.
  install(CODE "
    set(entry_template \"${PROJECT_SOURCE_DIR}/data/${entry}.in\")
    set(entry_file \"${entry_file}\")
    if(IS_ABSOLUTE \"${CMAKE_INSTALL_BINDIR}\")
      set(entry_program \"${CMAKE_INSTALL_BINDIR}/${program}\")
    else()
      set(entry_program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    endif()
    include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
         TYPE FILE FILES \"${entry_file}\")
  ")
endforeach()

if(BUILD_TESTING)
  # Installs into a scratch prefix (one with a space in it) and checks the layout and entries.
  add_test(NAME install_layout
           COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-install ${PROJECT_BINARY_DIR})
  # Builds the .deb into a scratch folder and runs lintian on it.
  add_test(NAME package_lintian
           COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-package ${PROJECT_BINARY_DIR})
  # Every install, CPack's too, rewrites the build's install_manifest.txt, which the layout test
  # reads: one at a time.
  set_tests_properties(install_layout PROPERTIES LABELS install TIMEOUT 120
                                                 RESOURCE_LOCK install_manifest)
  set_tests_properties(package_lintian PROPERTIES LABELS install TIMEOUT 600
                                                  RESOURCE_LOCK install_manifest)
endif()

include(cmake/Package.cmake)
