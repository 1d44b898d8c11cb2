/*
 * Checks that every entry of a package reads back whole. Compressed entries are inflated until
 * their deflate data ends, and stored entries are read through their window and counted against
 * the recorded size. A failing entry is reported and counted, and the check carries on with the
 * rest.
 */
#include <cstdio>
#include <exception>

#include "package/inflate_stream.h"
#include "package/partial_stream.h"
#include "zolpack/commands.h"
#include "zolpack/package_entries.h"

namespace zol::pack {

int Verify(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("verify needs PKG");
  try {
    auto package = OpenPackageOrReport(args[0]);
    if (!package) return 1;
    int damaged = 0, files = 0;
    for (const TNamedEntry& e : PackageEntries(*package)) {
      ++files;
      try {
        // Each entry opens its own host handle.
        TRef<TStream> host = package->OpenHostHandle();
        if (!host) throw EStreamError("Cannot open file \"" + args[0] + "\"");
        char buffer[65536];
        if (e.entry.method == int32_t(TStorageMethod::Compressed)) {
          // Inflated to the end of its deflate data, which must be whole.
          auto window = MakeRef<TPartialStream>(std::move(host), e.entry.size, e.entry.position);
          auto in = MakeRef<TInflateStream>(window, -1);
          while (in->Read(buffer, sizeof buffer) > 0) {
          }
          if (!in->DataEnded()) throw EStreamError("compressed data cut short");
        } else {
          auto in =
              TZolUnpack::OpenStoredWindow(std::move(host), e.entry.method, e.entry.size, e.entry.position);
          int64_t total = 0;
          while (size_t n = in->Read(buffer, sizeof buffer)) total += int64_t(n);
          // A window that ends early yields fewer bytes than the entry records.
          if (total != e.entry.size) throw EStreamError("short read");
        }
      } catch (const std::exception& error) {
        Fail("damaged \"" + e.name + "\": " + error.what());
        ++damaged;
      }
    }
    // Reached only after every entry has been tried, so all damaged names are printed first.
    if (damaged > 0) return 1;
    printf("%s: %d files, all readable\n", args[0].c_str(), files);
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

}  // namespace zol::pack
