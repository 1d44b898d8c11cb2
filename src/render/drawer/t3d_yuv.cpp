/*
 * Keeps one video frame as padded system-memory planes that the video thread fills and the drawing
 * thread uploads. The path chooses the pixel format, the texture kind and the plane count.
 * LockPlane and UnlockPlane bracket each write, keeping a busy count; at unlock, edges are
 * repeated into the padding and the frame is marked changed. Refresh uploads only when no plane is
 * locked, and Stop and Dispose take the textures out under the lock.
 */
#include "render/drawer/t3d_yuv.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/assertion.h"

namespace zol {

// Gives the smallest power of two not below SIDE, capped at SIDE + 8: 100 gives min(108, 128) =
// 108, 60 gives min(68, 64) = 64, and 0 or less gives 0.
int T3DYUV::PaddedSide(int side) {
  if (side <= 0) return 0;
  int p = 1;
  while (p < side) p <<= 1;
  return std::min(side + 8, p);
}

T3DYUV::T3DYUV(T3DScreen& screen, int width, int height, TVideoPath path, TRef<TVideoFrameList> list,
               TRef<TRetiredTextures> retired)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      path_(path),
      list_(std::move(list)),
      retired_(std::move(retired)) {
  const TPixelFormat format = path_ == TVideoPath::Planes ? TPixelFormat::kGray8
                              : path_ == TVideoPath::RGBA ? TPixelFormat::kARGB32
                                                          : TPixelFormat::kRGB565;
  const TTextureKind kind = path_ == TVideoPath::Planes ? TTextureKind::Luminance
                            : path_ == TVideoPath::RGBA ? TTextureKind::ARGB
                                                        : TTextureKind::RGB565;
  for (int i = 0; i < PlaneCount(); ++i) {
    const TSize padded = PaddedSize(i);
    planes_[size_t(i)] = MakeRef<TPixelImage>(padded.width, padded.height, format);
    textures_[size_t(i)] = MakeRef<TVideoPlaneTexture>(screen, *this, *planes_[size_t(i)], kind);
  }
  if (list_) list_->Add(this);
}

TSize T3DYUV::PlaneSize(int plane) const {
  if (plane < 0 || plane >= PlaneCount()) return {};
  if (plane == kY) return {width_, height_};
  // Halves round down but stay at least 1: a 101 x 75 frame has 50 x 37 chroma planes, and a 1 x 1
  // frame has 1 x 1 chroma planes.
  return {std::max(1, width_ / 2), std::max(1, height_ / 2)};
}

TSize T3DYUV::PaddedSize(int plane) const {
  const TSize s = PlaneSize(plane);
  return {PaddedSide(s.width), PaddedSide(s.height)};
}

TPixelImage* T3DYUV::LockPlane(int plane) {
  std::lock_guard guard(monitor_);
  // A missing plane returns null before the count goes up.
  if (plane < 0 || plane >= PlaneCount() || !planes_[size_t(plane)]) return nullptr;
  ++busy_;
  return planes_[size_t(plane)].get();
}

void T3DYUV::PadPlane(TPixelImage& plane, TSize filled) {
  const int w = std::min(filled.width, plane.Width()), h = std::min(filled.height, plane.Height());
  if (w <= 0 || h <= 0) return;
  const int bpp = BytesPerPixel(plane.Format());
  for (int y = 0; y < h; ++y) {
    uint8_t* row = plane.ScanLine(y);
    // Each filled row copies its last filled pixel rightward, then each row below copies the last
    // filled row whole. A 100 x 50 plane padded to 108 x 58 therefore repeats column 99 and row
    // 49.
    for (int x = w; x < plane.Width(); ++x) std::memcpy(row + x * bpp, row + (w - 1) * bpp, size_t(bpp));
  }
  for (int y = h; y < plane.Height(); ++y)
    std::memcpy(plane.ScanLine(y), plane.ScanLine(h - 1), size_t(plane.Width()) * bpp);
}

void T3DYUV::UnlockPlane(int plane) {
  std::lock_guard guard(monitor_);
  ZOL_CHECK(busy_ > 0, "Video plane unlocked that was not locked");
  if (plane >= 0 && plane < PlaneCount() && planes_[size_t(plane)])
    PadPlane(*planes_[size_t(plane)], PlaneSize(plane));
  // Both flags are set even while other planes stay locked; Refresh waits until busy_ is zero.
  changed_ = true;
  written_ = true;
  --busy_;
}

int T3DYUV::Busy() {
  std::lock_guard guard(monitor_);
  return busy_;
}

void T3DYUV::SetTexturesChanged() {
  std::lock_guard guard(monitor_);
  changed_ = true;
}

bool T3DYUV::TexturesChanged() {
  std::lock_guard guard(monitor_);
  return changed_;
}

bool T3DYUV::Refresh() {
  std::lock_guard guard(monitor_);
  if (!written_ || !textures_[0]) return false;
  // While a plane is locked, or nothing changed, the answer is whether plane 0 already has a
  // device texture, so the previous frame keeps drawing.
  if (busy_ > 0 || !changed_) return textures_[0]->DeviceTexture() != nullptr;
  // Dropping a texture while refreshing marks the frame changed again; the
  // flag is cleared only when every plane arrived.
  bool ok = true;
  // Refresh is written before the && so that one failed plane does not stop the others from being
  // sent.
  for (int i = 0; i < PlaneCount(); ++i) ok = textures_[size_t(i)]->Refresh() && ok;
  // A failed plane leaves changed_ set, so the next call sends every plane again.
  changed_ = !ok;
  return ok;
}

void T3DYUV::Stop() {
  std::array<TRef<TVideoPlaneTexture>, 3> textures;
  {
    std::lock_guard guard(monitor_);
    // The swap empties textures_ under the lock, so Refresh answers false from then on;
    // ForgetFrame then runs outside the lock.
    textures.swap(textures_);
  }
  for (auto& t : textures)
    if (t) t->ForgetFrame();
  // The drawer stops its frames on the drawing thread, where textures may go.
}

void T3DYUV::Dispose() {
  // Everything is let go first, so a failed check leaves nothing behind.
  const int busy = Busy();
  if (list_) list_->Remove(this);
  std::vector<TRef<TRefObject>> textures;
  {
    std::lock_guard guard(monitor_);
    for (auto& t : textures_)
      if (t) {
        t->ForgetFrame();
        textures.emplace_back(std::move(t));
      }
  }
  // Away from the drawing thread textures may not be freed: the drawer's
  // retired list frees them there.
  if (retired_) retired_->Retire(std::move(textures));
  retired_ = nullptr;
  list_ = nullptr;
  for (auto& p : planes_) p = nullptr;
  TRefObject::Dispose();
  ZOL_CHECK(busy == 0, "Video image freed while its planes are locked");
}

}  // namespace zol
