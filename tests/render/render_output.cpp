/*
 * Sets up the drawing output and the renderer fixture for pixel tests, and provides the helpers
 * those tests use. RenderOutput installs the GL engine, then makes a headless draw device, or a
 * window and a draw device built on that window when the environment asks for one.
 * RendererTest::Open builds on that output: it picks an adapter for the device's rectangle,
 * creates a renderer and a four-vertex quad list, sets a pixel projection and no culling, and
 * leaves a frame open. TearDown ends that frame and releases everything in reverse order. The free
 * helpers compare pixels channel by channel and dump images as PAM files.
 */
#include "render_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/color.h"
#include "render/engine_3d.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/window_draw_device.h"

namespace zol::test {

// Only the exact value "window" selects window output; an unset variable or any other value means
// headless.
bool WindowOutputRequested() {
  const char* v = std::getenv("ZOL_RENDER_OUTPUT");
  return v && std::strcmp(v, "window") == 0;
}

RenderOutput::RenderOutput(int width, int height) {
  InstallGLEngine();
  if (!WindowOutputRequested()) {
    device_ = MakeRef<THeadlessDrawDevice>(width, height);
    return;
  }
  // error_ is handed to Create; when no window comes back, device_ stays null and Open reports
  // Error().
  window_ = platform::OutputWindow::Create("render test", {0, 0, width, height}, true, error_);
  if (!window_) return;
  window_->PumpEvents();
  device_ = MakeRef<TWindowDrawDevice>(*window_);
}

RenderOutput::~RenderOutput() {
  // The draw device goes first, because it was made from *window_.
  device_ = nullptr;
  window_.reset();
}

// A failed ASSERT returns from Open only, so later members stay null; TearDown copes with a null
// renderer_.
void RendererTest::Open(int width, int height) {
  // width_ and height_ must be stored before the PixelProjection() call below, which reads them.
  width_ = width, height_ = height;
  output_ = std::make_unique<RenderOutput>(width, height);
  ASSERT_TRUE(output_->Device()) << "no output: " << output_->Error();
  TRef<T3DEngine> engine = Get3DEngine();
  ASSERT_TRUE(engine);
  TAdapterInfo info;
  ASSERT_TRUE(engine->GetAdapterInfo(info, engine->AdapterForRect(output_->Device()->Rect())));
  renderer_ = engine->CreateRenderer(*output_->Device(), info);
  ASSERT_TRUE(renderer_) << "no GL context could be made";
  quad_ = renderer_->CreateVertexList(4, TVertexFormat::Diffuse, 8);
  ASSERT_TRUE(quad_);
  renderer_->SetTransform(TTransformSlot::Projection, PixelProjection());
  renderer_->SetCullNone(true);
  // The frame stays open for the whole test; TearDown ends it.
  ASSERT_TRUE(renderer_->BeginFrame());
}

void RendererTest::TearDown() {
  quad_ = nullptr;
  if (renderer_) renderer_->EndFrame();
  renderer_ = nullptr;
  output_.reset();
}

// Row 3 holds the translation. For width 64, pixel x=0 maps to -1 - 1/64 and x=64 maps to 1 -
// 1/64. Each pixel spans 2/64 in clip space, so the extra 1/64 is half a pixel. y is negated so it
// grows downward.
TMatrix4 RendererTest::PixelProjection(int width, int height) {
  float w = float(width), h = float(height);
  TMatrix4 m;
  m.m[0][0] = 2 / w;
  m.m[1][1] = -2 / h;
  m.m[2][2] = 1;
  m.m[3][0] = -1 - 1 / w;  // the half-pixel offset of GetPixelCenter
  m.m[3][1] = 1 + 1 / h;
  m.m[3][3] = 1;
  return m;
}

// Corners go top-left, top-right, bottom-left, bottom-right, so a two-triangle strip covers the
// rectangle. Every stage gets the same uv, and the stage count passed on is the number of
// textures.
bool RendererTest::DrawQuad(std::span<T3DTexture* const> textures, TDrawFlags flags, const TRectF& r,
                            uint32_t colour, const TRectF& uv) {
  TVertexRecord v[4];
  const float xs[4] = {r.left, r.right, r.left, r.right}, ys[4] = {r.top, r.top, r.bottom, r.bottom};
  const float us[4] = {uv.left, uv.right, uv.left, uv.right}, vs[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
  for (int i = 0; i < 4; ++i) {
    v[i].x = xs[i], v[i].y = ys[i];
    v[i].diffuse = colour;
    for (auto& st : v[i].uv) st[0] = us[i], st[1] = vs[i];
  }
  if (!quad_->Upload(0, v, 4, 0)) return false;
  quad_->SetRange(0, 2, TPrimitiveType::TriangleStrip);
  return renderer_->DrawList(textures, flags, *quad_, int(textures.size()));
}

// Reads whichever target is current, the back buffer or a texture set with SetRenderTarget, into
// an ARGB32 image of its size. Returns null if there is no target or the read fails.
TRef<TPixelImage> RendererTest::ReadTarget() {
  TRef<T3DSurface> target = renderer_->GetRenderTarget();
  if (!target) return nullptr;
  TSize size = target->GetSize();
  auto image = MakeRef<TPixelImage>(size.width, size.height, TPixelFormat::kARGB32);
  if (!target->ReadInto(*image)) return nullptr;
  return image;
}

// Only level 0 is filled, through a whole-surface lock; null if creation or locking fails.
TRef<T3DTexture> RendererTest::MakeTexture(TTextureKind kind, int width, int height, uint32_t fill) {
  TRef<T3DTexture> t = renderer_->CreateTexture(kind, width, height, false);
  if (!t) return nullptr;
  TRef<T3DSurface> s = t->GetSurface(0);
  TRef<TPixelImage> image = s->Lock(nullptr, false);
  if (!image) return nullptr;
  image->Fill(fill);
  s->Unlock(image.get());
  return t;
}

::testing::AssertionResult PixelNear(const TPixelImage& image, int x, int y, uint32_t expected,
                                     int tolerance) {
  // Each byte of the packed colour is checked separately. With tolerance 2, 128 against 130 passes
  // and 131 fails; the first channel out of range ends the check.
  uint32_t got = image.GetPixel(x, y);
  for (int shift = 0; shift < 32; shift += 8) {
    int a = int((got >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) {
      char text[128];
      std::snprintf(text, sizeof text, "pixel (%d, %d) is %08X, expected %08X", x, y, got, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

void SaveForInspection(const TPixelImage& image, const std::string& name) {
  // The file is render_failure_<name>.pam, written in the working directory.
  WritePam(image, "render_failure_" + name + ".pam");
}

void WritePam(const TPixelImage& image, const std::string& path) {
  // If the file cannot be opened, nothing is written and no error is reported.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", image.Width(),
               image.Height());
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      uint32_t p = image.GetPixel(x, y);
      // Packed ARGB is reordered to the R, G, B, A byte order that RGB_ALPHA expects.
      unsigned char rgba[4] = {ColorR(p), ColorG(p), ColorB(p), ColorA(p)};
      std::fwrite(rgba, 1, 4, f);
    }
  std::fclose(f);
}

}  // namespace zol::test
