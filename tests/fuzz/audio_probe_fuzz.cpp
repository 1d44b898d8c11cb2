// libFuzzer target for the WAV and MPEG probes and their converters: any
// bytes, named as a WAV or an MP3, must probe and then decode a bounded
// amount (then silence) without crashing or hanging.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/converter_factory.h"
#include "audio/media_probe.h"
#include "audio/mpeg_probe.h"
#include "foundation/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zol;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> block(10000);
  for (int kind = 0; kind < 2; ++kind) {
    TRef<TStream> stream = MakeRef<TMemoryStream>(bytes);
    TMediaInfo info;
    const bool known = kind == 0 ? ProbeWav(*stream, info) : ProbeMpeg(*stream, 0, 0, info);
    if (!known || info.type == TMediaType::AdpcmWav) continue;
    if (kind == 1) {
      info.dataOffset = info.mpeg.frameOffset;
      info.dataSize = info.mpeg.audioBytes;
    }
    TRef<TStream> source = OpenSourceStream(
        "x", [&](std::string_view) { return stream; }, info);
    if (!source) continue;
    std::unique_ptr<TWavConverter> converter = CreateConverter(source, kind == 0 ? "x.wav" : "x.mp3", info);
    if (!converter || !converter->Open(info)) continue;
    for (int i = 0; i < 2 && converter->Fill(block.data(), block.size()); ++i) {
    }
    converter->Seek(int32_t(size % 5000));
    converter->Fill(block.data(), block.size());
  }
  return 0;
}
