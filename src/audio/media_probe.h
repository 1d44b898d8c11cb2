// The format probe: reads the start of an audio stream and its name and
// tells which decoder reads it, where its audio data lies and how long it
// plays. Called on the loader thread; the stream is the caller's.
#pragma once

#include <string_view>

#include "audio/media_info.h"
#include "foundation/ref.h"
#include "foundation/stream.h"

namespace zol {

// The RIFF walk alone: PCM, ADPCM, float and MPEG-in-RIFF WAV files.
bool ProbeWav(TStream& stream, TMediaInfo& info);

// Type None when nothing here reads the stream.
TMediaInfo ProbeMedia(TRef<TStream> stream, std::string_view name);

}  // namespace zol
