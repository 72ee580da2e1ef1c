// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/x11_test_support.h"
#include "tests/shell/shell_support.h"
#include "tests/wayland/virtual_pointer.h"

// What the Wayland tests ask sway, and the pictures they take of its output: the compositor is
// asked over its own IPC (swaymsg) and photographed with grim, never through the code under test.
namespace orvane::testing {

// Why the Wayland tests cannot run here, or nothing inside the sway session.
inline std::optional<std::string> swayUnavailable() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("SWAYSOCK"))
        return std::nullopt;
    const QByteArray folder = qgetenv("ORVANE_DESKTOP_SESSION");
    QFile reason(QString::fromLocal8Bit(folder) + QStringLiteral("/unavailable"));
    if (!folder.isEmpty() && reason.open(QIODevice::ReadOnly))
        return reason.readAll().trimmed().toStdString();
    return "no sway session: run this test through ctest, whose \"wayland\" fixture starts sway "
           "headless with XWayland, a session bus and dunst";
}

// Standard output of a tool the test relies on; nothing when it failed.
inline std::optional<QByteArray> output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(10'000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// One sway command, as a binding would run it; true when sway carried it out.
inline bool sway(const QStringList& command) {
    const auto reply = output(QStringLiteral("swaymsg"), command);
    return reply && !reply->contains("\"success\": false");
}

// A window as sway manages it: tiled or floating, native (xdg_shell) or XWayland.
struct SwayWindow {
    std::int64_t id = 0;
    std::int64_t processId = 0;
    std::string name;
    std::string shell;  // "xdg_shell" or "xwayland"
    bool floating = false;
    bool focused = false;
    Frame frame;
};

inline std::ostream& operator<<(std::ostream& out, const SwayWindow& w) {
    return out << w.shell << " \"" << w.name << "\" of " << w.processId
               << (w.floating ? " floating " : " tiled ") << w.frame;
}

inline void collectWindows(const QJsonObject& node, bool floating, std::vector<SwayWindow>& into) {
    if (node.value("pid").toInteger() > 0) {
        const QJsonObject rect = node.value("rect").toObject();
        into.push_back({node.value("id").toInteger(), node.value("pid").toInteger(),
                        node.value("name").toString().toStdString(),
                        node.value("shell").toString().toStdString(), floating,
                        node.value("focused").toBool(),
                        Frame{rect.value("x").toInt(), rect.value("y").toInt(),
                              rect.value("width").toInt(), rect.value("height").toInt()}});
    }
    for (const auto child : node.value("nodes").toArray())
        collectWindows(child.toObject(), floating, into);
    for (const auto child : node.value("floating_nodes").toArray())
        collectWindows(child.toObject(), true, into);
}

// Every window in sway's tree now. Layer surfaces (panels, notifications) are not in the tree.
inline std::vector<SwayWindow> swayWindows() {
    std::vector<SwayWindow> windows;
    if (const auto tree = output(QStringLiteral("swaymsg"), {"-r", "-t", "get_tree"}))
        collectWindows(QJsonDocument::fromJson(*tree).object(), false, windows);
    return windows;
}

inline std::vector<SwayWindow> windowsOf(std::int64_t processId) {
    std::vector<SwayWindow> found;
    for (auto& window : swayWindows()) {
        if (window.processId == processId)
            found.push_back(std::move(window));
    }
    return found;
}

inline std::optional<SwayWindow> focusedWindow() {
    for (auto& window : swayWindows()) {
        if (window.focused)
            return std::move(window);
    }
    return std::nullopt;
}

// Whether a picture shows the bare desktop: one colour all over but for the pointer, which sway
// draws into its pictures. sway commits what goes away in transactions, so a window that has left
// the tree may still be drawn for a while.
inline bool bareDesktop(const QImage& image, int pointerX, int pointerY) {
    if (image.isNull())
        return false;
    const QRect pointer(pointerX - 4, pointerY - 4, 40, 40);
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != background && !pointer.contains(x, y))
                return false;
        }
    }
    return true;
}

// A click of the test's virtual pointer, given time to land.
inline void click(VirtualPointer& pointer, int x, int y, std::uint32_t button) {
    pointer.moveTo(x, y);
    pointer.press(button);
    pointer.release(button);
    QThread::msleep(250);
}

// A picture of the whole output, also kept under screens/ in the build folder for people to
// look at; a null image when grim failed.
inline QImage picture(const std::string& name) {
    const auto folder = std::filesystem::path(ORVANE_BINARY_DIR) / "screens";
    std::filesystem::create_directories(folder);
    const QString file = QString::fromStdString((folder / ("wayland-" + name + ".png")).string());
    QFile::remove(file);
    if (!output(QStringLiteral("grim"), {file}))
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel that differs between two pictures of the same
// output, or nothing when they are alike.
inline std::optional<Frame> changedArea(const QImage& before, const QImage& after) {
    if (before.size() != after.size())
        return std::nullopt;
    int left = after.width(), top = after.height(), right = -1, bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if (a[x] == b[x])
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    return Frame{left, top, right - left + 1, bottom - top + 1};
}

// A client of the test's own in the sway session, ended with the test: a native Wayland one or
// one on XWayland.
class SwayClient {
  public:
    SwayClient(const QString& program, const QStringList& arguments) {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        process_.waitForStarted();
    }
    SwayClient(const SwayClient&) = delete;
    SwayClient& operator=(const SwayClient&) = delete;
    ~SwayClient() {
        process_.kill();
        process_.waitForFinished();
    }

    std::int64_t processId() const { return process_.processId(); }

    // Its window once sway manages it.
    std::optional<SwayWindow> window() const {
        std::optional<SwayWindow> found;
        eventually([&] {
            const auto windows = windowsOf(processId());
            if (!windows.empty())
                found = windows.front();
            return found.has_value();
        });
        return found;
    }

    bool focus() const {
        return sway({QStringLiteral("[pid=%1]").arg(processId()), QStringLiteral("focus")});
    }

  private:
    QProcess process_;
};

}  // namespace orvane::testing
