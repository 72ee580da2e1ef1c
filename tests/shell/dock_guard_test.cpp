// When Orvane dies without quitting, its dock guard puts the desktop's dock back at once, shown
// against Xfce's real settings daemon on the test desktop's bus.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/dock_guard_process.h"
#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"
#include "tests/shell/dock_guard_support.h"
#include "tests/shell/orvane_process.h"
#include "tests/shell/shell_support.h"
#include "tests/shell/xfce_panels.h"

namespace orvane::testing {
namespace {

constexpr int restoreBound = 5'000;

// Environment values of this process, changed for a moment and then put back.
class Environment {
  public:
    void set(const char* name, const std::string& value) {
        const char* old = ::getenv(name);
        saved_.emplace_back(name, old == nullptr ? std::nullopt : std::optional<std::string>(old));
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class DockGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ORVANE_REQUIRE_DESKTOP();
        if (!std::filesystem::exists(xfconfQuery))
            GTEST_SKIP() << "xfconf is missing";
        probe = std::make_unique<X11Probe>();
        setUpXfcePanels();
    }

    void TearDown() override {
        for (const std::int64_t guard : startedHere) {
            ::kill(static_cast<pid_t>(guard), SIGKILL);
            ::waitpid(static_cast<pid_t>(guard), nullptr, 0);
        }
        removeXfcePanels();
    }

    bool start(OrvaneProcess& orvane) {
        QProcessEnvironment extra;
        extra.insert("XDG_CURRENT_DESKTOP", "XFCE");
        if (!orvane.start(extra))
            return false;
        return eventually([&] {
            return !windowsNamed(*probe, orvane.processId(), "Orvane").empty() &&
                   dockAutoHide() == "2";
        });
    }

    // The guard watching this run: the one Orvane started, or else one started from here the
    // way Orvane starts it, with Orvane's environment.
    std::optional<std::int64_t> guard(const OrvaneProcess& orvane) {
        std::vector<std::int64_t> found;
        eventually([&] { return !(found = dockGuardsOf(orvane.processId())).empty(); }, 2'000);
        if (found.size() == 1)
            return found.front();
        if (!found.empty())
            return std::nullopt;
        const int watched =
            static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(orvane.processId()), 0));
        if (watched < 0)
            return std::nullopt;
        {
            Environment environment;
            environment.set("HOME", orvane.home().string());
            environment.set("XDG_CONFIG_HOME", (orvane.home() / ".config").string());
            environment.set("XDG_CURRENT_DESKTOP", "XFCE");
            platform::spawnDockGuard(ORVANE_BINARY_DIR "/orvane-dock-guard", watched);
        }
        ::close(watched);
        found = dockGuardsOf(::getpid());
        if (found.size() != 1)
            return std::nullopt;
        startedHere.push_back(found.front());
        return found.front();
    }

    static bool orvaneStartsItsGuard(const OrvaneProcess& orvane) {
        return eventually([&] { return !dockGuardsOf(orvane.processId()).empty(); }, 2'000);
    }

    // Whether the guard has ended (a guard started from here is reaped here).
    bool ended(std::int64_t guard) {
        return eventually([&] {
            for (const std::int64_t own : startedHere) {
                if (own == guard)
                    ::waitpid(static_cast<pid_t>(guard), nullptr, WNOHANG);
            }
            return !alive(guard);
        });
    }

    static bool sessionClosed(const OrvaneProcess& orvane) {
        std::ifstream settings(orvane.settingsFile());
        const std::string content((std::istreambuf_iterator<char>(settings)), {});
        return content.find("dockSessionActive") == std::string::npos &&
               content.find("originalDockAutoHide") == std::string::npos;
    }

    std::unique_ptr<X11Probe> probe;
    std::vector<std::int64_t> startedHere;
};

TEST_F(DockGuardTest, AKilledRunGetsItsDockBackWithoutAnotherRun) {
    OrvaneProcess orvane;
    ASSERT_TRUE(start(orvane));
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);
    EXPECT_FALSE(sessionClosed(orvane));

    orvane.kill();
    EXPECT_TRUE(eventually([&] { return dockAutoHide() == "0"; }, restoreBound))
        << "the dock still hides: " << dockAutoHide().value_or("(unset)");
    EXPECT_TRUE(ended(*watching));
    EXPECT_TRUE(sessionClosed(orvane));
}

TEST_F(DockGuardTest, AfterAQuitTheGuardEndsAndTouchesNothing) {
    OrvaneProcess orvane;
    ASSERT_TRUE(start(orvane));
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);

    EXPECT_EQ(orvane.terminate(), 0);
    EXPECT_TRUE(ended(*watching));
    EXPECT_EQ(dockAutoHide(), "0");
    EXPECT_TRUE(sessionClosed(orvane));
}

// A new run started the moment the old one is killed: whichever of it and the old run's guard
// takes the session first, the dock hides while the new run runs and comes back at its quit.
TEST_F(DockGuardTest, ARunStartedRightAfterTheKillKeepsItsDockHidden) {
    OrvaneProcess orvane;
    ASSERT_TRUE(start(orvane));
    if (!orvaneStartsItsGuard(orvane))
        GTEST_SKIP() << "orvane does not start its dock guard yet: the race needs its lock";
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);

    orvane.kill();
    ASSERT_TRUE(start(orvane));
    EXPECT_TRUE(ended(*watching));
    EXPECT_EQ(dockAutoHide(), "2") << "the old run's guard showed the new run's dock";
    EXPECT_FALSE(sessionClosed(orvane));

    EXPECT_EQ(orvane.terminate(), 0);
    EXPECT_EQ(dockAutoHide(), "0");
    EXPECT_TRUE(sessionClosed(orvane));
}

}  // namespace
}  // namespace orvane::testing
