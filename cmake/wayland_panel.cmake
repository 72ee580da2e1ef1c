# SPDX-License-Identifier: GPL-3.0-or-later
# The bar as a wlr-layer-shell panel when Orvane runs as a native Wayland client: a Qt Wayland
# shell-integration plugin, which is private API of QtWaylandClient. Debian ships no private
# QtWaylandClient headers, so they come from Debian's source of qt6-wayland in .cache/sources
# (scripts/fetch-wayland-sources). Private API has no stable ABI: the plugin is built only when the
# installed library is exactly the version of those headers; otherwise the panel is left out and
# Orvane runs its bar through XWayland.
#
# Sets ORVANE_LAYER_SHELL_PANEL_BUILT, and always defines the target wayland_panel_session (the
# start-up glue, with ORVANE_LAYER_SHELL_PANEL=0 when the plugin is left out) and
# wayland_panel_geometry (the plugin's plain arithmetic, tested everywhere).
option(ORVANE_LAYER_SHELL_PANEL "Build the Wayland layer-shell panel plugin when its sources are there" ON)

set(orvane_wayland_sources ${PROJECT_SOURCE_DIR}/.cache/sources)
set(orvane_layer_shell_dir ${PROJECT_SOURCE_DIR}/platform/wayland/layer_shell)
# Where the plugins' folder (wayland-shell-integration/, wayland-graphics-integration-client/)
# sits, in the build tree and installed.
set(orvane_panel_plugins_build ${PROJECT_BINARY_DIR}/plugins)
set(orvane_panel_plugins_install ${CMAKE_INSTALL_LIBDIR}/orvane/plugins)

add_library(wayland_panel_geometry STATIC ${orvane_layer_shell_dir}/panel_geometry.cpp
                                          ${orvane_layer_shell_dir}/panel_geometry.h)
target_include_directories(wayland_panel_geometry PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wayland_panel_geometry PUBLIC Qt6::Core)

# Why the panel is left out; empty when it is built.
set(orvane_panel_missing "")
function(orvane_panel_requires condition why)
  if(NOT orvane_panel_missing AND NOT ${condition})
    set(orvane_panel_missing "${why}" PARENT_SCOPE)
  endif()
endfunction()

if(NOT ORVANE_LAYER_SHELL_PANEL)
  set(orvane_panel_missing "ORVANE_LAYER_SHELL_PANEL is OFF")
endif()

if(NOT orvane_panel_missing)
  find_package(Qt6 QUIET COMPONENTS WaylandClient)
  orvane_panel_requires(Qt6WaylandClient_FOUND "Qt6WaylandClient not found (qt6-wayland-dev)")
endif()
if(NOT orvane_panel_missing)
  file(GLOB orvane_qt_wayland_dirs LIST_DIRECTORIES true ${orvane_wayland_sources}/qt6-wayland-*)
  list(LENGTH orvane_qt_wayland_dirs orvane_qt_wayland_count)
  if(orvane_qt_wayland_count EQUAL 1)
    set(orvane_qt_wayland ${orvane_qt_wayland_dirs})
    get_filename_component(orvane_qt_wayland_name ${orvane_qt_wayland} NAME)
    string(REGEX REPLACE "^qt6-wayland-" "" orvane_qt_wayland_version ${orvane_qt_wayland_name})
    if(EXISTS ${orvane_qt_wayland}/.debian-version)
      file(STRINGS ${orvane_qt_wayland}/.debian-version orvane_qt_wayland_debian LIMIT_COUNT 1)
    else()
      set(orvane_qt_wayland_debian "")
    endif()
  endif()
  orvane_panel_requires(orvane_qt_wayland
                        "no single qt6-wayland source in ${orvane_wayland_sources} (scripts/bootstrap fetches it)")
endif()
if(NOT orvane_panel_missing)
  if(NOT orvane_qt_wayland_version STREQUAL Qt6WaylandClient_VERSION)
    set(orvane_panel_missing
        "the Qt Wayland sources are ${orvane_qt_wayland_version}, the installed QtWaylandClient ${Qt6WaylandClient_VERSION}")
  elseif(NOT orvane_qt_wayland_debian MATCHES "^${Qt6WaylandClient_VERSION}-")
    set(orvane_panel_missing
        "${orvane_qt_wayland}/.debian-version says '${orvane_qt_wayland_debian}', not a revision of ${Qt6WaylandClient_VERSION}")
  endif()
