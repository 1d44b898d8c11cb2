// The drawing hot path of the GL back end: state that did not change is not
// sent again, vertex uploads carry only the vertices given (and what a draw
// needs is always there), and the drawing thread keeps its context across
// frames while other threads still get it.
#include <gtest/gtest.h>

#include <thread>

#include "render/color.h"
#include "render/engine_3d.h"
#include "render/gl/gl_engine.h"
#include "render/image_texture.h"
#include "render/screen_3d.h"
#include "render/shader_3d.h"
#include "render/surface_3d.h"
#include "render/vertex_buffer.h"
#include "render_output.h"

namespace zol::test {
namespace {

class HotPath : public RendererTest {
 protected:
  void SetUp() override { Open(64, 64); }
};

TEST_F(HotPath, RepeatedDrawsSendNoStateAgain) {
  TRef<T3DTexture> t = MakeTexture(TTextureKind::ARGB, 8, 8, PackColor(10, 200, 30, 255));
  ASSERT_TRUE(t);
  T3DTexture* list[] = {t.get()};
  const TDrawFlags flags = TDrawFlags::Textured | TDrawFlags::ModulateAlpha;
  ASSERT_TRUE(DrawQuad(list, flags, {0, 0, 8, 8}, kOpaqueWhite));
  const TGLStateCounts first = StateCounts(*renderer_);
  ASSERT_TRUE(DrawQuad(list, flags, {8, 0, 16, 8}, kOpaqueWhite));
  const TGLStateCounts second = StateCounts(*renderer_);
  EXPECT_EQ(second.issued, first.issued) << "the same texture, sampling, blend and program";
  EXPECT_GT(second.skipped, first.skipped);

  // Each real change reaches GL, and only it.
  renderer_->SetBlendMode(TBlendMode::Maximum);
  ASSERT_TRUE(DrawQuad(list, flags, {16, 0, 24, 8}, kOpaqueWhite));
  const TGLStateCounts blended = StateCounts(*renderer_);
  EXPECT_GT(blended.issued, second.issued);
  renderer_->SetBlendMode(TBlendMode::Normal);
  t->SetFilter(TTextureFilter::Point);
  ASSERT_TRUE(DrawQuad(list, flags, {24, 0, 32, 8}, kOpaqueWhite));
  EXPECT_GT(StateCounts(*renderer_).issued, blended.issued);

  auto image = ReadTarget();
  ASSERT_TRUE(image);
  for (int x : {4, 12, 20, 28}) EXPECT_TRUE(PixelNear(*image, x, 4, PackColor(10, 200, 30, 255), 1)) << x;
}

TEST_F(HotPath, StageBindingsFollowTheDocumentedLifetimes) {
  // A texture bound for shader use stays bound across draws that use other
  // stages; the stages a draw used are empty afterwards.
  TRef<T3DTexture> red = MakeTexture(TTextureKind::ARGB, 4, 4, PackColor(255, 0, 0, 255));
  TRef<T3DTexture> green = MakeTexture(TTextureKind::ARGB, 4, 4, PackColor(0, 255, 0, 255));
  std::string code = std::string(4, '\0') +
                     "uniform sampler2D s0; uniform sampler2D s1; out vec4 o;\n"
                     "void main() { o = texture(s0, v_tex0) + texture(s1, v_tex1); }\n";
  TRef<T3DShader> shader = renderer_->CreateShader(code, false);
  ASSERT_TRUE(shader);
  ASSERT_TRUE(renderer_->SetShader(shader.get()));
  ASSERT_TRUE(renderer_->SetTexture(1, green.get()));
  T3DTexture* list[] = {red.get()};
  ASSERT_TRUE(DrawQuad(list, TDrawFlags::Textured, {0, 0, 8, 8}, kOpaqueWhite));
  ASSERT_TRUE(DrawQuad(list, TDrawFlags::Textured, {8, 0, 16, 8}, kOpaqueWhite));
  ASSERT_TRUE(renderer_->SetTexture(1, nullptr));
  ASSERT_TRUE(DrawQuad(list, TDrawFlags::Textured, {16, 0, 24, 8}, kOpaqueWhite));
  // Stage 0 after a draw that used it: nothing is bound there any more.
  ASSERT_TRUE(DrawQuad({}, TDrawFlags::None, {24, 0, 32, 8}, kOpaqueWhite));
  ASSERT_TRUE(renderer_->SetShader(nullptr));
  auto image = ReadTarget();
  ASSERT_TRUE(image);
  EXPECT_TRUE(PixelNear(*image, 4, 4, PackColor(255, 255, 0, 255), 1));
  EXPECT_TRUE(PixelNear(*image, 12, 4, PackColor(255, 255, 0, 255), 1));
  EXPECT_TRUE(PixelNear(*image, 20, 4, PackColor(255, 0, 0, 255), 1));
  EXPECT_EQ(image->GetPixel(28, 4) & 0x00FFFFFFu, 0u);
}

TEST_F(HotPath, FreeingTheShaderInUseLeavesNoErrorBehind) {
  auto make = [&](const char* colour) {
    return renderer_->CreateShader(std::string(4, '\0') + "out vec4 o; void main() { o = " + colour + "; }",
                                   false);
  };
  TRef<T3DShader> red = make("vec4(1.0, 0.0, 0.0, 1.0)");
  ASSERT_TRUE(red);
  ASSERT_TRUE(renderer_->SetShader(red.get()));
  ASSERT_TRUE(DrawQuad({}, TDrawFlags::None, {0, 0, 8, 8}, kOpaqueWhite));
  // Its program is still the one in use when it goes.
  ASSERT_TRUE(renderer_->SetShader(nullptr));
  red = nullptr;
  TRef<T3DShader> blue = make("vec4(0.0, 0.0, 1.0, 1.0)");
  ASSERT_TRUE(blue);
  ASSERT_TRUE(renderer_->SetShader(blue.get()));
  ASSERT_TRUE(DrawQuad({}, TDrawFlags::None, {8, 0, 16, 8}, kOpaqueWhite));
  ASSERT_TRUE(renderer_->SetShader(nullptr));
  EXPECT_TRUE(renderer_->EndFrame()) << "no GL error in the frame";
  ASSERT_TRUE(renderer_->BeginFrame());
  auto image = ReadTarget();
  ASSERT_TRUE(image);
  EXPECT_TRUE(PixelNear(*image, 4, 4, PackColor(255, 0, 0, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 12, 4, PackColor(0, 0, 255, 255), 0));
}

TEST_F(HotPath, UploadsSendOnlyTheVerticesGiven) {
  TRef<T3DVertexList> list = renderer_->CreateVertexList(3000, TVertexFormat::Diffuse, 2);
  ASSERT_TRUE(list);
  const int64_t stride = 12 + 4 + 2 * 8;
  TVertexRecord v[12];
  auto quad = [&](int at, float x, uint32_t colour) {
    const float xs[6] = {x, x + 8, x, x + 8, x + 8, x}, ys[6] = {0, 0, 8, 0, 8, 8};
    for (int i = 0; i < 6; ++i) v[at + i].x = xs[i], v[at + i].y = ys[i], v[at + i].diffuse = colour;
  };
  quad(0, 0, PackColor(255, 0, 0, 255));
  quad(6, 8, PackColor(0, 0, 255, 255));
  ASSERT_TRUE(list->Upload(0, v, 12, 0));
  EXPECT_EQ(VertexBytesSent(*list), 12 * stride) << "not the whole list of 3000";
  // A new start at vertex 0 gives fresh storage with just these six; the
  // blue quad drawn from the older upload is sent again from the copy.
  quad(0, 16, PackColor(0, 255, 0, 255));
  ASSERT_TRUE(list->Upload(0, v, 6, 0));
  EXPECT_EQ(VertexBytesSent(*list), 18 * stride);
  list->SetRange(0, 4, TPrimitiveType::TriangleList);
  ASSERT_TRUE(renderer_->DrawList({}, TDrawFlags::ModulateColor | TDrawFlags::ModulateAlpha, *list, 0));
  EXPECT_EQ(VertexBytesSent(*list), 24 * stride);
  auto image = ReadTarget();
  ASSERT_TRUE(image);
  EXPECT_TRUE(PixelNear(*image, 20, 4, PackColor(0, 255, 0, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 12, 4, PackColor(0, 0, 255, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 4, 4, kOpaqueBlack, 0)) << "the red quad was replaced";
}

TEST(ScreenBatching, BatchesFollowEachOtherInTheRingAndSendOnlyWhatTheyDraw) {
  RenderOutput output(64, 64);
  ASSERT_TRUE(output.Device()) << output.Error();
  auto screen = MakeRef<T3DScreen>();
  screen->Bind(output.Device());
  ASSERT_TRUE(screen->Renderer());
  auto picture = MakeRef<TPixelImage>(8, 8, TPixelFormat::kARGB32);
  picture->Fill(kOpaqueWhite);
  auto a = MakeRef<TImageTexture>(*screen, picture);
  auto b = MakeRef<TImageTexture>(*screen, picture);
  const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  const TRectF uv{0, 0, 8, 8};
  ASSERT_TRUE(screen->BeginScene());
  T3DVertexList* list = screen->Batcher().DeviceList();
  ASSERT_TRUE(list);
  const int64_t before = VertexBytesSent(*list), stride = 12 + 4 + 2 * 8;
  // Three thousand quads in batches of 300 alternating between two textures:
  // the ring of 4 x 1024 triangles starts over once in a while.
  for (int i = 0; i < 3000; ++i) {
    TCustomTexture* t[] = {(i / 300) % 2 ? b.get() : a.get()};
    screen->DrawTexturedQuad(t, white, &uv, {8, 0, 0}, {0, 8, 0}, {0, 0}, {float(i % 8) * 8, 0, 0}, 1);
  }
  ASSERT_TRUE(screen->EndScene(false));
  EXPECT_EQ(screen->Batcher().DeviceList(), list) << "one list for the whole frame";
  EXPECT_EQ(VertexBytesSent(*list) - before, 3000 * 6 * stride);
  auto image = MakeRef<TPixelImage>(64, 64, TPixelFormat::kARGB32);
  ASSERT_TRUE(screen->Renderer()->GetBackBuffer()->ReadInto(*image));
  EXPECT_TRUE(PixelNear(*image, 60, 4, kOpaqueWhite, 0));
}

TEST_F(HotPath, TheDrawingThreadKeepsItsContextAcrossFrames) {
  ASSERT_TRUE(renderer_->Clear(nullptr, 0, TClearFlags::Target, kOpaqueBlack, 1));
  const int64_t binds = ContextBinds(*renderer_);
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_TRUE(renderer_->EndFrame());
    ASSERT_TRUE(renderer_->Present(nullptr, 0, nullptr));
    ASSERT_TRUE(renderer_->BeginFrame());
    ASSERT_TRUE(renderer_->Clear(nullptr, 0, TClearFlags::Target, PackColor(uint8_t(frame), 0, 0, 255), 1));
  }
  EXPECT_EQ(ContextBinds(*renderer_), binds) << "no switch between EndFrame, Present and BeginFrame";
}

TEST_F(HotPath, AnotherThreadFailsFastAndGetsTheContextOnceTheDrawerLetsGo) {
  // The fixture's thread has begun a frame: it keeps the context.
  bool created = true;
  TDeviceError error = TDeviceError::Ok;
  std::thread([&] {
    created = bool(renderer_->CreateTexture(TTextureKind::ARGB, 4, 4, false));
    error = renderer_->LastError();
  }).join();
  EXPECT_FALSE(created) << "the context is the drawing thread's";
  EXPECT_EQ(error, TDeviceError::Other);
  // The drawing thread's next call lets go at its end...
  ASSERT_TRUE(renderer_->Clear(nullptr, 0, TClearFlags::Target, kOpaqueBlack, 1));
  TRef<T3DTexture> made;
  std::thread([&] { made = renderer_->CreateTexture(TTextureKind::ARGB, 4, 4, false); }).join();
  EXPECT_TRUE(made) << "the other thread got the context";
  // ... and takes it back with the next one.
  ASSERT_TRUE(renderer_->Clear(nullptr, 0, TClearFlags::Target, PackColor(0, 9, 0, 255), 1));
  auto image = ReadTarget();
  ASSERT_TRUE(image);
  EXPECT_TRUE(PixelNear(*image, 1, 1, PackColor(0, 9, 0, 255), 0));
  // Names freed on a thread without the context are deleted on the one with it.
  std::thread([&] { made = nullptr; }).join();
  EXPECT_TRUE(renderer_->Clear(nullptr, 0, TClearFlags::Target, kOpaqueBlack, 1));
}

TEST(ContextKeeping, AThreadThatEndsGivesItsContextBack) {
  RenderOutput output(32, 32);
  ASSERT_TRUE(output.Device()) << output.Error();
  TRef<T3DEngine> engine = Get3DEngine();
  TAdapterInfo info;
  ASSERT_TRUE(engine->GetAdapterInfo(info, 0));
  TRef<T3DRenderer> renderer;
  std::thread([&] {
    renderer = engine->CreateRenderer(*output.Device(), info);
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->Clear(nullptr, 0, TClearFlags::Target, PackColor(0, 0, 200, 255), 1));
    ASSERT_TRUE(renderer->EndFrame());
  }).join();
  ASSERT_TRUE(renderer);
  // The drawing thread has ended: its context is free for this one.
  ASSERT_TRUE(renderer->BeginFrame());
  auto image = MakeRef<TPixelImage>(32, 32, TPixelFormat::kARGB32);
  ASSERT_TRUE(renderer->GetBackBuffer()->ReadInto(*image));
  EXPECT_TRUE(PixelNear(*image, 3, 3, PackColor(0, 0, 200, 255), 0));
  EXPECT_TRUE(renderer->EndFrame());
}

}  // namespace
}  // namespace zol::test
