# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages, the AppStream metainfo and the files a Debian package carries in its doc
# folder. The pages are written for scdoc; the build turns them into roff and compresses them
# as Debian's policy asks (gzip -9, no name or time stamp, so a rebuild gives the same bytes).
find_program(ORVANE_SCDOC scdoc REQUIRED)
find_program(ORVANE_GZIP gzip REQUIRED)

set(orvane_filter ${PROJECT_SOURCE_DIR}/cmake/Filter.cmake)
set(orvane_documents)

# orvane_compressed(INPUT OUTPUT): OUTPUT is INPUT through gzip -9n.
function(orvane_compressed input output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -Dprogram=${ORVANE_GZIP} -Doption=-9n -Dinput=${input}
            -Doutput=${output} -P ${orvane_filter}
    DEPENDS ${input} ${orvane_filter}
    VERBATIM)
endfunction()

foreach(page orvane pivlo orvane-dock-guard)
  set(source ${PROJECT_SOURCE_DIR}/data/man/${page}.1.scd)
  set(configured ${PROJECT_BINARY_DIR}/man/${page}.1.scd)
  set(roff ${PROJECT_BINARY_DIR}/man/${page}.1)
  configure_file(${source} ${configured} @ONLY)
  add_custom_command(
    OUTPUT ${roff}
    COMMAND ${CMAKE_COMMAND} -Dprogram=${ORVANE_SCDOC} -Dinput=${configured} -Doutput=${roff}
            -P ${orvane_filter}
    DEPENDS ${configured} ${orvane_filter}
    VERBATIM)
  orvane_compressed(${roff} ${roff}.gz)
  list(APPEND orvane_documents ${roff}.gz)
  install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# A native package's changelog: changelog.gz, not changelog.Debian.gz.
set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
orvane_compressed(${PROJECT_SOURCE_DIR}/data/debian/changelog ${changelog})
list(APPEND orvane_documents ${changelog})
add_custom_target(orvane-documents ALL DEPENDS ${orvane_documents})

install(FILES ${PROJECT_SOURCE_DIR}/data/app.orvane.Orvane.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Debian's place, named after the package rather than the project.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvane)
