#include "image/gif_animator.h"

#include <algorithm>
#include <cstring>

namespace zol {
namespace {

TRef<TPixelImage> CopyOf(const TPixelImage& image) {
  auto copy = MakeRef<TPixelImage>(image.Width(), image.Height(), image.Format());
  for (int y = 0; y < image.Height(); ++y)
    std::memcpy(copy->ScanLine(y), image.ScanLine(y), size_t(image.Width()) * 4);
  return copy;
}

void CopyInto(const TPixelImage& from, TPixelImage& to) {
  for (int y = 0; y < from.Height(); ++y) std::memcpy(to.ScanLine(y), from.ScanLine(y), size_t(from.Width()) * 4);
}

}  // namespace

TGifAnimator::TGifAnimator(TPictureBytes bytes, TGifAnimation animation)
    : bytes_(std::move(bytes)), animation_(std::move(animation)) {
  canvas_ = MakeRef<TPixelImage>(std::max(animation_.width, 1), std::max(animation_.height, 1),
                                 TPixelFormat::kARGB32);
  Reset();
}

void TGifAnimator::Reset() {
  canvas_->Fill(0);
  saved_ = nullptr;
  current_ = -1;
}

void TGifAnimator::Advance() {
  const int next = current_ + 1;
  if (current_ >= 0) {
    const TGifFrameRecord& done = animation_.frames[size_t(current_)];
    if (done.disposal == 2) {
      canvas_->FillRect({done.left, done.top, done.left + done.width, done.top + done.height}, 0);
    } else if (done.disposal == 3 && saved_) {
      CopyInto(*saved_, *canvas_);
    }
  }
  // What a key frame is drawn onto is kept while the budget allows.
  const size_t bytes = size_t(canvas_->Width()) * canvas_->Height() * 4;
  if (next % kKeyFrameStep == 0 && !keys_.count(next) && keyBytes_ + bytes <= kKeyFrameBudget) {
    keys_[next] = CopyOf(*canvas_);
    keyBytes_ += bytes;
  }
  const TGifFrameRecord& frame = animation_.frames[size_t(next)];
  saved_ = frame.disposal == 3 ? CopyOf(*canvas_) : nullptr;
  DrawGifFrame(*bytes_, frame, *canvas_);
  ++drawn_;
  current_ = next;
}

const TPixelImage& TGifAnimator::Compose(int index) {
  if (animation_.frames.empty()) return *canvas_;
  index = std::clamp(index, 0, FrameCount() - 1);
  if (index == current_) return *canvas_;
  if (index < current_ || current_ < 0) {
    // From the nearest kept key frame at or before it, else from the start.
    auto key = keys_.upper_bound(index);
    Reset();
    if (key != keys_.begin()) {
      --key;
      // The key frame's canvas is what the frame before it left: the next
      // step draws the key frame itself onto it.
      CopyInto(*key->second, *canvas_);
      const TGifFrameRecord& frame = animation_.frames[size_t(key->first)];
      saved_ = frame.disposal == 3 ? CopyOf(*canvas_) : nullptr;
      DrawGifFrame(*bytes_, frame, *canvas_);
      ++drawn_;
      current_ = key->first;
    }
  }
  while (current_ < index) Advance();
  return *canvas_;
}

}  // namespace zol
