// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/shell/orvane_process.h"
#include "tests/shell/shell_support.h"

// Xfce's panel settings on the test desktop's bus, through the real xfconf-query and the
// xfconfd it activates: the dock whose auto-hide the shell tests watch.
namespace orvane::testing {

inline constexpr const char* xfconfQuery = "/usr/bin/xfconf-query";
inline constexpr const char* dockBehaviour = "/panels/panel-2/autohide-behavior";

// The tool's output, or nothing when it failed.
inline std::optional<std::string> xfconf(const QStringList& arguments) {
    QProcess query;
    query.start(xfconfQuery, QStringList{"-c", "xfce4-panel"} + arguments);
    if (!query.waitForFinished(10'000) || query.exitCode() != 0)
        return std::nullopt;
    return query.readAllStandardOutput().trimmed().toStdString();
}

// A top panel and a bottom dock that never hides.
inline void setUpXfcePanels() {
    xfconf({"-p", "/panels", "-r", "-R"});
    xfconf({"-p", "/panels", "-n", "-a", "-t", "int", "-s", "1", "-t", "int", "-s", "2"});
    xfconf({"-p", "/panels/panel-1/position", "-n", "-t", "string", "-s", "p=6;x=0;y=0"});
    xfconf({"-p", "/panels/panel-2/position", "-n", "-t", "string", "-s", "p=10;x=0;y=0"});
    xfconf({"-p", dockBehaviour, "-n", "-t", "uint", "-s", "0"});
}

inline void removeXfcePanels() {
    xfconf({"-p", "/panels", "-r", "-R"});
}

inline std::optional<std::string> dockAutoHide() {
    return xfconf({"-p", dockBehaviour});
}

// Starts Orvane on an Xfce session; true once its bar is up, which comes after the dock is hidden.
inline bool startOnXfce(const X11Probe& probe, OrvaneProcess& orvane) {
    QProcessEnvironment extra;
    extra.insert("XDG_CURRENT_DESKTOP", "XFCE");
    if (!orvane.start(extra))
        return false;
    return eventually([&] {
        return !windowsNamed(probe, orvane.processId(), "Orvane").empty() && dockAutoHide() == "2";
    });
}

// Whether the dock session's two keys are gone from Orvane's settings file.
inline bool dockSessionClosed(const OrvaneProcess& orvane) {
    std::ifstream settings(orvane.settingsFile());
    const std::string content((std::istreambuf_iterator<char>(settings)), {});
    return content.find("dockSessionActive") == std::string::npos &&
           content.find("originalDockAutoHide") == std::string::npos;
}

}  // namespace orvane::testing