endif()
if(NOT orvane_panel_missing)
  # A Debian revision may patch the private headers too: where dpkg knows the installed
  # library, its version must be the sources' to the revision.
  find_program(ORVANE_DPKG_QUERY dpkg-query)
  if(ORVANE_DPKG_QUERY)
    execute_process(COMMAND ${ORVANE_DPKG_QUERY} -W -f=\${Version} libqt6waylandclient6
                    OUTPUT_VARIABLE orvane_installed_debian RESULT_VARIABLE orvane_dpkg_result
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(orvane_dpkg_result EQUAL 0 AND NOT orvane_installed_debian STREQUAL orvane_qt_wayland_debian)
      set(orvane_panel_missing
          "libqt6waylandclient6 is ${orvane_installed_debian}, the sources ${orvane_qt_wayland_debian}")
    endif()
  endif()
endif()
if(NOT orvane_panel_missing)
  find_program(ORVANE_WAYLAND_SCANNER wayland-scanner)
  find_program(ORVANE_QTWAYLANDSCANNER qtwaylandscanner
               PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/libexec NO_DEFAULT_PATH)
  pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
  orvane_panel_requires(ORVANE_WAYLAND_SCANNER "wayland-scanner not found (libwayland-dev)")
  orvane_panel_requires(ORVANE_QTWAYLANDSCANNER "qtwaylandscanner not found (qt6-wayland-dev-tools)")
  orvane_panel_requires(WAYLAND_CLIENT_FOUND "wayland-client not found (libwayland-dev)")
endif()
set(orvane_layer_shell_xml ${orvane_wayland_sources}/wlroots/protocol/wlr-layer-shell-unstable-v1.xml)
if(NOT orvane_panel_missing AND NOT EXISTS ${orvane_layer_shell_xml})
  set(orvane_panel_missing "${orvane_layer_shell_xml} is missing")
endif()

# The forwarding layout syncqt would have built: QtWaylandClient/private/*.h including the
# sources' headers, the two feature headers, and the protocol headers those headers include
# (the protocol code itself is in the installed library).
set(orvane_private_include ${PROJECT_BINARY_DIR}/wayland_panel/include)
if(NOT orvane_panel_missing)
  set(forward ${orvane_private_include}/QtWaylandClient/private)
  file(MAKE_DIRECTORY ${forward} ${orvane_private_include}/QtWaylandGlobal/private)
  file(GLOB_RECURSE orvane_private_headers ${orvane_qt_wayland}/src/client/*_p.h)
  foreach(header IN LISTS orvane_private_headers)
    get_filename_component(name ${header} NAME)
    file(CONFIGURE OUTPUT ${forward}/${name} CONTENT "#include \"${header}\"\n")
  endforeach()

  # The features the library was configured with, from its CMake package; a feature left out
  # here stops the compile (QT_CONFIG of an undefined feature) rather than changing a layout.
  get_target_property(enabled Qt6::WaylandClient QT_ENABLED_PRIVATE_FEATURES)
  get_target_property(disabled Qt6::WaylandClient QT_DISABLED_PRIVATE_FEATURES)
  set(lines "")
  foreach(feature IN LISTS enabled)
    string(APPEND lines "#define QT_FEATURE_${feature} 1\n")
  endforeach()
  foreach(feature IN LISTS disabled)
    string(APPEND lines "#define QT_FEATURE_${feature} -1\n")
  endforeach()
  file(CONFIGURE OUTPUT ${forward}/qtwaylandclient-config_p.h CONTENT "${lines}")
  # QtWaylandGlobal's package lists no features; these two follow its configure rules.
  get_target_property(gui_features Qt6::Gui QT_ENABLED_PUBLIC_FEATURES)
  set(datadevice -1)
  if("draganddrop" IN_LIST gui_features OR "clipboard" IN_LIST gui_features)
    set(datadevice 1)
  endif()
  file(CONFIGURE OUTPUT ${orvane_private_include}/QtWaylandGlobal/private/qtwaylandglobal-config_p.h
       CONTENT "#define QT_FEATURE_wayland_client 1\n#define QT_FEATURE_wayland_datadevice ${datadevice}\n")

  set(protocols ${orvane_qt_wayland}/src/3rdparty/protocol)
  set(extensions ${orvane_qt_wayland}/src/extensions)
  foreach(xml
          ${protocols}/pointer-gestures-unstable-v1.xml ${protocols}/tablet-unstable-v2.xml
          ${protocols}/text-input-unstable-v1.xml ${protocols}/text-input-unstable-v2.xml
          ${protocols}/text-input-unstable-v4-wip.xml ${protocols}/wayland.xml
          ${protocols}/wp-primary-selection-unstable-v1.xml ${protocols}/xdg-output-unstable-v1.xml
          ${extensions}/qt-key-unstable-v1.xml ${extensions}/qt-text-input-method-unstable-v1.xml
          ${extensions}/qt-windowmanager.xml ${extensions}/surface-extension.xml
          ${extensions}/touch-extension.xml ${extensions}/hardware-integration.xml
          ${extensions}/server-buffer-extension.xml)
    get_filename_component(protocol ${xml} NAME_WLE)
    set(qt_header ${forward}/qwayland-${protocol}.h)
    set(c_header ${forward}/wayland-${protocol}-client-protocol.h)
    if(NOT EXISTS ${qt_header} OR ${xml} IS_NEWER_THAN ${qt_header})
      execute_process(COMMAND ${ORVANE_QTWAYLANDSCANNER} client-header ${xml}
                              --header-path=QtWaylandClient/private
                      OUTPUT_FILE ${qt_header} RESULT_VARIABLE result)
      execute_process(COMMAND ${ORVANE_WAYLAND_SCANNER} --include-core-only client-header
                              ${xml} ${c_header} RESULT_VARIABLE c_result)
      if(NOT result EQUAL 0 OR NOT c_result EQUAL 0)
        file(REMOVE ${qt_header} ${c_header})
        set(orvane_panel_missing "the scanners failed on ${xml}")
        break()
      endif()
    endif()
  endforeach()
endif()

# Qt's own private targets point at include folders Debian does not ship; these are the ones that
# exist (QtCore and QtGui private headers: qt6-base-private-dev).
if(NOT orvane_panel_missing)
  set(orvane_panel_includes ${orvane_private_include})
  foreach(module Core Gui)
    get_target_property(dirs Qt6::${module}Private INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND orvane_panel_includes ${dirs})
  endforeach()
  get_target_property(wayland_global_dirs Qt6::WaylandGlobalPrivate INTERFACE_INCLUDE_DIRECTORIES)
  list(APPEND orvane_panel_includes ${wayland_global_dirs})
  # One compile of what the plugin includes tells whether the layout is whole.
  set(probe ${PROJECT_BINARY_DIR}/wayland_panel/probe.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT [[
#include <QtWaylandClient/private/qwaylanddisplay_p.h>
#include <QtWaylandClient/private/qwaylandinputdevice_p.h>
#include <QtWaylandClient/private/qwaylandscreen_p.h>
#include <QtWaylandClient/private/qwaylandshellintegrationfactory_p.h>
#include <QtWaylandClient/private/qwaylandshellintegrationplugin_p.h>
#include <QtWaylandClient/private/qwaylandshellsurface_p.h>
#include <QtWaylandClient/private/qwaylandwindow_p.h>
int main() { return QtWaylandClient::QWaylandWindow::fixedToplevelPositions ? 0 : 1; }
]])
  try_compile(orvane_panel_probe ${PROJECT_BINARY_DIR}/wayland_panel/probe SOURCES ${probe}
              CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${orvane_panel_includes}"
              LINK_LIBRARIES Qt6::WaylandClient Qt6::Gui PkgConfig::WAYLAND_CLIENT
              CXX_STANDARD 20 OUTPUT_VARIABLE probe_output)
  if(NOT orvane_panel_probe)
    string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${probe_output}")
    set(orvane_panel_missing
        "the private QtWaylandClient headers do not compile (qt6-base-private-dev?): ${first_error}")
  endif()
endif()

# qtwaylandscanner and wayland-scanner code for a protocol the plugin itself speaks.
function(orvane_panel_protocol target xml)
  get_filename_component(protocol ${xml} NAME_WLE)
  set(out ${PROJECT_BINARY_DIR}/wayland_panel/protocols)
  file(MAKE_DIRECTORY ${out})
  set(generated ${out}/wayland-${protocol}-client-protocol.h ${out}/wayland-${protocol}-protocol.c
                ${out}/qwayland-${protocol}.h ${out}/qwayland-${protocol}.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${ORVANE_WAYLAND_SCANNER} --strict client-header ${xml} ${out}/wayland-${protocol}-client-protocol.h
    COMMAND ${ORVANE_WAYLAND_SCANNER} --strict private-code ${xml} ${out}/wayland-${protocol}-protocol.c
    COMMAND ${ORVANE_QTWAYLANDSCANNER} client-header ${xml} > ${out}/qwayland-${protocol}.h
    COMMAND ${ORVANE_QTWAYLANDSCANNER} client-code ${xml} > ${out}/qwayland-${protocol}.cpp
    DEPENDS ${xml}
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} PRIVATE ${out})
endfunction()

if(NOT orvane_panel_missing)
  enable_language(C)
  set(ORVANE_LAYER_SHELL_PANEL_BUILT ON)
  file(GLOB orvane_plugin_sources CONFIGURE_DEPENDS ${orvane_layer_shell_dir}/*.cpp
       ${orvane_layer_shell_dir}/*.h)
  list(REMOVE_ITEM orvane_plugin_sources ${orvane_layer_shell_dir}/panel_geometry.cpp
       ${orvane_layer_shell_dir}/panel_geometry.h)
  add_library(orvane-layer-shell MODULE ${orvane_plugin_sources})
  # The layer-shell protocol names an argument "namespace", a C++ keyword in both scanners'
  # output; argument names never reach the wire, so a copy renames it.
  file(READ ${orvane_layer_shell_xml} layer_shell_text)
  string(REPLACE "arg name=\"namespace\"" "arg name=\"name_space\"" layer_shell_text
         "${layer_shell_text}")
  set(orvane_layer_shell_copy ${PROJECT_BINARY_DIR}/wayland_panel/wlr-layer-shell-unstable-v1.xml)
  set(old_copy "")
  if(EXISTS ${orvane_layer_shell_copy})
    file(READ ${orvane_layer_shell_copy} old_copy)
  endif()
  if(NOT old_copy STREQUAL layer_shell_text)
    file(WRITE ${orvane_layer_shell_copy} "${layer_shell_text}")
  endif()
  orvane_panel_protocol(orvane-layer-shell ${orvane_layer_shell_copy})
  orvane_panel_protocol(orvane-layer-shell ${orvane_qt_wayland}/src/3rdparty/protocol/xdg-shell.xml)
  target_include_directories(orvane-layer-shell PRIVATE ${PROJECT_SOURCE_DIR} ${orvane_panel_includes})
  target_link_libraries(orvane-layer-shell PRIVATE wayland_panel_geometry Qt6::WaylandClient Qt6::Gui
                                                   PkgConfig::WAYLAND_CLIENT)
  # The protocol code is this plugin's own: Qt's xdg-shell plugin, loaded beside it, has its own.
  set_target_properties(orvane-layer-shell PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${orvane_panel_plugins_build}/wayland-shell-integration
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  install(TARGETS orvane-layer-shell
          LIBRARY DESTINATION ${orvane_panel_plugins_install}/wayland-shell-integration)

  # The client buffer integration that keeps Qt from loading EGL and Mesa: the plugin's folder
  # gives Qt both.
  set(orvane_buffers_dir ${PROJECT_SOURCE_DIR}/platform/wayland/software_buffers)
  add_library(orvane-software-buffers MODULE ${orvane_buffers_dir}/plugin.cpp)
  target_include_directories(orvane-software-buffers PRIVATE ${orvane_panel_includes})
  target_link_libraries(orvane-software-buffers PRIVATE Qt6::WaylandClient Qt6::Gui)
  set_target_properties(orvane-software-buffers PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${orvane_panel_plugins_build}/wayland-graphics-integration-client
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  install(TARGETS orvane-software-buffers
          LIBRARY DESTINATION ${orvane_panel_plugins_install}/wayland-graphics-integration-client)
  message(STATUS "Wayland panel: built against QtWaylandClient ${Qt6WaylandClient_VERSION} (${orvane_qt_wayland_debian})")
else()
  set(ORVANE_LAYER_SHELL_PANEL_BUILT OFF)
  message(STATUS "Wayland panel left out, the bar runs through XWayland: ${orvane_panel_missing}")
endif()

add_library(wayland_panel_session STATIC ${PROJECT_SOURCE_DIR}/platform/wayland/panel_session.cpp
                                         ${PROJECT_SOURCE_DIR}/platform/wayland/panel_session.h)
target_include_directories(wayland_panel_session PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wayland_panel_session PRIVATE Qt6::Core platform)
file(RELATIVE_PATH orvane_plugins_from_bin /${CMAKE_INSTALL_BINDIR} /${orvane_panel_plugins_install})
file(RELATIVE_PATH orvane_plugins_from_build ${PROJECT_BINARY_DIR} ${orvane_panel_plugins_build})
if(ORVANE_LAYER_SHELL_PANEL_BUILT)
  set(orvane_panel_define 1)
else()
  set(orvane_panel_define 0)
endif()
target_compile_definitions(wayland_panel_session PRIVATE
                           ORVANE_LAYER_SHELL_PANEL=${orvane_panel_define}
                           ORVANE_PLUGINS_FROM_BIN="${orvane_plugins_from_bin}"
                           ORVANE_PLUGINS_FROM_BUILD="${orvane_plugins_from_build}")
if(ORVANE_LAYER_SHELL_PANEL_BUILT)
  target_include_directories(wayland_panel_session PRIVATE ${orvane_panel_includes})
  target_link_libraries(wayland_panel_session PRIVATE Qt6::Gui)
  add_dependencies(wayland_panel_session orvane-layer-shell orvane-software-buffers)
endif()
