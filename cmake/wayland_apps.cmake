# SPDX-License-Identifier: GPL-3.0-or-later
# Orvane's Wayland services (platform/wayland, the layer-shell plugin in its own folder aside): the
# globals probe, the running list from the compositor's toplevel list, idle time. Their protocol
# code is generated with wayland-scanner from the wlroots protocol definitions fetched by
# scripts/fetch-wayland-sources and from the wayland-protocols package. Where something is missing
# the services are left out with one message and Orvane builds for X11 (XWayland) alone.
# Sets ORVANE_WAYLAND_SERVICES and, when on, the library platform_wayland.

set(ORVANE_WAYLAND_SERVICES OFF)
set(wayland_wlroots_protocols ${PROJECT_SOURCE_DIR}/.cache/sources/wlroots/protocol)
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
pkg_get_variable(wayland_protocols_dir wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner)

set(wayland_protocols
    ${wayland_wlroots_protocols}/wlr-foreign-toplevel-management-unstable-v1.xml
    ${wayland_wlroots_protocols}/idle.xml
    ${wayland_protocols_dir}/staging/ext-idle-notify/ext-idle-notify-v1.xml)
# The list-only toplevel protocol came with wayland-protocols 1.34; older systems go without.
set(wayland_ext_toplevels
    ${wayland_protocols_dir}/staging/ext-foreign-toplevel-list/ext-foreign-toplevel-list-v1.xml)

set(wayland_missing)
if(NOT WAYLAND_CLIENT_FOUND)
  list(APPEND wayland_missing "libwayland-client (libwayland-dev)")
endif()
if(NOT WAYLAND_SCANNER)
  list(APPEND wayland_missing "wayland-scanner (libwayland-dev)")
endif()
if(NOT wayland_protocols_dir)
  list(APPEND wayland_missing "wayland-protocols")
endif()
foreach(protocol IN LISTS wayland_protocols)
  if(NOT EXISTS ${protocol})
    list(APPEND wayland_missing ${protocol})
  endif()
endforeach()

if(wayland_missing)
  list(JOIN wayland_missing ", " wayland_missing)
  message(STATUS "Orvane's Wayland services are left out (Orvane runs through XWayland there): "
                 "missing ${wayland_missing}; scripts/bootstrap fetches them")
  return()
endif()

set(ORVANE_WAYLAND_SERVICES ON)
enable_language(C)
set(wayland_generated ${CMAKE_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${wayland_generated})
set(wayland_generated_sources)
if(EXISTS ${wayland_ext_toplevels})
  list(APPEND wayland_protocols ${wayland_ext_toplevels})
  set(wayland_has_ext_toplevels 1)
else()
  set(wayland_has_ext_toplevels 0)
endif()
foreach(protocol IN LISTS wayland_protocols)
  get_filename_component(stem ${protocol} NAME_WE)
  add_custom_command(
    OUTPUT ${wayland_generated}/${stem}-client-protocol.h ${wayland_generated}/${stem}-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${protocol} ${wayland_generated}/${stem}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${protocol} ${wayland_generated}/${stem}-protocol.c
    DEPENDS ${protocol}
    VERBATIM)
  list(APPEND wayland_generated_sources ${wayland_generated}/${stem}-client-protocol.h
       ${wayland_generated}/${stem}-protocol.c)
endforeach()

# Only this folder's own files: the layer-shell plugin and the panel's session hooks have their
# own build.
file(GLOB wayland_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/wayland/*.cpp
     ${PROJECT_SOURCE_DIR}/platform/wayland/*.h)
list(FILTER wayland_sources EXCLUDE REGEX "/panel_session\\.(h|cpp)$")
add_library(platform_wayland STATIC ${wayland_sources} ${wayland_generated_sources})
target_include_directories(platform_wayland PUBLIC ${PROJECT_SOURCE_DIR}
                           PRIVATE ${wayland_generated})
target_link_libraries(platform_wayland PUBLIC platform PRIVATE PkgConfig::WAYLAND_CLIENT)
target_compile_definitions(platform_wayland PUBLIC ORVANE_WAYLAND_SERVICES=1
                           PRIVATE ORVANE_EXT_TOPLEVELS=${wayland_has_ext_toplevels})
message(STATUS "Orvane's Wayland services are built (list-only toplevels: "
               "${wayland_has_ext_toplevels})")
