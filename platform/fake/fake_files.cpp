// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/fake_files.h"

#include <functional>

namespace orvane::platform {

namespace fs = std::filesystem;

namespace {

// The knob's description when it is set, clearing a one-time failure.
std::optional<std::string> take(std::optional<FakeFiles::Failure>& failure) {
    if (!failure)
        return std::nullopt;
    // Copied out before the reset below, which destroys the Failure that holds the text.
    std::string description = failure->description;
    if (!failure->every)
        failure.reset();
    return description;
}

}  // namespace

bool FakeFiles::exists(const fs::path& path) const {
    // Paths are compared as written, element by element, with no clean-up: "/a/../b" does not find
    // "/b".
    return files.contains(path) || folders.contains(path);
}

Status FakeFiles::createFolders(const fs::path& path) {
    if (auto description = take(createFoldersFailure))
        return Error{*description};
    // Grows one element at a time: "/a/b" is tried as "/", "/a" and "/a/b". If a file stands at
    // "/a/b", the call fails but "/a" stays created.
    fs::path prefix;
    for (const fs::path& part : path) {
        prefix /= part;
        if (files.contains(prefix))
            return Error{"cannot create folder " + prefix.string() + ": a file is in the way"};
        folders.insert(prefix);
    }
    return success();
}

Result<std::string> FakeFiles::readAll(const fs::path& path) const {
    // The knob is mutable so that this const read can still clear a one-time failure.
    if (auto description = take(readFailure))
        return Error{*description};
    const auto found = files.find(path);
    if (found == files.end())
        return Error{"cannot read " + path.string() + ": no such file or directory"};
    return found->second;
}

std::optional<FileStamp> FakeFiles::stamp(const fs::path& path) const {
    const auto found = files.find(path);
    if (found == files.end())
        return std::nullopt;
    // Device and inode are always 0, so only the content tells stamps apart: rewriting the same
    // bytes gives an equal stamp, and so do two files with the same content.
    return FileStamp{0, 0, static_cast<std::int64_t>(found->second.size()),
                     static_cast<std::int64_t>(std::hash<std::string>{}(found->second))};
}

Status FakeFiles::writeAtomically(const fs::path& path, std::string_view bytes) {
    // Counted before any check, so that refused writes show up as well.
    ++writes;
    if (auto description = take(writeFailure))
        return Error{*description};
    // Only the direct parent is looked up. Folders are not created on the way, so createFolders
    // has to come first.
    if (!folders.contains(path.parent_path())) {
        return Error{"cannot create a temporary file in " + path.parent_path().string() +
                     ": no such file or directory"};
    }
    if (folders.contains(path))
        return Error{"cannot replace " + path.string() + ": a folder is in the way"};
    files[path] = std::string(bytes);
    return success();
}

Status FakeFiles::keepCopy(const fs::path& file, const fs::path& copy) {
    const auto found = files.find(file);
    if (found == files.end())
        return Error{"cannot keep a copy of " + file.string() + ": no such file or directory"};
    if (!folders.contains(copy.parent_path()))
        return Error{"cannot keep a copy as " + copy.string() + ": no such file or directory"};
    // Covers files and folders alike, and makes keeping a file as a copy of itself fail too.
    if (exists(copy))
        return Error{"cannot keep a copy as " + copy.string() + ": a file is in the way"};
    // The bytes are duplicated, so a later write to either name does not show through the other.
    files[copy] = found->second;
    return success();
}

Status FakeFiles::moveAside(const fs::path& from, const fs::path& to) {
    const auto found = files.find(from);
    if (found == files.end())
        return Error{"cannot move " + from.string() + ": no such file or directory"};
    // One message serves both cases, a missing parent folder and a taken target. Moving a file
    // onto itself ends here too, because the target exists.
    if (!folders.contains(to.parent_path()) || exists(to))
        return Error{"cannot move " + from.string() + " to " + to.string() +
                     ": a file is in the way"};
    // Inserting into a std::map leaves its iterators valid, so `found` can still be read after the
    // new key is added. The old key is erased only once its bytes have moved.
    files[to] = std::move(found->second);
    files.erase(from);
    return success();
}

Status FakeFiles::remove(const fs::path& path) {
    // list() names subfolders as well as files, so a folder holding just an empty folder is
    // refused too.
    if (folders.contains(path) && !list(path).empty())
        return Error{"cannot remove " + path.string() + ": directory not empty"};
    // Erasing a key that is not there does nothing, so removing a missing path succeeds.
    files.erase(path);
    folders.erase(path);
    return success();
}

std::vector<std::string> FakeFiles::list(const fs::path& folder) const {
    std::vector<std::string> names;
    if (!folders.contains(folder))
        return names;
    auto collect = [&](const fs::path& entry) {
        // The parent of "/" is "/" itself; without the second test the root would be listed as its
        // own entry.
        if (entry.parent_path() == folder && entry != folder)
            names.push_back(entry.filename().string());
    };
    for (const auto& [path, bytes] : files)
        collect(path);
    for (const auto& path : folders)
        collect(path);
    return names;
}

}  // namespace orvane::platform
