// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ini_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/scratch_folder.h"

namespace orvane::platform {
namespace {

using orvane::testing::ScratchFolder;

// Gives the raw text of the file, to check the form on disk and not only what the class reads
// back. A missing file gives an empty string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class IniSettingsTest : public ::testing::Test {
  protected:
    ScratchFolder scratch;
    // Built from scratch, so it must stay declared after it. The fixture does not make the
    // "Orvane" folder, which leaves that to the first write.
    std::filesystem::path file = scratch.path() / "Orvane" / "session.ini";
};

// Each value is written by one instance and read by a fresh one, as the next run would.
TEST_F(IniSettingsTest, TextsSurviveIntoAnotherInstanceUnchanged) {
    // Many of these hold characters that INI files give a meaning of their own: commas,
    // semicolons, equals signs, quotes, backslashes, a leading hash, outer spaces and line breaks.
    // The empty text must come back as a text, not as an absent value.
    const std::vector<std::string> values = {"1",           "0",
                                             "missing",     "",
                                             "a, b",        "@Variant(QString)",
                                             " padded ",    "x=y;z",
                                             "\"quoted\"",  "line\nbreak",
                                             "back\\slash", "Grüße 🪙",
                                             "#comment",    "true"};
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Each value has its own key, so the file grows with every round and the later writes must
        // cope with the earlier values in it.
        const std::string key = "Orvane.value" + std::to_string(index);
        // The writer is a temporary that is gone at the end of the statement, so the value must be
        // in the file by then for the new reader to find it.
        IniSettings(file).setText(key, values[index]);
        EXPECT_EQ(IniSettings(file).text(key), values[index]) << key;
    }
}

TEST_F(IniSettingsTest, KeepsDottedKeysAsTheyAre) {
    IniSettings writer(file);
    writer.setText("Orvane.originalDockAutoHide", "0");
    writer.setBoolean("Orvane.dockSessionActive", true);

    IniSettings reader(file);
    EXPECT_EQ(reader.text("Orvane.originalDockAutoHide"), "0");
    EXPECT_EQ(reader.boolean("Orvane.dockSessionActive"), true);
    // The dot is a plain part of the key and opens no group, so the part before it is not a key.
    EXPECT_EQ(reader.text("Orvane"), std::nullopt);
    const std::string written = contents(file);
    // The raw file must show the whole dotted key on one line, with the value unquoted.
    EXPECT_NE(written.find("Orvane.originalDockAutoHide=0"), std::string::npos) << written;
    EXPECT_NE(written.find("Orvane.dockSessionActive=true"), std::string::npos) << written;
}

TEST_F(IniSettingsTest, ReadsBooleansOnlyFromTrueAndFalse) {
    IniSettings settings(file);
    settings.setBoolean("Orvane.on", true);
    settings.setBoolean("Orvane.off", false);
    settings.setText("Orvane.one", "1");
    EXPECT_EQ(settings.boolean("Orvane.on"), true);
    EXPECT_EQ(settings.boolean("Orvane.off"), false);
    // The text "1" is neither "true" nor "false", so it gives no boolean rather than true.
    EXPECT_EQ(settings.boolean("Orvane.one"), std::nullopt);
    EXPECT_EQ(settings.boolean("Orvane.absent"), std::nullopt);
    // A boolean is stored as the word itself and can be read as text too.
    EXPECT_EQ(settings.text("Orvane.on"), "true");
}

TEST_F(IniSettingsTest, RemovalReachesTheFileAtOnce) {
    IniSettings first(file);
    first.setBoolean("Orvane.dockSessionActive", true);
    IniSettings second(file);
    // The second instance has read the value before it is removed, so a copy it kept from that
    // read would show up below.
    ASSERT_EQ(second.boolean("Orvane.dockSessionActive"), true);
    first.remove("Orvane.dockSessionActive");
    // The same instance is asked again, without being made anew, and must already see the removal
    // made through the other one.
    EXPECT_EQ(second.boolean("Orvane.dockSessionActive"), std::nullopt);
    EXPECT_EQ(IniSettings(file).text("Orvane.dockSessionActive"), std::nullopt);
}

TEST_F(IniSettingsTest, SeveralKeysReachTheFileInOneWrite) {
    IniSettings first(file);
    // Written beforehand to show that neither the joint write nor the joint removal touches other
    // keys.
    first.setText("Orvane.kept", "yes");
    first.setTexts(
        {{"Orvane.originalDockAutoHide", "missing"}, {"Orvane.dockSessionActive", "true"}});
    IniSettings second(file);
    EXPECT_EQ(second.text("Orvane.originalDockAutoHide"), "missing");
    // Written as the text "true" by setTexts(), it reads as a boolean like one stored by
    // setBoolean().
    EXPECT_EQ(second.boolean("Orvane.dockSessionActive"), true);

    first.removeAll({"Orvane.dockSessionActive", "Orvane.originalDockAutoHide"});
    EXPECT_EQ(second.text("Orvane.originalDockAutoHide"), std::nullopt);
    EXPECT_EQ(second.text("Orvane.dockSessionActive"), std::nullopt);
    EXPECT_EQ(IniSettings(file).text("Orvane.kept"), "yes");
}

TEST(SessionSettingsPath, FollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may change the text that saved points to. From then on
    // saved is only compared with null and never read.
    const std::string restore = saved == nullptr ? "" : saved;
    ::setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
    EXPECT_EQ(sessionSettingsPath(), "/tmp/config/Orvane/session.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative XDG_CONFIG_HOME is passed over as if unset, so the path starts from ".config" in
    // the home folder, or from "/.config" when HOME is not set.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(sessionSettingsPath(),
              std::filesystem::path(home == nullptr ? "/" : home) / ".config/Orvane/session.ini");
    // Unset and empty are kept apart, so the tests that follow see the environment as it was.
    if (saved == nullptr) {
        ::unsetenv("XDG_CONFIG_HOME");
    } else {
        ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    }
}

}  // namespace
}  // namespace orvane::platform
