// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/save_file.h"
#include "tests/platform/x11_test_support.h"
#include "tests/posix/temp_folder.h"

namespace orvane::testing {

// The real orvane program in the shared test desktop, with a home of its own.
class OrvaneProcess {
  public:
    OrvaneProcess() = default;
    OrvaneProcess(const OrvaneProcess&) = delete;
    OrvaneProcess& operator=(const OrvaneProcess&) = delete;
    ~OrvaneProcess() { stop(); }

    std::filesystem::path home() const { return home_.path(); }
    std::filesystem::path saveFile() const { return home_ / ".local/share/Orvane/orvane.json"; }
    std::filesystem::path settingsFile() const { return home_ / ".config/Orvane/session.ini"; }

    void writeState(const OrvaneState& state) const {
        std::filesystem::create_directories(saveFile().parent_path());
        std::ofstream(saveFile(), std::ios::binary) << SaveFile::encode(state).value();
    }
    std::optional<OrvaneState> readState() const {
        auto decoded = SaveFile::decode(readFile(saveFile()));
        if (!decoded)
            return std::nullopt;
        return std::move(decoded).value();
    }

    // Starts orvane; extra environment values (XDG_CURRENT_DESKTOP, say) may be given.
    bool start(const QProcessEnvironment& extra = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = QString::fromStdString(home_.path().string());
        environment.insert("HOME", home);
        environment.insert("XDG_DATA_HOME", home + "/.local/share");
        environment.insert("XDG_CONFIG_HOME", home + "/.config");
        environment.remove("XDG_CURRENT_DESKTOP");
        // The test program's own choice; a user's session seldom sets one.
        environment.remove("QT_QPA_PLATFORM");
        for (const QString& key : extra.keys())
            environment.insert(key, extra.value(key));
        process_.setProcessEnvironment(environment);
        process_.setProgram(QStringLiteral(ORVANE_BINARY_DIR "/orvane"));
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QString::fromStdString((home_ / "orvane.log").string()));
        process_.start();
        return process_.waitForStarted();
    }

    // The home folders of this one, for a start that must share them.
    QProcessEnvironment homeEnvironment() const {
        QProcessEnvironment environment;
        const QString home = QString::fromStdString(home_.path().string());
        environment.insert("HOME", home);
        environment.insert("XDG_DATA_HOME", home + "/.local/share");
        environment.insert("XDG_CONFIG_HOME", home + "/.config");
        return environment;
    }

    // What it wrote on standard error.
    std::string log() const { return readFile(home_ / "orvane.log"); }

    std::int64_t processId() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }

    // Asks it to quit as a logout does, and waits; the exit code, or nothing when it hung.
    std::optional<int> terminate() {
        if (!running())
            return process_.exitCode();
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!waitForExit())
            return std::nullopt;
        return process_.exitCode();
    }

    bool waitForExit(int milliseconds = 10'000) {
        return eventually([&] { return process_.state() == QProcess::NotRunning; }, milliseconds);
    }

    void kill() {
        if (!running())
            return;
        process_.kill();
        process_.waitForFinished();
    }

    void stop() {
        if (running() && !terminate())
            kill();
    }

  private:
    TempFolder home_;
    QProcess process_;
};

}  // namespace orvane::testing
