#pragma once
// Where tests write what a person may want to look at: PNG snapshots under the build
// folder (SNAPSHOT_DIR, set per test executable), never in the source tree.
#include <filesystem>
#include <string>

#ifndef SNAPSHOT_DIR
#error "SNAPSHOT_DIR names the build folder's snapshot directory"
#endif

// The path of a snapshot file called Name, its folder made when missing.
inline std::string SnapshotPath(const std::string& Name) {
    std::filesystem::create_directories(SNAPSHOT_DIR);
    return (std::filesystem::path(SNAPSHOT_DIR) / Name).string();
}
