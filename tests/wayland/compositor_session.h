// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QColor>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/child_process.h"
#include "tests/platform/x11_test_support.h"
#include "tests/shell/shell_support.h"
#include "tests/wayland/virtual_pointer.h"

// What the Wayland tests ask the compositor, and the pictures they take of its output, never
// through the code under test: sway over its own IPC (swaymsg) and through grim, KWin through its
// screenshot interface on the session bus.
namespace orvane::testing {

// The compositor of the session that tests/wayland/session-start started.
inline bool underKWin() {
    return qgetenv("ORVANE_TEST_COMPOSITOR") == "kwin";
}

// Why the Wayland tests cannot run here, or nothing inside the session.
inline std::optional<std::string> sessionUnavailable() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        (underKWin() || !qEnvironmentVariableIsEmpty("SWAYSOCK")))
        return std::nullopt;
    const QByteArray folder = qgetenv("ORVANE_DESKTOP_SESSION");
    QFile reason(QString::fromLocal8Bit(folder) + QStringLiteral("/unavailable"));
    if (!folder.isEmpty() && reason.open(QIODevice::ReadOnly))
        return reason.readAll().trimmed().toStdString();
    return "no Wayland session: run this test through ctest, whose \"wayland\" fixture starts "
           "sway headless with XWayland, a session bus and dunst";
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

// The whole workspace as KWin draws it: its screenshot interface writes the raw pixels into a
// pipe and describes them in its answer.
inline QImage kwinScreenshot() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    QDBusInterface kwin(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                        QStringLiteral("org.kde.KWin.ScreenShot2"));
    const QDBusReply<QVariantMap> reply =
        kwin.call(QStringLiteral("CaptureWorkspace"), QVariantMap{},
                  QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
    ::close(ends[1]);
    QFile pipe;
    QByteArray pixels;
    if (pipe.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        pixels = pipe.readAll();
    else
        ::close(ends[0]);
    if (!reply.isValid() || reply.value().value("type").toString() != QLatin1String("raw"))
        return {};
    const QVariantMap info = reply.value();
    const int width = info.value("width").toInt(), height = info.value("height").toInt();
    const int stride = info.value("stride").toInt();
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(stride) * height)
        return {};
    const QImage view(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride,
                      static_cast<QImage::Format>(info.value("format").toInt()));
    return view.convertToFormat(QImage::Format_RGB32);
}

// A picture of the whole output, also kept under screens/ in the build folder for people to
// look at; a null image when grim failed.
inline QImage picture(const std::string& name) {
    const auto folder = std::filesystem::path(ORVANE_BINARY_DIR) / "screens";
    std::filesystem::create_directories(folder);
    const std::string prefix = underKWin() ? "wayland-kwin-" : "wayland-";
    const QString file = QString::fromStdString((folder / (prefix + name + ".png")).string());
    QFile::remove(file);
    if (underKWin()) {
        QImage image = kwinScreenshot();
        if (!image.isNull())
            image.save(file);
        return image;
    }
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
    SwayClient(const QString& program, const QStringList& arguments)
        : process_(program, arguments) {}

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
    ChildProcess process_;
};

}  // namespace orvane::testing
