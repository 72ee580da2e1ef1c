// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvane::testing {

// A program the test starts for itself, its output discarded, killed when the test ends.
class ChildProcess {
  public:
    ChildProcess(const QString& program, const QStringList& arguments) {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        process_.waitForStarted();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        process_.kill();
        process_.waitForFinished();
    }

    std::int64_t processId() const { return process_.processId(); }

    // Its standard input, for programs that read a script there.
    void write(const QByteArray& bytes) {
        process_.write(bytes);
        process_.waitForBytesWritten();
    }

  private:
    QProcess process_;
};

}  // namespace orvane::testing
