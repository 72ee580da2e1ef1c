// SPDX-License-Identifier: GPL-3.0-or-later
// The dock backends against the real tools: xfconf-query with xfconfd on a private session bus,
// and gsettings with its keyfile backend and a stand-in schema. Nothing here touches the
// desktop the tests run in: every folder, the bus and the settings file are the test's own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/dock_backends.h"
#include "desktop/dock_session.h"
#include "platform/linux/ini_settings.h"
#include "platform/linux/process_runner.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The suites check that these paths exist and then hand the same paths to the backends, so the
// tool that was checked is the tool that runs.
constexpr const char* xfconfQuery = "/usr/bin/xfconf-query";
constexpr const char* gsettings = "/usr/bin/gsettings";
// The schema that the gsettings tests read and set directly. It has to be among those compiled
// from the fixture folder, or each gsettings call on it fails.
constexpr const char* dockSchema = "org.gnome.shell.extensions.dash-to-dock";

// Environment variables set for the life of the object; the old values come back afterwards.
class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    // A copy would put the old values back a second time, perhaps over newer ones, so copying is
    // ruled out.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        // An entry without a value stands for a variable that was not set before. It is unset
        // again, since an empty value is not the same as none.
        for (const auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void set(const std::string& name, const std::string& value) {
        // Only the first set of a name saves the old value. A second one would otherwise save the
        // value this object had set itself and bring that back at the end. The old text is copied
        // because setenv may invalidate the pointer that getenv returned.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A daemon that leaves with its bus may still be writing its files here: never throw, try again.
void removeFolder(const fs::path& folder) {
    std::error_code error;
    // The error_code overload reports failures instead of throwing. A file that appears during the
    // removal makes one attempt fail and the next one can take it; after five attempts what is
    // left stays.
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all(folder, error);
        if (!error)
            return;
    }
}

fs::path freshFolder(const std::string& name) {
    // The process id keeps test programs that run at the same time apart. Ids are reused, so a
    // folder left by an earlier process may have the same name and is removed first.
    const fs::path folder =
        fs::temp_directory_path() / ("orvane-" + name + "-" + std::to_string(::getpid()));
    removeFolder(folder);
    fs::create_directories(folder);
    return folder;
}

// Returns an empty text when all tools are there, which the suites use as their sign to go on.
// Each missing path gets a space in front, so the result can follow "missing:" directly.
std::string missingTools(const std::vector<fs::path>& tools) {
    std::string missing;
    for (const fs::path& tool : tools) {
        if (!fs::exists(tool))
            missing += " " + tool.string();
    }
    return missing;
}

// Runs enter() in a child process that then dies by SIGKILL, as a crashed run would.
void enterAndGetKilled(
    const fs::path& settingsFile,
    const std::function<std::unique_ptr<DockBackend>(platform::Processes&)>& makeBackend) {
    // The child builds its own runner, settings and backend, so nothing held in memory reaches the
    // parent. What remains after the kill is what the tools and the settings file kept.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::ProcessRunner runner;
        platform::IniSettings settings(settingsFile);
        const auto backend = makeBackend(runner);
        // The temporary session is destroyed at the end of this statement, before the signal. That
        // does no harm to the scenario, because a DockSession does not restore when it is
        // destroyed.
        DockSession(settings, *backend).enter();
        ::raise(SIGKILL);
        ::_exit(0);
    }
    // Waiting reaps the child and makes sure that it is dead before the caller looks at the dock.
    // A child that ended in another way, for instance by an exception in enter, fails the check
    // instead of passing for a killed run.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The folder, the environment and the bus are set up once and shared by all tests of the suite.
// When that setup cannot finish, it leaves a text in skipReason_ and SetUp skips each test with
// it. SetUp also puts the panel properties back to the same start, so the tests do not depend on
// their order.
class RealXfconf : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        skipReason_ = missingTools({xfconfQuery, "/usr/bin/dbus-daemon",
                                    "/usr/share/dbus-1/services/org.xfce.Xfconf.service"});
        if (!skipReason_.empty()) {
            skipReason_ = "xfconf or D-Bus is not installed (missing:" + skipReason_ +
                          "); scripts/bootstrap installs them";
            return;
        }
        folder_ = freshFolder("xfconf");
        // xfconfd is started by the bus with the bus's own environment: set it first.
        environment_ = std::make_unique<ScopedEnvironment>();
        environment_->set("HOME", folder_.string());
        environment_->set("XDG_CONFIG_HOME", (folder_ / "config").string());
        environment_->set("XDG_DATA_HOME", (folder_ / "data").string());
        environment_->set("XDG_CACHE_HOME", (folder_ / "cache").string());
        platform::ProcessRunner runner;
        // With --fork the command returns while the bus goes on in the background. Both print
        // options name descriptor 1, so the output holds the address on its first line and the
        // process id on its second.
        const platform::ProcessOutcome bus =
            runner.run("/usr/bin/dbus-daemon",
                       {"--session", "--fork", "--nopidfile", "--print-address=1", "--print-pid=1",
                        "--address=unix:path=" + (folder_ / "bus").string()},
                       10);
        std::istringstream lines(bus.output);
        std::string address;
        std::string pid;
        std::getline(lines, address);
        std::getline(lines, pid);
        if (bus.status != 0 || address.empty() || pid.empty()) {
            skipReason_ = "could not start a private dbus-daemon";
            return;
        }
        // Set only once the bus is known to run; a value above 0 is what tells the teardown that
        // there is a bus to stop.
        busPid_ = std::stoi(pid);
        // From here on, the tools started by this process inherit the address and talk to the
        // private bus, not to the one of the desktop.
        environment_->set("DBUS_SESSION_BUS_ADDRESS", address);
    }

    static void TearDownTestSuite() {
        // The order matters: the id of xfconfd can only be asked for while the bus runs and the
        // environment still points to it. The folder goes last, when both processes have been sent
        // their signals.
        if (busPid_ > 0) {
            // xfconfd saves its channels when its bus goes away, which would write into the
            // folder while it is being removed: it goes first, without saving.
            if (const auto daemon = xfconfdPid())
                ::kill(*daemon, SIGKILL);
            ::kill(busPid_, SIGTERM);
        }
        busPid_ = 0;
        environment_.reset();
        if (!folder_.empty())
            removeFolder(folder_);
    }

    void SetUp() override {
        if (!skipReason_.empty())
            GTEST_SKIP() << skipReason_;
        // Each test gets a settings file named after itself, so a session left open by one test is
        // not found by another.
        settingsFile_ =
            folder_ /
            (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini");
        // The default layout: a top panel and a bottom dock that hides intelligently.
        query({"-p", "/panels", "-r", "-R"});
        // Registers the panels 1 and 2 as an array, which -a forces; the properties set next
        // belong to these two ids.
        query({"-p", "/panels", "-n", "-a", "-t", "int", "-s", "1", "-t", "int", "-s", "2"});
        query({"-p", "/panels/panel-1/position", "-n", "-t", "string", "-s", "p=6;x=0;y=0"});
        query({"-p", "/panels/panel-2/position", "-n", "-t", "string", "-s", "p=10;x=0;y=0"});
        // This 1 is the behaviour that the backend reports as "intelligently". Panel 1 gets no
        // such property, so a test can see whether enter touched it.
        query({"-p", dockBehaviour, "-n", "-t", "uint", "-s", "1"});
    }

    // Asks the bus which process owns the xfconf name. Without an owner the bus answers with an
    // error, and the result is empty.
    static std::optional<pid_t> xfconfdPid() {
        platform::ProcessRunner runner;
        const platform::ProcessOutcome reply = runner.run(
            "/usr/bin/dbus-send",
            {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.xfce.Xfconf"},
            5);
        // "method return ...\n   uint32 1234\n"
        const auto number = reply.output.find("uint32 ");
        if (reply.status != 0 || number == std::string::npos)
            return std::nullopt;
        // The 7 skips the length of "uint32 ", and atoi stops at the line end, so "uint32 1234\n"
        // gives 1234. Text that is no number gives 0, which must not get through: kill with
        // process id 0 would signal the test's own process group.
        const int pid = std::atoi(reply.output.c_str() + number + 7);
        return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
    }

    platform::ProcessOutcome query(std::vector<std::string> arguments) {
        // Puts the channel in front of the caller's arguments, so the callers name only the
        // property and the action.
        arguments.insert(arguments.begin(), {"-c", "xfce4-panel"});
        return runner_.run(xfconfQuery, arguments, 10);
    }

    // The property's value, or nothing when it does not exist.
    std::optional<std::string> value(const std::string& property) {
        const platform::ProcessOutcome reading = query({"-p", property});
        if (reading.status != 0)
            return std::nullopt;
        // Cuts at the first line end, so "2\n" becomes "2". Without a line end, find returns npos
        // and the whole text is kept.
        return reading.output.substr(0, reading.output.find('\n'));
    }

    static constexpr const char* dockBehaviour = "/panels/panel-2/autohide-behavior";
    static constexpr const char* topBehaviour = "/panels/panel-1/autohide-behavior";

    static inline std::string skipReason_;
    static inline fs::path folder_;
    static inline std::unique_ptr<ScopedEnvironment> environment_;
    static inline pid_t busPid_ = 0;

    platform::ProcessRunner runner_;
    fs::path settingsFile_;
};

TEST_F(RealXfconf, EnterHidesTheDockAndRestorePutsItsBehaviourBack) {
    platform::IniSettings settings(settingsFile_);
    XfceDock dock(runner_, xfconfQuery);
    DockSession session(settings, dock);

    session.enter();
    // The hidden state is 2 in xfconf, while the settings keep the original as the word
    // "intelligently"; restore has to turn that word back into the 1 checked below.
    EXPECT_EQ(value(dockBehaviour), "2");
    EXPECT_EQ(value(topBehaviour), std::nullopt);  // the top panel stays as it was
    EXPECT_EQ(settings.text(DockSession::originalKey), "intelligently");
    EXPECT_EQ(settings.boolean(DockSession::marker), true);

    session.restore();
    EXPECT_EQ(value(dockBehaviour), "1");
    EXPECT_EQ(settings.text(DockSession::originalKey), std::nullopt);
    EXPECT_EQ(settings.text(DockSession::marker), std::nullopt);
}

TEST_F(RealXfconf, AMissingBehaviourIsCreatedAndRemovedAgain) {
    // Removes what SetUp created, so that the session starts without the property. Restore must
    // then remove it again; writing a default value would leave a property that was not there
    // before.
    query({"-p", dockBehaviour, "-r"});
    platform::IniSettings settings(settingsFile_);
    XfceDock dock(runner_, xfconfQuery);
    DockSession session(settings, dock);

    session.enter();
    EXPECT_EQ(value(dockBehaviour), "2");
    EXPECT_EQ(settings.text(DockSession::originalKey), "missing");
    session.restore();
    EXPECT_EQ(value(dockBehaviour), std::nullopt);
}

TEST_F(RealXfconf, AKilledRunIsRepairedByTheNextRunsQuit) {
    // Starts from 0 instead of the 1 of SetUp, so the final check proves that this value came back
    // and not the usual start value.
    query({"-p", dockBehaviour, "-n", "-t", "uint", "-s", "0"});
    enterAndGetKilled(settingsFile_, [](platform::Processes& processes) {
        return std::make_unique<XfceDock>(processes, xfconfQuery);
    });
    EXPECT_EQ(value(dockBehaviour), "2");

    // Opened only after the child is dead, so the marker and the original are read from what enter
    // had already put on disk before the kill.
    platform::IniSettings settings(settingsFile_);
    EXPECT_EQ(settings.boolean(DockSession::marker), true);
    EXPECT_EQ(settings.text(DockSession::originalKey), "0");

    XfceDock dock(runner_, xfconfQuery);
    DockSession next(settings, dock);
    next.enter();
    // The dock reads as hidden when the next run enters. Recording that state would lose the real
    // original, so the open session's "0" has to stay.
    EXPECT_EQ(settings.text(DockSession::originalKey), "0");
    next.restore();
    EXPECT_EQ(value(dockBehaviour), "0");
    EXPECT_EQ(settings.text(DockSession::marker), std::nullopt);
}

// Works like the xfconf suite but needs no bus: the keyfile backend keeps its values in a plain
// file below the suite's folder. That file is shared by the tests, so SetUp resets the key before
// each one.
class RealGsettings : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        skipReason_ = missingTools({gsettings, "/usr/bin/glib-compile-schemas"});
        if (!skipReason_.empty()) {
            skipReason_ = "gsettings is not installed (missing:" + skipReason_ +
                          "); scripts/bootstrap installs libglib2.0-bin";
            return;
        }
        folder_ = freshFolder("gsettings");
        platform::ProcessRunner runner;
        const platform::ProcessOutcome compiled =
            runner.run("/usr/bin/glib-compile-schemas",
                       {"--targetdir=" + folder_.string(), ORVANE_FIXTURES "/dash-to-dock"}, 10);
        // The folder already exists at this point, so folder_ stays set and the teardown removes
        // it although the tests are skipped.
        if (compiled.status != 0) {
            skipReason_ = "glib-compile-schemas failed on the test schema";
            return;
        }
        environment_ = std::make_unique<ScopedEnvironment>();
        environment_->set("GSETTINGS_BACKEND", "keyfile");
        // The schema was compiled into this folder, and gsettings finds it there without any
        // installed extension.
        environment_->set("GSETTINGS_SCHEMA_DIR", folder_.string());
        environment_->set("XDG_CONFIG_HOME", (folder_ / "config").string());
    }

    static void TearDownTestSuite() {
        environment_.reset();
        if (!folder_.empty())
            removeFolder(folder_);
    }

    void SetUp() override {
        if (!skipReason_.empty())
            GTEST_SKIP() << skipReason_;
        settingsFile_ =
            folder_ /
            (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini");
        // Drops a value that an earlier test may have left, such as "true" after a restore. The
        // tests then start from the schema's default, false, which counts as a dock that already
        // hides.
        ASSERT_EQ(run({"reset", dockSchema, "dock-fixed"}).status, 0);
    }

    platform::ProcessOutcome run(const std::vector<std::string>& arguments) {
        return runner_.run(gsettings, arguments, 10);
    }
    // Keeps the line end that gsettings prints, which is why the tests compare with "true\n" and
    // "false\n".
    std::string dockFixed() { return run({"get", dockSchema, "dock-fixed"}).output; }
    // What the keyfile backend stored, so that a default can be told from a written value.
    static std::string keyfile() {
        // When nothing has been stored the file may not exist. Reading then gives an empty text,
        // in which a search for the key finds nothing, as the test of the untouched dock expects.
        std::ifstream file(folder_ / "config" / "glib-2.0" / "settings" / "keyfile");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static inline std::string skipReason_;
    static inline fs::path folder_;
    static inline std::unique_ptr<ScopedEnvironment> environment_;

    platform::ProcessRunner runner_;
    fs::path settingsFile_;
};

TEST_F(RealGsettings, AFixedDockIsUnfixedForTheRunAndFixedAgain) {
    // The key has the opposite sense of hiding: true means a dock that stays visible. It is
    // therefore recorded as "0", enter sets it to false, and restore sets it to true again.
    ASSERT_EQ(run({"set", dockSchema, "dock-fixed", "true"}).status, 0);
    platform::IniSettings settings(settingsFile_);
    GnomeDock dock(runner_, gsettings);
    DockSession session(settings, dock);

    session.enter();
    EXPECT_EQ(dockFixed(), "false\n");
    EXPECT_EQ(settings.text(DockSession::originalKey), "0");
    session.restore();
    EXPECT_EQ(dockFixed(), "true\n");
    EXPECT_EQ(settings.text(DockSession::marker), std::nullopt);
}

TEST_F(RealGsettings, ADockThatAlreadyHidesIsLeftAlone) {
    platform::IniSettings settings(settingsFile_);
    GnomeDock dock(runner_, gsettings);
    DockSession session(settings, dock);

    session.enter();
    session.restore();
    // The value alone proves little, because a written false and the default false print the same.
    // Only the stored file shows that the session wrote nothing.
    EXPECT_EQ(dockFixed(), "false\n");
    EXPECT_EQ(keyfile().find("dock-fixed"), std::string::npos);  // never written
}

TEST_F(RealGsettings, AKilledRunIsRepairedByTheNextRunsQuit) {
    ASSERT_EQ(run({"set", dockSchema, "dock-fixed", "true"}).status, 0);
    enterAndGetKilled(settingsFile_, [](platform::Processes& processes) {
        return std::make_unique<GnomeDock>(processes, gsettings);
    });
    EXPECT_EQ(dockFixed(), "false\n");

    platform::IniSettings settings(settingsFile_);
    GnomeDock dock(runner_, gsettings);
    DockSession next(settings, dock);
    // The dock is already unfixed by the killed child, so the true that comes back can only stem
    // from the original kept in the settings file.
    next.enter();
    next.restore();
    EXPECT_EQ(dockFixed(), "true\n");
    EXPECT_EQ(settings.text(DockSession::originalKey), std::nullopt);
}

}  // namespace
}  // namespace orvane
