// Fuzzes animated GIFs as video clips: the frame table, the clock of its
// delays and loop count, frames composed with disposals in and out of order
// (key frames, restarts), the RGBA, planes and grey copies, and the sheet of
// all frames. Nothing may crash, hang or read outside the input.
#include <cstddef>
#include <cstdint>

#include "foundation/memory_stream.h"
#include "image/gif_atlas_store.h"
#include "video/gif_video_source.h"
#include "video/yuv_image.h"

namespace {
constexpr int64_t kMaxFuzzPixels = int64_t(1) << 18;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto stream = zol::MakeRef<zol::TMemoryStream>();
  stream->Write(data, size);
  stream->SetPosition(0);
  zol::TRef<zol::TGifVideoSource> source = zol::TGifVideoSource::Open(*stream, "fuzz.gif");
  if (!source || int64_t(source->Width()) * source->Height() > kMaxFuzzPixels) return 0;
  const zol::TVideoPath paths[] = {zol::TVideoPath::RGBA, zol::TVideoPath::Planes, zol::TVideoPath::Greyscale};
  const int32_t last = source->FrameCount() - 1;
  const int32_t order[] = {0, 3, 1, 25, 12, last, 2, last / 2};
  for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i) {
    auto image = zol::MakeRef<zol::TYUVImage>(source->Width(), source->Height(), paths[i % 3]);
    source->GetFrame(order[i], *image);
  }
  auto bitmap = zol::MakeRef<zol::TPixelImage>(source->Width(), source->Height(), zol::TPixelFormat::kARGB32);
  source->GetFrame24(1, *bitmap);
  if (source->Animator().FrameCount() <= 64) {
    stream->SetPosition(0);
    if (zol::TRef<zol::TBitmapStore> sheet = zol::TGifAtlasStore::Open(*stream, "fuzz.gif|framesatlas"))
      if (int64_t(sheet->Width()) * sheet->Height() <= kMaxFuzzPixels * 4) sheet->GetBitmap(1);
  }
  return 0;
}
