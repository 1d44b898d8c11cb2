// T3DDrawer: video frames: making them for the device's abilities and
// drawing them through the video shaders (conversion, colour grade, field
// doubling, chroma key) or, without planes, like a picture.
#include <algorithm>

#include "foundation/assertion.h"
#include "foundation/log.h"
#include "render/drawer/t3d_drawer.h"
#include "render/drawer/video_cube.h"
#include "render/image_draw_params.h"
#include "render/lookup_cube.h"

namespace zol {

// Built on first use and kept in videoCube_, so every frame without its own grade shares one cube
// lookup, made from a table FillVideoCube has already filled.
TColorGradeLookup& T3DDrawer::VideoCube() {
  if (!videoCube_) {
    auto table = MakeRef<TPixelImage>(kCubeWidth, kCubeHeight, TPixelFormat::kARGB32);
    FillVideoCube(*table);
    videoCube_ = MakeRef<TColorGradeLookup>(TColorGradeMode::Cube, table, nullptr);
  }
  return *videoCube_;
}

TRef<T3DYUV> T3DDrawer::CreateVideoImage(int width, int height, bool rgba) {
  // Sizes come from a video file: nothing a device could show is larger.
  if (width <= 0 || height <= 0 || width > kMaxVideoSide || height > kMaxVideoSide) {
    LogText("Video image of " + std::to_string(width) + " x " + std::to_string(height) + " refused");
    return nullptr;
  }
  RefreshShaderLevel();
  const T3DRenderer* renderer = screen_->Renderer();
  // The plane path needs three things: no RGBA request, a non-zero shader level and a renderer
  // with luminance textures. Without them, an RGBA request gets the RGBA path and anything else
  // gets the greyscale path.
  const bool planes = !rgba && ShaderLevel() != 0 && renderer && renderer->LuminanceTextures();
  const TVideoPath path = planes ? TVideoPath::Planes : rgba ? TVideoPath::RGBA : TVideoPath::Greyscale;
  return MakeRef<T3DYUV>(*screen_, width, height, path, frames_, retired_);
}

void T3DDrawer::DrawVideo(T3DYUV& frame, const TPoint3F& position, const TImageDrawParams& params,
                          const TPoint3F& xAxis, const TPoint3F& yAxis, const TPointF& viewOffset) {
  ZOL_CHECK(!params.Whole(), "Empty video source rectangle");
  ZOL_CHECK(params.deinterlace >= 0 && params.deinterlace <= 2,
            "Wrong deinterlace type " + std::to_string(params.deinterlace));
  if (!IsReady() || !frame.Refresh()) return;
  const uint8_t alpha = params.Alpha();
  const TRectF source = params.sourceRect;
  const TPoint3F corner = Shifted(position - xAxis * viewOffset.x - yAxis * viewOffset.y);
  // Each axis is scaled by the source size, so the quad spans the source rectangle; a 320 x 240
  // source gives x = xAxis * 320.
  const TPoint3F x = xAxis * source.Width(), y = yAxis * source.Height();
  NoteQuad(corner, x, y);
  // White with the draw's alpha in the top byte (alpha 128 gives 0x80FFFFFF), so the vertices
  // carry only opacity, not tint.
  const uint32_t c = (uint32_t(alpha) << 24) | 0x00FFFFFFu;
  const uint32_t colours[4] = {c, c, c, c};
  auto draw = [&](TCustomTexture* const* textures, int count, const TRectF* uvs) {
    // The mask 15 sets all four edge bits (1, 2, 4, 8, as TTiledTexture::Draw builds them), so
    // every side of the quad is feathered.
    if (params.featherEdges)
      screen_->DrawFeatheredGrid(textures, count, 15, colours, uvs, x, y, {0, 0}, corner);
    else
      screen_->DrawTexturedQuad(textures, colours, uvs, x, y, {0, 0}, corner, count);
  };

  // The shader level is tested again here, so a frame made for planes falls back to drawing its
  // first texture if the level has since dropped to zero.
  if (frame.Path() != TVideoPath::Planes || ShaderLevel() == 0) {
    // One texture, drawn like a picture (optionally graded).
    TVideoPlaneTexture* texture = frame.PlaneTexture(0);
    if (!texture) return;
    texture->SetPointFilter(!params.Smooth());
    const TGrade grade = ResolveGrade(nullptr, params);
    // Only a grade that BindGrade reports as bound is unbound afterwards.
    const bool graded = BindGrade(grade, 1);
    TCustomTexture* textures[1] = {texture};
    draw(textures, 1, &source);
    if (graded) UnbindGrade(grade, 1);
    return;
  }

  TVideoPlaneTexture* planes[3] = {frame.PlaneTexture(T3DYUV::kY), frame.PlaneTexture(T3DYUV::kU),
                                   frame.PlaneTexture(T3DYUV::kV)};
  if (!planes[0] || !planes[1] || !planes[2]) return;
  TDrawerShader shader;
  if (params.chromaKey)
    shader =
        params.deinterlace == 0 ? TDrawerShader::ColorGradeChromaKey : TDrawerShader::ColorGradeChromaDeinter;
  else
    shader = params.deinterlace == 0 ? TDrawerShader::ColorGradeVideo : TDrawerShader::ColorGradeDeinter;
  // The cubes turn (V, U, Y) into colour; without a grade of its own the
  // frame goes through the plain video cube.
  TGrade grade = GradeOf(TColorGradeMode::Cube, params.lookup1, params.lookup2, params.gradeWeight);
  // The draw's own lookups are kept only when the mode is Cube and GradeOf finds them active; in
  // every other case the video cube is used as both lookups, with weight 0.
  if (params.gradeMode != TColorGradeMode::Cube || !grade.active) {
    const TRef<TColorGradeLookup> cube(&VideoCube());
    grade = GradeOf(TColorGradeMode::Cube, cube, cube, 0);
  }
  if (!grade.active) return;
  if (!shaderStack_.Push(*screen_, Shader(shader))) {
    shaderStack_.Pop(*screen_);
    return;
  }
  const float height = float(planes[0]->AllocatedSize().height);
  const float tolerance = params.chromaTolerance;
  // Twenty floats fill the five four-float registers c0 to c4. The field pair is (1, -1) only for
  // deinterlace type 2, and the tolerance entries stay 0 unless the tolerance is positive.
  const float constants[20] = {grade.weight,
                               0,
                               0,
                               0,  // c0: weight
                               height,
                               height > 0 ? 1 / height : 0,
                               0,
                               0,  // c1: plane height
                               params.deinterlace == 2 ? 1.0f : 0.0f,
                               params.deinterlace == 2 ? -1.0f : 0.0f,
                               0,
                               0,  // c2: field
                               tolerance,
                               tolerance > 0 ? 1 / tolerance : 0,
                               tolerance > 0 ? 1.0f : 0.0f,
                               0,  // c3: tolerance
                               params.chromaKeyU,
                               params.chromaKeyV,
                               0,
                               0};  // c4: key
  screen_->SetShaderConstants(0, constants, 5);
  screen_->SetTexture(3, grade.lookup1.get());
  screen_->SetTexture(4, grade.lookup2.get());
  for (TVideoPlaneTexture* plane : planes) plane->SetPointFilter(false);
  // U and V are half the frame.
  const TRectF halfSource{source.left / 2, source.top / 2, source.right / 2, source.bottom / 2};
  const TRectF uvs[3] = {source, halfSource, halfSource};
  TCustomTexture* textures[3] = {planes[0], planes[1], planes[2]};
  draw(textures, 3, uvs);
  // Slots 3 and 4 are cleared before the shader is popped, so the next draw starts without the
  // lookups bound.
  screen_->SetTexture(3, nullptr);
  screen_->SetTexture(4, nullptr);
  shaderStack_.Pop(*screen_);
}

}  // namespace zol
