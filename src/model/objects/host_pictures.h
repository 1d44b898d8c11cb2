// The pictures every slide host makes itself: the blank transition buffer a
// slide being captured shows in place of a "ReplaceWithEffectBuffer"
// picture ("SlideEffectBuffer" n ", " w ", " h), and the sized placeholder
// that stands in for a text of a given size ("TextWithSize:" w "," h).
// Generators of TZolSlideHost; any thread.
#pragma once

#include <string_view>

#include "foundation/ref.h"
#include "package/image_store.h"

namespace zol {

class TZolSlideHost;

// The text a sized placeholder shows.
constexpr std::string_view kSizedTextPlaceholder = "Sized Text Zaglushka";
// Neither generated picture is made wider or taller than this.
constexpr int kMaxGeneratedSide = 16384;

// REST: "n, w, h". A transparent black w x h picture; none for a size that
// does not read or is not positive.
TRef<TImageStore> GenerateSlideEffectBuffer(TZolSlideHost& host, std::string_view rest);
// REST: "w,h" (or "w, h", "wxh"). A w x h picture of the placeholder text,
// light grey, centred on dark grey; none for a size that does not read.
TRef<TImageStore> GenerateSizedTextPlaceholder(TZolSlideHost& host, std::string_view rest);

}  // namespace zol
