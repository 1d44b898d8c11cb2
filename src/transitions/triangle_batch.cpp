/*
 * Draws caller-built triangle records through a vertex list it keeps. Draw flushes the screen's
 * batch and prepares the texture. It grows the list if needed, converts the records in place to
 * device positions and normalised texture coordinates, uploads them and draws with alpha blending,
 * textured and lit when asked. When the device releases the list it is dropped, and the next Draw
 * makes a new one.
 */
#include "transitions/triangle_batch.h"

#include <bit>
#include <cmath>

#include "render/renderer_3d.h"
#include "render/screen_3d.h"
#include "render/texture_3d.h"

namespace zol {
namespace {

constexpr int kMinimumVertices = 3 * 1024;

}  // namespace

TTriangleBatch::TTriangleBatch(T3DScreen& screen) : TScreenResource(screen) {}

void TTriangleBatch::ReleaseDeviceObject() {
  // The notice is cleared so the released list no longer calls back into this batch.
  if (list_) list_->SetOwnerNotice({});
  list_ = nullptr;
  capacity_ = 0;
}

void TTriangleBatch::Dispose() {
  ReleaseDeviceObject();
  TScreenResource::Dispose();
}

bool TTriangleBatch::EnsureList(int vertices) {
  if (list_ && capacity_ >= vertices) return true;
  T3DRenderer* renderer = Screen() ? Screen()->UsableRenderer() : nullptr;
  if (!renderer) return false;
  ReleaseDeviceObject();
  // The capacity is at least 3072, rounded up to a power of two: 100 vertices give 4096, and 5000
  // give 8192.
  const int capacity = int(std::bit_ceil(unsigned(std::max(vertices, kMinimumVertices))));
  list_ = renderer->CreateVertexList(capacity, TVertexFormat::Diffuse | TVertexFormat::Normal, 1);
  if (!list_) return false;
  capacity_ = capacity;
  // The notice routes a device release of the list to ReleaseDeviceObject.
  list_->SetOwnerNotice(TOwnerNotice::To<&TTriangleBatch::ReleaseDeviceObject>(this));
  return true;
}

bool TTriangleBatch::Draw(std::span<TVertexRecord> records, TCustomTexture* texture, bool lit) {
  // Records that do not complete a triangle are ignored, so 8 records draw 6 vertices.
  const int count = int(records.size() / 3) * 3;
  T3DScreen* screen = Screen();
  if (count == 0 || !screen) return false;
  // What the screen has batched lies below these triangles.
  screen->Flush();
  TRef<T3DRenderer> renderer(screen->UsableRenderer());
  if (!renderer) return false;
  TRef<T3DTexture> device;
  if (texture) {
    device = texture->GetTexture();
    if (!device) return false;
    device->SetAddressing(TAddressing::Clamp, TAddressing::Clamp);
    device->SetFilter(texture->PointFilter() ? TTextureFilter::Point : TTextureFilter::Linear);
    device->SetAnisotropic(false);
  }
  if (!EnsureList(count)) return false;
  // A local reference holds the list for the rest of the draw, even if a notice resets list_
  // meanwhile.
  TRef<T3DVertexList> list = list_;

  // Canvas to device space. Normals stay in canvas space: the back end's
  // light shines along the viewing direction, which both spaces share, and
  // the canvas is the one whose angles are true.
  const TPoint3F o = screen->ToDevice({0, 0, 0});
  const float sx = screen->ToDevice({1, 0, 0}).x - o.x;
  const float sy = screen->ToDevice({0, 1, 0}).y - o.y;
  const float sz = screen->ToDevice({0, 0, 1}).z - o.z;
  // Without a texture the coordinates are scaled by 0 and are unused.
  const double iw = texture ? texture->InvWidth() : 0, ih = texture ? texture->InvHeight() : 0;
  for (int i = 0; i < count; ++i) {
    TVertexRecord& r = records[size_t(i)];
    r.x = o.x + r.x * sx;
    r.y = o.y + r.y * sy;
    r.z = o.z + r.z * sz;
    // Texel coordinates times the inverse size: texel 128 of a 256-wide texture becomes 0.5.
    r.uv[0][0] = float(r.uv[0][0] * iw);
    r.uv[0][1] = float(r.uv[0][1] * ih);
  }
  if (!list->Upload(0, records.data(), count, 0)) return false;
  list->SetRange(0, count / 3, TPrimitiveType::TriangleList);
  renderer->SetBlendMode(TBlendMode::Normal);
  TDrawFlags flags = TDrawFlags::ModulateColor | TDrawFlags::ModulateAlpha;
  if (lit) flags |= TDrawFlags::Lighting;
  T3DTexture* stages[1] = {device.get()};
  if (device) return renderer->DrawList(stages, flags | TDrawFlags::Textured, *list, 1);
  return renderer->DrawList({}, flags, *list, 0);
}

}  // namespace zol
