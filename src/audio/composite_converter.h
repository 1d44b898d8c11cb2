// TCompositeConverter: renders a composite description: opens every item up
// to 5 s before it is due, decodes the ones that sound, applies their
// envelopes sample by sample, adds them up, applies the main volume and
// delivers the internal format, 2500 frames a block. Items that cannot be
// opened stay silent. Owned like any converter; one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/composite_item2.h"
#include "audio/composite_params.h"
#include "audio/stream_wrapper.h"
#include "audio/wav_converter.h"

namespace zol {

class TCompositeConverter : public TWavConverter {
 public:
  static constexpr size_t kBlockBytes = 10000;
  static constexpr double kOpenAheadMs = 5000;

  TCompositeConverter(std::string description, TOpenStreamCallback open, TFreeStreamCallback free);
  ~TCompositeConverter() override;

  bool Open(const TMediaInfo& info) override;
  void Seek(int32_t ms) override;
  bool Read() override { return true; }
  bool Convert() override;

 private:
  class TReader : public TCompositeParams {
   protected:
    std::unique_ptr<TCompositeItem> CreateItem() override { return std::make_unique<TCompositeItem2>(); }
  };

  TCompositeItem2& Item(size_t i) { return static_cast<TCompositeItem2&>(composite_.Item(int(i))); }
  int64_t StartByte(size_t i) { return ByteOfMs(Item(i).timeLine); }
  bool OpenItem(size_t i);
  void CloseItem(size_t i);
  void MixItem(size_t i, int64_t blockStart, bool& finished);

  std::string description_;
  TOpenStreamCallback open_;
  TFreeStreamCallback free_;
  TReader composite_;
  // Item indices, each list in start order.
  std::vector<size_t> waiting_, opened_, active_, finished_;
  int64_t bytePosition_ = 0;
  bool sought_ = false;
  std::vector<int32_t> accumulator_;
  std::vector<uint8_t> itemBlock_;
  std::vector<uint8_t> outBlock_;
};

}  // namespace zol
