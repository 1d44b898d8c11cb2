/*
 * Renders a composite description by mixing its items, each a sound file placed on a time line,
 * into fixed blocks of 16-bit stereo. Item indices move through four lists: waiting (sorted by
 * start), opened (converter ready, start still ahead), active (mixed into each block) and
 * finished. Seek rebuilds these lists for a position. Convert mixes one block, applies the main
 * volume envelope, delivers the block, and then opens waiting items that start within the
 * look-ahead.
 */
#include "audio/composite_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/converter_factory.h"
#include "audio/media_probe.h"

namespace zol {

TCompositeConverter::TCompositeConverter(std::string description, TOpenStreamCallback open,
                                         TFreeStreamCallback free)
    : TWavConverter(nullptr),
      description_(std::move(description)),
      open_(std::move(open)),
      free_(std::move(free)),
      accumulator_(kBlockBytes / 2),
      itemBlock_(kBlockBytes),
      outBlock_(kBlockBytes) {}

TCompositeConverter::~TCompositeConverter() {
  for (size_t i = 0; i < size_t(composite_.ItemCount()); ++i) CloseItem(i);
}

bool TCompositeConverter::Open(const TMediaInfo& info) {
  info_ = info;
  composite_.Read(description_);
  const int32_t duration = composite_.Duration();
  waiting_.clear();
  for (size_t i = 0; i < size_t(composite_.ItemCount()); ++i) {
    TCompositeItem2& item = Item(i);
    // The envelope length is the item's duration, capped at what remains of the composite, or the
    // whole remainder when the item has no duration. For example, in a 10000 ms composite an item
    // at 8000 ms with duration 5000 ms gets 2000 ms.
    const int32_t room = std::max(duration - item.timeLine, 0);
    const int32_t length = item.duration > 0 ? std::min(item.duration, room) : room;
    item.envelopes.Prepare(length, length);
    waiting_.push_back(i);
  }
  if (TVolumeParamsList* main = composite_.MainVolumeList()) main->Prepare(duration, duration);
  // A stable sort keeps description order among items that start at the same time.
  std::stable_sort(waiting_.begin(), waiting_.end(),
                   [this](size_t a, size_t b) { return Item(a).timeLine < Item(b).timeLine; });
  // With sought_ false, the first Convert seeks to 0, which opens the first items.
  sought_ = false;
  return true;
}

bool TCompositeConverter::OpenItem(size_t i) {
  TCompositeItem2& item = Item(i);
  // A description inside a description is not followed: no recursion.
  if (TCompositeParams::IsDescription(item.fileName)) return false;
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  TRef<TStream> probe = wrapper.Open(item.fileName, open_);
  if (!probe) return false;
  item.info = ProbeMedia(probe, item.fileName);
  // For embedded MPEG, the probe stream is given back and the source is reopened through
  // OpenSourceStream; an item of no readable type is dropped.
  if (item.info.embeddedMpeg || item.info.type == TMediaType::None) {
    wrapper.Free(std::move(probe), free_);
    if (item.info.type == TMediaType::None) return false;
    probe = OpenSourceStream(item.fileName, open_, item.info);
    if (!probe) return false;
  }
  item.stream = probe;
  item.converter = CreateConverter(item.stream, item.fileName, item.info);
  if (!item.converter || !item.converter->Open(item.info)) {
    CloseItem(i);
    return false;
  }
  return true;
}

void TCompositeConverter::CloseItem(size_t i) {
  TCompositeItem2& item = Item(i);
  item.converter.reset();
  if (item.stream) TStreamWrapperClass::Instance().Free(std::move(item.stream), free_);
  item.blockOffset = -1;
}

void TCompositeConverter::Seek(int32_t ms) {
  const double t = std::max(ms, 0);
  // Every item goes back to waiting closed, so the lists are rebuilt from scratch for the new
  // position.
  for (std::vector<size_t>* list : {&opened_, &active_, &finished_}) {
    for (size_t i : *list) {
      CloseItem(i);
      waiting_.push_back(i);
    }
    list->clear();
  }
  std::stable_sort(waiting_.begin(), waiting_.end(),
                   [this](size_t a, size_t b) { return Item(a).timeLine < Item(b).timeLine; });
  bytePosition_ = ByteOfMs(t);
  std::vector<size_t> still;
  for (size_t k = 0; k < waiting_.size(); ++k) {
    const size_t i = waiting_[k];
    TCompositeItem2& item = Item(i);
    const double end =
        item.duration > 0 ? double(item.timeLine) + item.duration : double(composite_.Duration());
    // An item that has ended by T is finished. An item starting more than the look-ahead after T
    // stays waiting unopened, together with every item after it in sorted order.
    if (end <= t) {
      finished_.push_back(i);
      continue;
    }
    if (item.timeLine > t + kOpenAheadMs) {
      still.insert(still.end(), waiting_.begin() + ptrdiff_t(k), waiting_.end());
      break;
    }
    // The envelope position is the byte offset into the item, which is negative while the item has
    // not begun.
    item.envelopes.SetPosition(bytePosition_ - ByteOfMs(item.timeLine));
    if (!OpenItem(i)) {
      still.push_back(i);
      continue;
    }
    // A sounding item seeks into its file by how far T is past its start, plus its begin time; a
    // later item waits at its begin time in opened.
    if (item.timeLine <= t) {
      item.converter->Seek(int32_t(item.beginTime + (t - item.timeLine)));
      active_.push_back(i);
    } else {
      item.converter->Seek(item.beginTime);
      opened_.push_back(i);
    }
  }
  waiting_ = still;
  if (TVolumeParamsList* main = composite_.MainVolumeList()) main->SetPosition(bytePosition_);
  ResetBuffers();
  position_ = t;
  sought_ = true;
}

void TCompositeConverter::MixItem(size_t i, int64_t blockStart, bool& finished) {
  TCompositeItem2& item = Item(i);
  // An item that starts inside this block fills only the bytes from its offset onward; after this
  // block it always fills whole blocks.
  const size_t from = item.blockOffset >= 0 ? size_t(item.blockOffset) : 0;
  item.blockOffset = -1;
  const size_t bytes = kBlockBytes - from;
  const bool more = item.converter->Fill(itemBlock_.data(), bytes);
  const int64_t relative = blockStart + int64_t(from) - ByteOfMs(item.timeLine);
  TVolumeParamsList& envelopes = item.envelopes;
  envelopes.SetPosition(relative);
  const auto* samples = reinterpret_cast<const int16_t*>(itemBlock_.data());
  int32_t* acc = accumulator_.data() + from / 2;
  for (size_t f = 0; f < bytes / 4; ++f) {
    const int64_t p = relative + int64_t(f) * 4;
    envelopes.Advance(p);
    if (envelopes.Ended()) {
      finished = true;
      break;
    }
    double g = envelopes.Gain();
    // A gain above 10 makes the envelope re-seek to P and be read again.
    if (g > 10) {
      envelopes.SetPosition(p);
      envelopes.Advance(p);
      g = envelopes.Gain();
    }
    for (int c = 0; c < 2; ++c) {
      const int32_t s = samples[2 * f + size_t(c)];
      // A gain within 1% of one adds the sample unchanged, and a gain at or below 1e-5 adds
      // nothing.
      if (envelopes.Unity() || (g >= 0.99 && g < 1.01)) {
        acc[2 * f + size_t(c)] += s;
      } else if (g >= 1.01 || (g > 1e-5 && g < 0.99)) {
        acc[2 * f + size_t(c)] += int32_t(std::lround(g * s));
      }
    }
  }
  // A converter with no more data finishes the item after this block.
  if (!more) finished = true;
}

bool TCompositeConverter::Convert() {
  if (!sought_) Seek(0);
  const int64_t blockStart = bytePosition_;
  if (blockStart >= ByteOfMs(composite_.Duration())) return false;
  std::fill(accumulator_.begin(), accumulator_.end(), 0);
  // Opened items whose start falls inside this block begin sounding.
  for (size_t k = 0; k < opened_.size();) {
    const size_t i = opened_[k];
    const int64_t start = StartByte(i);
    // A start exactly at the block's end stays in opened for the next block; a start already
    // passed joins active and fills the whole block.
    if (start >= blockStart && start <= blockStart + int64_t(kBlockBytes)) {
      if (start < blockStart + int64_t(kBlockBytes)) {
        Item(i).blockOffset = start - blockStart;
        active_.push_back(i);
        opened_.erase(opened_.begin() + ptrdiff_t(k));
        continue;
      }
    } else if (start < blockStart) {
      Item(i).blockOffset = -1;
      active_.push_back(i);
      opened_.erase(opened_.begin() + ptrdiff_t(k));
      continue;
    }
    ++k;
  }
  for (size_t k = 0; k < active_.size();) {
    const size_t i = active_[k];
    bool finished = false;
    MixItem(i, blockStart, finished);
    if (finished) {
      CloseItem(i);
      finished_.push_back(i);
      active_.erase(active_.begin() + ptrdiff_t(k));
      continue;
    }
    ++k;
  }
  TVolumeParamsList* main = composite_.MainVolumeList();
  auto* out = reinterpret_cast<int16_t*>(outBlock_.data());
  for (size_t f = 0; f < kBlockBytes / 4; ++f) {
    double gain = 1;
    if (main) {
      main->Advance(blockStart + int64_t(f) * 4);
      gain = main->Gain();
    }
    for (int c = 0; c < 2; ++c) {
      int64_t v = accumulator_[2 * f + size_t(c)];
      // The main gain is applied only outside 0.99 to 1.01, and below 0.001 it silences the frame.
      if (gain >= 1.01 || (gain > 0.001 && gain < 0.99)) {
        v = std::llround(double(v) * gain);
      } else if (gain < 0.001) {
        v = 0;
      }
      // The sum of all items is clamped to 16 bits only here, after the main gain has been
      // applied.
      out[2 * f + size_t(c)] = int16_t(std::clamp<int64_t>(v, -32768, 32767));
    }
  }
  Deliver(outBlock_.data(), kBlockBytes);
  bytePosition_ += int64_t(kBlockBytes);
  // Open what comes within the next five seconds.
  const int64_t ahead = bytePosition_ + ByteOfMs(kOpenAheadMs);
  while (!waiting_.empty()) {
    const size_t i = waiting_.front();
    const int64_t start = StartByte(i);
    if (start > ahead) break;
    // An item that could not be opened (or whose start has passed) stays
    // silent; the items after it still play.
    if (start < bytePosition_ || !OpenItem(i)) {
      finished_.push_back(i);
      waiting_.erase(waiting_.begin());
      continue;
    }
    // The envelope starts at minus the distance to the item's start, so it counts up to zero as
    // the item begins.
    Item(i).envelopes.SetPosition(bytePosition_ - start);
    Item(i).converter->Seek(Item(i).beginTime);
    opened_.push_back(i);
    waiting_.erase(waiting_.begin());
  }
  return true;
}

}  // namespace zol
