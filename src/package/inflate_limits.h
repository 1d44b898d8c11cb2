// How far compressed data of a package may inflate. A few kilobytes of
// deflate data can stand for gigabytes, so every inflation stops at a ceiling
// while it runs, long before memory is at risk. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zol {

// The directory, held whole in memory as text, as a tree for listings and
// again in a listing's report: at most 64 MiB once inflated, or the package
// counts as damaged. Half the project-text limit, because a directory at that
// limit took a listing past 600 MB; real directories need some 70 bytes a file.
inline constexpr int64_t kMaxDirectoryBytes = int64_t(64) << 20;
// Lines of the directory. Listings build the directory's tree, at some 180
// bytes a line; a real package needs four lines a file.
inline constexpr int64_t kMaxDirectoryLines = int64_t(1) << 19;
// One stored file, inflated as it is read: reading further is that file's
// read error.
inline constexpr int64_t kMaxStoredFileBytes = int64_t(512) << 20;

}  // namespace zol
