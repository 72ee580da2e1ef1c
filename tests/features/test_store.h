// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/save_file.h"
#include "core/store.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fakes.h"

namespace orvane::testing_support {

// A store over in-memory files and fakes for everything else. Start it with no save file, with a
// saved state, or blocked (over a file that cannot be decoded); failWrites() makes every later
// save fail the way a full disk does.
class StoreTest : public ::testing::Test {
  protected:
    OrvaneStore& start() {
        store_ = std::make_unique<OrvaneStore>(
            StoreServices{files, clock, timers, notifications, input, applications});
        return *store_;
    }

    OrvaneStore& start(const OrvaneState& saved) {
        writeSave(SaveFile::encode(saved).value());
        return start();
    }

    OrvaneStore& startBlocked() {
        writeSave("{\"goals\":");
        return start();
    }

    void failWrites() { files.writeFailure = platform::FakeFiles::always("the disk is full"); }

    std::filesystem::path saveFile() const { return files.home / "Orvane" / "orvane.json"; }

    // What the file holds now, decoded.
    OrvaneState saved() const { return SaveFile::decode(files.files.at(saveFile())).value(); }

    OrvaneStore& store() { return *store_; }
    const OrvaneState& state() const { return store_->state().get(); }

    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;

  private:
    void writeSave(const std::string& bytes) {
        ASSERT_TRUE(files.createFolders(saveFile().parent_path()).ok());
        ASSERT_TRUE(files.writeAtomically(saveFile(), bytes).ok());
        files.writes = 0;
    }

    std::unique_ptr<OrvaneStore> store_;
};

}  // namespace orvane::testing_support
