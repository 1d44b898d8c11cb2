// libFuzzer target for composite descriptions: any text after the marker
// must read without unbounded memory or time, write back to a description
// that reads to the same items, and prepare its envelopes for playback.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/composite_params.h"

namespace zol {
namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace
}  // namespace zol

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zol;
  const std::string body(reinterpret_cast<const char*>(data), size);
  for (const std::string& text : {std::string(kCompositeDescriptionMarker) + body, body}) {
    TCompositeParams params;
    params.Read(text);
    Require(params.ItemCount() <= TCompositeParams::kMaxItems);
    for (int i = 0; i < params.ItemCount(); ++i) {
      TCompositeItem& item = params.Item(i);
      Require(item.duration >= 0 && item.timeLine >= 0 && item.beginTime >= 0);
      item.envelopes.Prepare(item.duration, item.duration);
      item.envelopes.SetPosition(0);
      item.envelopes.Advance(4);
    }
    const std::string written = params.Write();
    if (written.empty()) continue;
    TCompositeParams again;
    again.Read(written);
    Require(again.ItemCount() == params.ItemCount());
    Require(again.Duration() == params.Duration());
  }
  // The extra envelope points of a music item.
  TCompositeItem item("a.wav", 0);
  item.duration = 5000;
  item.AddExtraPoints(body, 100);
  return 0;
}
