// SPDX-License-Identifier: GPL-3.0-or-later
// The way back from a damaged save file, through the settings window's error line: the button,
// the restore through the real store, and what every view shows afterwards.

#include <gtest/gtest.h>

#include "core/backups.h"
#include "tests/ui_settings/settings_fixture.h"
#include "tests/ui_style/pictures.h"
#include "ui/planner/pivlo_screen.h"
#include "ui/settings/pets_view.h"
#include "ui/style/restore_button.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::SettingsTest;
using testing_support::writePicture;

// Sets up a damaged save file with two backups beside it, the newer of which cannot be read. The
// tests press the restore button and then look at the store, the windows and the files, using the
// remembered damaged bytes to follow that file wherever it goes.
class RestoreButtonTest : public SettingsTest {
  protected:
    void SetUp() override {
        OrvaneState kept;
        kept.cents = 123'400;
        kept.owned = {"mouse", "fox"};
        kept.equipped = "fox";
        kept.names["fox"] = "Flick";
        const auto folder = saveFile().parent_path() / Backups::folderName;
        // The backups are written before startBlocked, so that they are in place when the store
        // starts. If one of these steps fails, gtest does not run the test body.
        ASSERT_TRUE(files.createFolders(folder));
        ASSERT_TRUE(files.writeAtomically(folder / "orvane-2026-12-20.json",
                                          SaveFile::encode(kept).value()));
        // Newer than the good backup but cut off in the middle of the JSON. It makes the tests
        // show that the date alone does not decide which backup is offered.
        ASSERT_TRUE(files.writeAtomically(folder / "orvane-2026-12-21.json", "{\"goals\""));
        startBlocked();
        // Read after startBlocked, so these are the bytes the store met when it started.
        damaged = files.files.at(saveFile());
    }

    // The damaged file wherever it is now, and under which name.
    std::vector<std::filesystem::path> damagedFiles() const {
        // Searches by content and not by name, which finds the file after a move and also shows if
        // it was copied or lost.
        std::vector<std::filesystem::path> found;
        for (const auto& [path, bytes] : files.files) {
            if (bytes == damaged)
                found.push_back(path);
        }
        return found;
    }

    std::string damaged;
    PinnedCalendar calendars{"Europe/Berlin"};
};

TEST_F(RestoreButtonTest, RestoresTheNewestReadableBackupAndEveryViewFollows) {
    SettingsScreen& settings = open(QString::fromLatin1(SettingsScreen::petShopTab));
    // A second window on the same store. Its error line and button must go away although the
    // restore is started in the settings window.
    PivloScreen planner(store(), calendars);
    planner.resize(760, 620);
    planner.show();
    QApplication::processEvents();

    RestoreButton* button = settings.restoreButton();
    ASSERT_TRUE(shown(button));
    // The 20th and not the 21st, since the newer backup does not read.
    EXPECT_EQ(button->text(), RestoreButton::caption(BackupDate{2026, 12, 20}));
    EXPECT_TRUE(button->text().startsWith(QStringLiteral("Restore the save from ")));
    EXPECT_TRUE(text(settings.errorLine()).starts_with(OrvaneStore::readFailure))
        << "the error line keeps its text";
    EXPECT_TRUE(shown(planner.restoreButton()));
    EXPECT_TRUE(writePicture(render(settings), QStringLiteral("settings-restore-offered")));

    click(button);

    EXPECT_FALSE(store().saveBlocked());
    EXPECT_FALSE(shown(settings.errorLine()));
    EXPECT_FALSE(shown(button));
    EXPECT_FALSE(shown(planner.errorLine()));
    EXPECT_FALSE(shown(planner.restoreButton()));
    // The wallet shows coins: 123'400 cents are 1234.00.
    EXPECT_EQ(settings.wallet()->text(), QStringLiteral("1234.00"));
    EXPECT_EQ(state().equipped, "fox");
    EXPECT_EQ(saved().cents, 123'400);

    const auto aside = damagedFiles();
    // Exactly one match means that the save file no longer holds the damaged bytes and that they
    // were set aside a single time.
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept byte for byte, once";
    EXPECT_TRUE(aside[0].filename().string().starts_with("orvane.damaged-")) << aside[0];
    EXPECT_EQ(aside[0].parent_path(), saveFile().parent_path());
    EXPECT_TRUE(writePicture(render(settings), QStringLiteral("settings-restored")));

    // Starts from the restored state and changes just the wallet, so 200 cents must appear as
    // "2.00" in the window that stayed open.
    OrvaneState changed = state();
    changed.cents = 200;
    EXPECT_TRUE(store().save(changed)) << "saving works again";
    EXPECT_EQ(settings.wallet()->text(), QStringLiteral("2.00"));
}

TEST_F(RestoreButtonTest, AFailedRestoreSaysWhatFailedAndLosesNothing) {
    // A damaged file of the same second already aside: it must not be replaced.
    const auto taken = store().backups().damagedPath(clock.now(), store().calendar());
    // Takes the name the restore will want for the damaged file. It is worked out from the test's
    // clock, so the click below arrives at the same path and finds it occupied.
    ASSERT_TRUE(files.writeAtomically(taken, "earlier"));
    SettingsScreen& settings = open();

    click(settings.restoreButton());

    EXPECT_TRUE(store().saveBlocked());
    EXPECT_TRUE(text(settings.errorLine()).starts_with(OrvaneStore::restoreFailurePrefix))
        << text(settings.errorLine());
    EXPECT_TRUE(shown(settings.restoreButton())) << "it can be tried again";
    // Neither file may change: the damaged save stays where it was, and the one set aside earlier
    // keeps its own content.
    EXPECT_EQ(files.files.at(saveFile()), damaged);
    EXPECT_EQ(files.files.at(taken), "earlier");
    EXPECT_TRUE(writePicture(render(settings), QStringLiteral("settings-restore-failed")));
}

TEST_F(RestoreButtonTest, NoButtonWithoutABackupThatReads) {
    // Removes the one backup that reads and leaves the cut-off one, so the folder is not empty.
    // The second start makes the store look at the files again.
    files.files.erase(saveFile().parent_path() / Backups::folderName / "orvane-2026-12-20.json");
    start();
    SettingsScreen& settings = open();
    // The error is still shown; the missing button comes from having nothing to restore, not from
    // a save file that reads.
    EXPECT_TRUE(store().saveBlocked());
    EXPECT_TRUE(shown(settings.errorLine()));
    EXPECT_FALSE(shown(settings.restoreButton()));
}

}  // namespace
}  // namespace orvane
