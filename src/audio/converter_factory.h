// The converter factory: the decoder for a probed stream, chosen by its
// media type. Composite descriptions get theirs from the composite hook.
// Called on the loader thread.
#pragma once

#include <memory>
#include <string_view>

#include "audio/media_info.h"
#include "audio/stream_wrapper.h"
#include "audio/wav_converter.h"

namespace zol {

// Opens NAME for decoding as INFO says: MPEG audio inside RIFF is seen from
// its data chunk on. None when it cannot be opened.
TRef<TStream> OpenSourceStream(std::string_view name, const TOpenStreamCallback& open,
                               const TMediaInfo& info);

// None for a type nothing here decodes (None, the outside-library types).
std::unique_ptr<TWavConverter> CreateConverter(TRef<TStream> stream, std::string_view name,
                                               const TMediaInfo& info);

}  // namespace zol
