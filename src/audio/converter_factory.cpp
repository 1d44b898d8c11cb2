/*
 * Opens a probed source and picks its decoder. Embedded MPEG is opened from its data chunk, and
 * each media type maps to a converter, with the FFmpeg-backed one taking ADPCM, WMA and the media
 * wrapper's types.
 */
#include "audio/converter_factory.h"

#include "audio/ffmpeg_converter.h"
#include "audio/mpeg_converter.h"
#include "audio/vorbis_converter.h"
#include "foundation/assertion.h"

namespace zol {

TRef<TStream> OpenSourceStream(std::string_view name, const TOpenStreamCallback& open,
                               const TMediaInfo& info) {
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  // In the shifted view offset 0 is the data chunk's start, where the probe's MPEG offsets are
  // counted from.
  return info.embeddedMpeg ? wrapper.OpenShifted(name, open, info.dataOffset) : wrapper.Open(name, open);
}

std::unique_ptr<TWavConverter> CreateConverter(TRef<TStream> stream, std::string_view name,
                                               const TMediaInfo& info) {
  switch (info.type) {
    case TMediaType::PcmWav:
    case TMediaType::FloatWav:
      return std::make_unique<TWavConverter>(std::move(stream));
    case TMediaType::Mpeg:
      return std::make_unique<TMpegConverter>(std::move(stream));
    case TMediaType::Ogg:
      return std::make_unique<TVorbisConverter>(std::move(stream));
    // ADPCM, WMA and the rest: FFmpeg's decoders through the media wrapper.
    case TMediaType::AdpcmWav:
    case TMediaType::Wma:
    case TMediaType::MediaWrapper:
      // The name goes along because this converter reads the "?n" stream number from it.
      return std::make_unique<TFFMpegConverter>(std::move(stream), std::string(name));
    case TMediaType::None:
    case TMediaType::Composite:
      return nullptr;
  }
  // Reached only with a value outside the enumeration.
  ZOL_CHECK_FAILED("Assertion failure");
}

}  // namespace zol
