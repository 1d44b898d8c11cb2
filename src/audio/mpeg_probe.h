// The MPEG audio probe: finds the first of two consecutive valid frame
// headers after an ID3v2 tag, reads a Xing/Info tag, and works out the
// duration and the frame timing the MPEG converter seeks with. Any thread
// (the stream is the caller's).
#pragma once

#include <cstdint>

#include "audio/media_info.h"
#include "foundation/stream.h"

namespace zol {

// Probes STREAM from START; RIFFBITRATE (bits per second, 0 for none) is
// the rate a RIFF header gives for embedded MPEG. Fills INFO's MPEG fields,
// duration and format; false when no frame pair is found.
bool ProbeMpeg(TStream& stream, int64_t start, int32_t riffBitRate, TMediaInfo& info);

}  // namespace zol
