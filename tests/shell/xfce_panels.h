#pragma once

#include <QProcess>
#include <QStringList>
#include <optional>
#include <string>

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

}  // namespace orvane::testing
