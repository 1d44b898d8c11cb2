// Fuzzes the media wrapper's open-and-decode path on our own stream: any
// bytes go through the guarded demuxer (no protocols, no nested opens, only
// containers that hold their media) into a frame source, which positions
// and decodes a few frames forward, backward and past the end into planes,
// RGBA and grey images. Nothing may crash, hang or read outside the input.
#include <cstddef>
#include <cstdint>

#include "foundation/memory_stream.h"
#include "video/win_video_source.h"
#include "video/yuv_image.h"

namespace {
constexpr int64_t kMaxFuzzPixels = int64_t(1) << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto stream = zol::MakeRef<zol::TMemoryStream>();
  stream->Write(data, size);
  stream->SetPosition(0);
  zol::TRef<zol::TWinVideoSource> source = zol::TWinVideoSource::Open(stream, "fuzz", 1);
  if (!source || int64_t(source->Width()) * source->Height() > kMaxFuzzPixels) return 0;
  const zol::TVideoPath paths[] = {zol::TVideoPath::Planes, zol::TVideoPath::RGBA, zol::TVideoPath::Greyscale};
  const int32_t order[] = {1, 4, 2, 40, 0, source->FrameCount() + 5};
  for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i) {
    auto image = zol::MakeRef<zol::TYUVImage>(source->Width(), source->Height(), paths[i % 3]);
    source->GetFrame(order[i], *image);
  }
  return 0;
}
