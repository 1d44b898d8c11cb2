// Fuzzes opening a show package and reading every stored file the way the
// player does: through the file accessor, pictures through the image cache
// and the picture loaders. Any bytes must open, or fail with the package's
// own error, without crashing, hanging or growing past the memory limit
// (run with -rss_limit_mb=512, see package.options). Damaged stored files
// must come back as unreadable streams and load-error pictures, never as an
// exception out of the accessor.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/file_stream.h"
#include "image/image_loaders.h"
#include "package/file_accessor.h"
#include "package/package_names.h"
#include "package/packed_file_source.h"
#include "package/zol_unpack.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path =
      (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) + "/zol-package-fuzz-" +
      std::to_string(getpid()) + ".pkg";
  return path;
}

void ReadEverything(zol::TRef<zol::TZolUnpack> package) {
  auto accessor = zol::MakeRef<zol::TFileAccessor>(zol::MakeRef<zol::TPackedFileSource>(package));
  const zol::TIniFile& directory = package->Directory();
  char buffer[4096];
  for (int i = 0; i < directory.SectionCount(); ++i) {
    const std::string name = zol::UnescapePackageName(directory.SectionAt(i)->Name());
    // Neither may raise, whatever the file holds.
    accessor->LoadImage(name);
    zol::TRef<zol::TStream> stream = accessor->OpenStream(name);
    if (!stream) continue;
    try {
      stream->GetSize();
      while (stream->Read(buffer, sizeof buffer) > 0) {
      }
      // Back to the start and again, as loaders that look at a head do.
      stream->SetPosition(0);
      stream->Read(buffer, sizeof buffer);
    } catch (const zol::EStreamError&) {
      // That file's read error (decompression errors are stream errors).
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zol::InstallImageLoaders();
  {
    auto out = zol::MakeRef<zol::TFileStream>(ScratchPath(), zol::TFileStream::Mode::Create);
    out->WriteBuffer(data, size);
  }
  try {
    auto package = zol::MakeRef<zol::TZolUnpack>(ScratchPath());
    if (package->IsOpen()) ReadEverything(package);
  } catch (const zol::EStreamError&) {
    // The package's own trailer or directory error.
  }
  return 0;
}
