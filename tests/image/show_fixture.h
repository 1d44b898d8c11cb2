// Test helper: a show package written to a scratch folder, holding a
// project text and the given files, opened as the player opens it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/file_stream.h"
#include "package/package_writer.h"
#include "package/show_locator.h"
#include "support/temp_dir.h"

namespace zol::test {

struct TShowFixture {
  // MAIN: lines for the project's [Main] section; ROTATIONS: lines of
  // [RotationState] (';"name"=code').
  static std::string Project(const std::string& main, const std::vector<std::string>& rotations = {}) {
    std::string text = "\xEF\xBB\xBF[Main]\r\nZolVersion=5.6\r\n" + main;
    if (!rotations.empty()) {
      text += "[RotationState]\r\n";
      for (const std::string& line : rotations) text += line + "\r\n";
    }
    return text;
  }

  // Writes a package of FILES (name, bytes) into DIR and gives its path.
  static std::string Write(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files,
                           TPackageOptions options = {}) {
    TPackageWriter writer(std::move(options));
    for (const auto& [name, bytes] : files) writer.Add(name, bytes);
    const std::string path = dir / "show.zolshow";
    auto out = MakeRef<TFileStream>(path, TFileStream::Mode::Create);
    writer.Write(*out, 0);
    return path;
  }

  // One stored file as the package holds it: BYTES already in METHOD's form
  // (0 as is, 1 raw deflate, 2 ciphered or anything else), and the size the
  // directory claims for it (-1: the real one).
  struct TEntry {
    std::string name;
    std::string bytes;
    int method = 0;
    int64_t claimedSize = -1;
  };

  // Writes a package of ENTRIES by hand, whatever they hold, into DIR.
  static std::string WriteEntries(const TempDir& dir, const std::vector<TEntry>& entries) {
    std::string bytes, listing;
    for (const TEntry& entry : entries) {
      const int64_t size = entry.claimedSize >= 0 ? entry.claimedSize : int64_t(entry.bytes.size());
      listing += "[" + entry.name + "]\r\n_ps=" + std::to_string(bytes.size()) +
                 "\r\n_sz=" + std::to_string(size) + "\r\n_pm=" + std::to_string(entry.method) + "\r\n";
      bytes += entry.bytes;
    }
    const int64_t start = int64_t(bytes.size());
    bytes += DeflateRaw(listing);
    for (int i = 0; i < 8; ++i) bytes += char(uint64_t(start) >> (8 * i));
    bytes += ".dne";
    return dir.Write("entries.zolshow", bytes);
  }
};

}  // namespace zol::test
