// The converter factory: the decoder for a probed stream, chosen by its
// media type. Composite descriptions get theirs from the composite hook.
// Called on the loader thread.
#pragma once

#include <memory>
#include <string_view>

#include "audio/media_info.h"
#include "audio/wav_converter.h"

namespace zol {

// None for a type nothing here decodes (None, the outside-library types).
std::unique_ptr<TWavConverter> CreateConverter(TRef<TStream> stream, std::string_view name,
                                               const TMediaInfo& info);

}  // namespace zol
