// SPDX-License-Identifier: GPL-3.0-or-later
// Listing the application folders, as the launcher does on every redraw and the running list on
// every tick. Cold: a fresh catalogue parses every file. Warm: the same catalogue asked again,
// which only looks at the folders' times. Measured on this machine's four folders, and on a
// folder of 300 generated entries with 40 translations each, closer to a full desktop.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/linux/gio_desktop_entries.h"
#include "platform/posix/posix_files.h"

namespace {

using orvane::platform::applicationFolders;
using orvane::platform::GioDesktopEntries;

// Each file carries 40 Name and 40 Comment translations, so a folder holds 300 * 80 = 24,000
// translated lines.
constexpr int generatedCount = 300;

// A folder of generated entries, dated an hour back so that none counts as just changed.
class GeneratedFolder {
  public:
    // Leaves path_ empty when mkdtemp fails, and the destructor's remove_all then finds nothing to
    // delete.
    GeneratedFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-entries-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern has to be writable and holds the real
        // folder name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        const char* languages[] = {"ar", "bg", "ca", "cs",    "da", "de", "el",    "en_GB",
                                   "es", "et", "eu", "fi",    "fr", "gl", "he",    "hr",
                                   "hu", "id", "it", "ja",    "ko", "lt", "lv",    "nb",
                                   "nl", "pl", "pt", "pt_BR", "ro", "ru", "sk",    "sl",
                                   "sr", "sv", "th", "tr",    "uk", "vi", "zh_CN", "zh_TW"};
        // Access time first, then modification time, the order utimensat expects. The folder gets
        // its own date after the loop, because creating each file in it moves its modification
        // time to now.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        for (int index = 0; index < generatedCount; ++index) {
            const std::string id = "org.example.App" + std::to_string(index);
            const auto file = path_ / (id + ".desktop");
            std::ofstream out(file);
            out << "[Desktop Entry]\nType=Application\nName=Application " << index << "\n";
            for (const char* language : languages)
                out << "Name[" << language << "]=Application " << index << " " << language << "\n"
                    << "Comment[" << language << "]=Does useful things, " << language << "\n";
            // Every tenth entry, 0, 10 and so on up to 290, is marked NoDisplay: 30 of the 300.
            out << "Exec=/bin/true %U\nIcon=" << id << "\nStartupWMClass=App" << index
                << "\nCategories=Utility;\nMimeType=text/plain;\n"
                << (index % 10 == 0 ? "NoDisplay=true\n" : "");
            // Closed before the date is set: a later flush of the buffered text would write to the
            // file and make it look new again.
            out.close();
            ::utimensat(AT_FDCWD, file.c_str(), anHourAgo, 0);
        }
        ::utimensat(AT_FDCWD, path_.c_str(), anHourAgo, 0);
    }
    // One object owns the folder; a copy's destructor would delete it while the other still uses
    // it.
    GeneratedFolder(const GeneratedFolder&) = delete;
    GeneratedFolder& operator=(const GeneratedFolder&) = delete;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~GeneratedFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The catalogue is built inside the loop, so its construction and destruction count towards the
// time along with the parsing.
void listCold(benchmark::State& state, const std::vector<std::filesystem::path>& folders) {
    std::size_t listed = 0;
    for (auto _ : state) {
        GioDesktopEntries catalogue(folders);
        catalogue.refresh();
        listed = catalogue.listed().size();
        benchmark::DoNotOptimize(listed);
    }
    // The count from the last iteration, reported beside the time to show how many entries it
    // covers.
    state.counters["listed"] = double(listed);
}

// The refresh before the loop does the parsing untimed, so that each timed refresh meets a
// catalogue already filled.
void listWarm(benchmark::State& state, const std::vector<std::filesystem::path>& folders) {
    GioDesktopEntries catalogue(folders);
    catalogue.refresh();
    std::size_t listed = 0;
    for (auto _ : state) {
        catalogue.refresh();
        listed = catalogue.listed().size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = double(listed);
}

void BM_MachineFoldersCold(benchmark::State& state) {
    listCold(state, applicationFolders(orvane::platform::PosixFiles::fromEnvironment().dataHome()));
}
BENCHMARK(BM_MachineFoldersCold)->Unit(benchmark::kMillisecond);

void BM_MachineFoldersWarm(benchmark::State& state) {
    listWarm(state, applicationFolders(orvane::platform::PosixFiles::fromEnvironment().dataHome()));
}
BENCHMARK(BM_MachineFoldersWarm)->Unit(benchmark::kMillisecond);

void BM_GeneratedFolderCold(benchmark::State& state) {
    // Written before the loop starts, so generating the files is not timed, and removed when the
    // function returns.
    const GeneratedFolder folder;
    listCold(state, {folder.path()});
}
BENCHMARK(BM_GeneratedFolderCold)->Unit(benchmark::kMillisecond);

void BM_GeneratedFolderWarm(benchmark::State& state) {
    const GeneratedFolder folder;
    listWarm(state, {folder.path()});
}
BENCHMARK(BM_GeneratedFolderWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
