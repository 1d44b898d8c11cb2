// The screen layer: camera and pixel centres, the target stack, batching and
// restorable textures, on a real GL device.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/assertion.h"
#include "render/color.h"
#include "render/custom_color_grade_texture.h"
#include "render/gl/gl_engine.h"
#include "render/image_texture.h"
#include "render/lookup_cube.h"
#include "render/screen_3d.h"
#include "render/screen_shader.h"
#include "render/vertex_buffer.h"
#include "render/volume_texture.h"
#include "render_output.h"
#include "support/captured_log.h"

namespace zol::test {
namespace {

// A picture whose every pixel differs from its neighbours.
TRef<TPixelImage> Pattern(int width, int height) {
  // Every pixel gets its own mix from x and y, wrapped to a byte: pixel (1, 2) is red 1*37+2 = 39,
  // green 2*53+1*3 = 109, blue (1^2)*7 = 21. With neighbours this different, a half-texel shift or
  // any blending under linear filtering changes the read-back value, and the exact comparison
  // catches it.
  auto image = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->SetPixel(x, y,
                      PackColor(uint8_t(x * 37 + y), uint8_t(y * 53 + x * 3), uint8_t((x ^ y) * 7), 255));
  return image;
}

// A render target the screen can push.
class TTargetTexture : public TCustomTexture {
 public:
  // The texture is marked as an ARGB render target before its size is set, and it is sized in
  // pixels of the canvas square it will stand for.
  TTargetTexture(T3DScreen& screen, TSize size) : TCustomTexture(screen) {
    SetKind(TTextureKind::TargetARGB);
    SetSize(size);
  }
  // A target gets its content from drawing while it is pushed, so there is nothing to upload for
  // level 0.
  void FillLevel0(TPixelImage&) override {}
};

class ScreenTest : public ::testing::Test {
 protected:
  // A window or headless output of the given size, and a screen bound to its device. The screen
  // only gets a renderer once the device has a GL context, hence the second check.
  void Open(int width, int height) {
    output_ = std::make_unique<RenderOutput>(width, height);
    ASSERT_TRUE(output_->Device()) << output_->Error();
    screen_ = MakeRef<T3DScreen>();
    screen_->Bind(output_->Device());
    ASSERT_TRUE(screen_->Renderer()) << "no GL context could be made";
  }
  // The screen goes before the output whose device it was bound to, the reverse of the order Open
  // made them in.
  void TearDown() override {
    screen_ = nullptr;
    output_.reset();
  }
  // Reads the back buffer at its own size, which may differ from the size asked of the output. It
  // returns null if the read fails, and callers assert on that.
  TRef<TPixelImage> ReadBackBuffer() {
    TRef<T3DSurface> back = screen_->Renderer()->GetBackBuffer();
    TSize size = back->GetSize();
    auto image = MakeRef<TPixelImage>(size.width, size.height, TPixelFormat::kARGB32);
    return back->ReadInto(*image) ? image : nullptr;
  }
  // The uv rectangle is in texels, as the callers' {0, 0, 256, 256} for a 256-wide picture shows.
  // All four vertex colours are opaque white, and the tests expect the texels to come through
  // unchanged. The quad spans the edge vectors {w,0,0} and {0,h,0} from the corner {x,y,0}, with a
  // single texture.
  void Quad(TCustomTexture& texture, float x, float y, float w, float h, const TRectF& uv) {
    const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
    TCustomTexture* list[] = {&texture};
    screen_->DrawTexturedQuad(list, white, &uv, {w, 0, 0}, {0, h, 0}, {0, 0}, {x, y, 0}, 1);
  }

  std::unique_ptr<RenderOutput> output_;
  TRef<T3DScreen> screen_;
};

TEST_F(ScreenTest, APictureLandsTexelForPixel) {
  Open(320, 300);
  TRef<TPixelImage> picture = Pattern(256, 256);
  // Linear filtering reproduces the picture exactly only if every pixel centre falls on a texel
  // centre, so both filters must give zero differing pixels.
  for (bool point : {false, true}) {
    // A new texture for each pass, so the filter setting of one pass cannot carry over into the
    // other.
    auto texture = MakeRef<TImageTexture>(*screen_, picture);
    texture->SetPointFilter(point);
    ASSERT_TRUE(screen_->BeginScene());
    ASSERT_TRUE(screen_->ClearAll(kOpaqueBlack, false));
    Quad(*texture, 17, 33, 256, 256, {0, 0, 256, 256});
    ASSERT_TRUE(screen_->EndScene(false));
    TRef<TPixelImage> image = ReadBackBuffer();
    ASSERT_TRUE(image);
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) wrong += image->GetPixel(17 + x, 33 + y) != picture->GetPixel(x, y);
    // Only a failing frame is saved, named after the filter it failed with.
    if (wrong) SaveForInspection(*image, point ? "copy_point" : "copy_linear");
    EXPECT_EQ(wrong, 0) << (point ? "point" : "linear") << " filtering";
    // One pixel left of the quad (16), one past its right edge (17 + 256 = 273) and one above it
    // (32) must stay cleared, so the quad is neither shifted nor grown by a pixel.
    EXPECT_EQ(image->GetPixel(16, 33), kOpaqueBlack);
    EXPECT_EQ(image->GetPixel(17 + 256, 33), kOpaqueBlack);
    EXPECT_EQ(image->GetPixel(17, 32), kOpaqueBlack);
  }
}

TEST_F(ScreenTest, TexturesAreAllocatedAtPowersOfTwoOfAtLeast32) {
  Open(64, 64);
  struct Case {
    TSize requested, allocated;
  };
  // The cases are rounded up to the next power of two on each axis, with 32 as the floor: 1x1
  // becomes 32x32, 33x100 becomes 64x128, and 256x32 stays as it is.
  for (const Case& c : {Case{{1, 1}, {32, 32}}, Case{{33, 100}, {64, 128}}, Case{{256, 32}, {256, 32}}}) {
    auto texture = MakeRef<TImageTexture>(
        *screen_, MakeRef<TPixelImage>(c.requested.width, c.requested.height, TPixelFormat::kARGB32));
    EXPECT_EQ(texture->AllocatedSize(), c.allocated);
    // The inverse width follows the allocated width, not the requested one: a 33-wide image gives
    // 1/64.
    EXPECT_DOUBLE_EQ(texture->InvWidth(), 1.0 / c.allocated.width);
  }
}

TEST_F(ScreenTest, TargetStackDrawsInCanvasCoordinates) {
  Open(200, 150);
  auto target = MakeRef<TTargetTexture>(*screen_, TSize{64, 64});
  ASSERT_TRUE(screen_->BeginScene());
  ASSERT_TRUE(screen_->ClearAll(kOpaqueBlack, false));
  // The back buffer alone already counts as one level of the stack.
  EXPECT_EQ(screen_->TargetDepth(), 1u);
  // The target stands for the canvas square (100, 50) - (164, 114).
  ASSERT_TRUE(screen_->PushTarget(*target, 100, 50));
  EXPECT_EQ(screen_->TargetDepth(), 2u);
  // While the target is pushed, the draw rectangle is the canvas square it covers: its (100, 50)
  // corner plus its 64x64 size.
  EXPECT_EQ(screen_->DrawRect(), (TRect{100, 50, 164, 114}));
  ASSERT_TRUE(screen_->ClearAll(PackColor(0, 0, 255, 255), false));
  const uint32_t red[4] = {PackColor(255, 0, 0, 255), PackColor(255, 0, 0, 255), PackColor(255, 0, 0, 255),
                           PackColor(255, 0, 0, 255)};
  // The red quad is given in canvas coordinates, 110..120 by 60..70, and lands at texels 10..20 of
  // the target.
  screen_->ColourQuad({110, 60, 0}, {120, 60, 0}, red, {120, 70, 0}, {110, 70, 0});
  ASSERT_TRUE(screen_->PopTarget());
  EXPECT_EQ(screen_->TargetDepth(), 1u);
  EXPECT_EQ(screen_->DrawRect(), (TRect{0, 0, 200, 150}));
  // Popping the back buffer leaves it bound.
  ASSERT_TRUE(screen_->PopTarget());
  // The depth stays at 1, so the back buffer is still the place the next draw goes.
  EXPECT_EQ(screen_->TargetDepth(), 1u);
  // The target drawn back at its canvas place.
  screen_->DrawTargetTexture(*target, {100, 50, 0}, {0, 0, 64, 64}, {64, 0, 0}, {0, 64, 0}, {0, 0});
  ASSERT_TRUE(screen_->EndScene(true));
  TRef<TPixelImage> image = ReadBackBuffer();
  ASSERT_TRUE(image);
  // (110, 60) and (119, 69) are the first and last pixels the red quad covers. (120, 70) is blue,
  // so the quad's far edges are exclusive. (100, 50) and (163, 113) are the target's corners. (99,
  // 50) and (164, 113) lie just outside it and stay black.
  EXPECT_TRUE(PixelNear(*image, 110, 60, PackColor(255, 0, 0, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 119, 69, PackColor(255, 0, 0, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 120, 70, PackColor(0, 0, 255, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 100, 50, PackColor(0, 0, 255, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 163, 113, PackColor(0, 0, 255, 255), 0));
  EXPECT_TRUE(PixelNear(*image, 99, 50, kOpaqueBlack, 0));
  EXPECT_TRUE(PixelNear(*image, 164, 113, kOpaqueBlack, 0));
}

TEST_F(ScreenTest, SavedViewComesBack) {
  Open(100, 100);
  ASSERT_TRUE(screen_->BeginScene());
  TScreenViewState saved;
  screen_->SaveView(saved);
  // The canvas and camera are changed inside the scene. The saved state must bring back both,
  // since the camera is checked against the original 100-wide canvas at scale 1.
  ASSERT_TRUE(screen_->SetCanvas({10, 10, 60, 40}, 0, 1));
  ASSERT_TRUE(screen_->SetCamera(30, 50, 15, 25, 5, 5));
  EXPECT_EQ(screen_->Canvas(), (TRect{10, 10, 60, 40}));
  screen_->RestoreView(saved);
  EXPECT_EQ(screen_->Canvas(), saved.canvas);
  EXPECT_EQ(screen_->Camera().canvasWidth, 100);
  EXPECT_EQ(screen_->Camera().scaleX, 1);
  // A zero first size is refused with false, not applied.
  EXPECT_FALSE(screen_->SetCamera(0, 50, 15, 25, 5, 5)) << "sizes must be positive";
  EXPECT_TRUE(screen_->EndScene(false));
}

TEST_F(ScreenTest, BatchesFlushWhenFullAndWhenTexturesChange) {
  Open(64, 64);
  auto a = MakeRef<TImageTexture>(*screen_, Pattern(8, 8));
  auto b = MakeRef<TImageTexture>(*screen_, Pattern(8, 8));
  ASSERT_TRUE(screen_->BeginScene());
  TVertexBuffer& batch = screen_->Batcher();
  // 512 quads of two triangles each fill the batch exactly (1024), with no flush before the limit
  // is reached.
  EXPECT_EQ(batch.Limit(), TVertexBuffer::kBatchTriangles);
  for (int i = 0; i < 512; ++i) Quad(*a, 0, 0, 4, 4, {0, 0, 8, 8});
  EXPECT_EQ(batch.Pending(), 1024);
  // The 513th quad does not fit, so the full batch is drawn first and only its own two triangles
  // stay pending.
  Quad(*a, 0, 0, 4, 4, {0, 0, 8, 8});  // triangles 1025 and 1026
  EXPECT_EQ(batch.Pending(), 2) << "the first 1024 were drawn";
  // Changing texture flushes texture a's two triangles and leaves texture b's two pending.
  Quad(*b, 0, 0, 4, 4, {0, 0, 8, 8});
  EXPECT_EQ(batch.Pending(), 2) << "another texture starts a new batch";
  // With several textures bound a full batch is a programming error.
  TCustomTexture* two[] = {a.get(), b.get()};
  const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  const TRectF uvs[2] = {{0, 0, 8, 8}, {0, 0, 8, 8}};
  // 600 quads with two textures are 1200 triangles, past the 1024 limit, and here the test expects
  // an EAssertion instead of a flush.
  EXPECT_THROW(
      {
        for (int i = 0; i < 600; ++i)
          screen_->DrawTexturedQuad(two, white, uvs, {4, 0, 0}, {0, 4, 0}, {0, 0}, {0, 0, 0}, 2);
      },
      EAssertion);
  // Clears whatever the throwing loop left pending before the scene is ended.
  batch.Reset();
  EXPECT_TRUE(screen_->EndScene(false));
}

// Out of video memory for a render target: image textures are given back in
// halves, newest first, until the target fits.
struct MemoryCase {
  // Printed with each failure, to tell the cases apart.
  const char* name;
  TSize target;
  // Whether the render target ends up with a device texture.
  bool created;
  std::vector<bool> keptAfter;  // per image texture, oldest first
  // Substrings that must each appear somewhere in the captured log.
  std::vector<std::string> logLines;
};

class RenderTargetMemory : public ScreenTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(RenderTargetMemory, ReleasesImageTexturesInHalves) {
  const MemoryCase& c = GetParam();
  Open(64, 64);
  std::vector<TRef<TImageTexture>> images;
  // Seven 32x32 textures, each given a device texture at once so that they all count against video
  // memory.
  for (int i = 0; i < 7; ++i) {
    images.push_back(MakeRef<TImageTexture>(*screen_, Pattern(32, 32)));
    ASSERT_TRUE(images.back()->GetTexture());
  }
  T3DRenderer& renderer = *screen_->Renderer();
  // The limit is set to exactly what is in use, so the target's first allocation fails and forces
  // the releases.
  ASSERT_TRUE(SetVideoMemoryLimit(renderer, VideoMemoryUsed(renderer)));
  CapturedLog log;
  auto target = MakeRef<TTargetTexture>(*screen_, c.target);
  EXPECT_EQ(target->GetTexture() != nullptr, c.created) << c.name;
  for (size_t i = 0; i < images.size(); ++i)
    EXPECT_EQ(images[i]->DeviceTexture() != nullptr, c.keptAfter[i]) << c.name << " texture " << i;
  for (const std::string& line : c.logLines) EXPECT_NE(log.Text().find(line), std::string::npos) << line;
  // Released textures come back, content and all, when next used.
  SetVideoMemoryLimit(renderer, -1);
  // Index 6 is the newest texture, which both cases release.
  TRef<T3DTexture> back = images[6]->GetTexture();
  ASSERT_TRUE(back);
  auto level = MakeRef<TPixelImage>(32, 32, TPixelFormat::kARGB32);
  ASSERT_TRUE(back->GetSurface(0)->ReadInto(*level));
  // Pattern is deterministic, so a fresh copy gives the values the restored texture must hold.
  EXPECT_EQ(level->GetPixel(5, 9), Pattern(32, 32)->GetPixel(5, 9));
}

// Assuming both formats use the same bytes per pixel, a 64x64 target needs 64*64 = 4*32*32, the
// memory of four textures. Releasing indices 6 to 3 frees exactly that, so the first case succeeds
// on the first retry. A 64x128 target needs eight textures' worth but only seven exist, so halves
// 6..3, 2..1 and 0..0 are all released and it still fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderTargetMemory,
    ::testing::Values(MemoryCase{"fits after the first half",
                                 {64, 64},
                                 true,
                                 {true, true, true, false, false, false, false},
                                 {"Rt Create First Attempt Ok= False", "tmpTexListcount= 7",
                                  "Released Managed Texs from 6 to 3; Rt Create 1nd Attempt Ok= True"}},
                      MemoryCase{"never fits",
                                 {64, 128},
                                 false,
                                 {false, false, false, false, false, false, false},
                                 {"Released Managed Texs from 6 to 3; Rt Create 1nd Attempt Ok= False",
                                  "Released Managed Texs from 2 to 1; Rt Create 2nd Attempt Ok= False",
                                  "Released Managed Texs from 0 to 0; Rt Create 3nd Attempt Ok= False"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Show objects make and free their textures on the loader's thread while the
// drawing thread walks the screen's resources every frame.
TEST_F(ScreenTest, ResourcesComeAndGoOnAnotherThreadWhileFramesAreDrawn) {
  Open(32, 32);
  TRef<TPixelImage> picture = Pattern(4, 4);
  // `drawing` is raised after the first frame, so the loader cannot finish before any frame is
  // drawn. `done` ends the frame loop.
  std::atomic<bool> drawing{false}, done{false};
  // The loader starts once frames are being drawn, so the two overlap
  // however the threads are scheduled on a busy machine.
  std::thread loader([&] {
    while (!drawing) std::this_thread::yield();
    // Each texture is a temporary, released at the end of its statement, so it is registered and
    // unregistered on this thread.
    for (int i = 0; i < 3000; ++i) MakeRef<TImageTexture>(*screen_, picture);
    done = true;
  });
  int frames = 0;
  do {
    ASSERT_TRUE(screen_->BeginScene());
    screen_->EndScene(false);
    // A texture being freed on the loader thread must never show up in the list with no references
    // left.
    for (const TRef<TCustomTexture>& t : screen_->ManagedTextures()) EXPECT_GT(t->RefCount(), 0);
    ++frames;
    drawing = true;
  } while (!done);
  loader.join();
  EXPECT_GT(frames, 0);
  // Once every texture has been dropped, none may stay listed.
  EXPECT_TRUE(screen_->ManagedTextures().empty());
}

TEST_F(ScreenTest, ColourGradeTablesStartFromTheIdentity) {
  Open(64, 64);
  ASSERT_TRUE(screen_->BeginScene());
  // With no sources given, both tables are built as the identity.
  auto cube = MakeRef<TCustomColorGradeTexture>(*screen_, TColorGradeMode::Cube, nullptr, nullptr);
  auto ramp = MakeRef<TCustomColorGradeTexture>(*screen_, TColorGradeMode::Ramp, nullptr, nullptr);
  TRef<TBaseTexture> c = cube->GetTexture();
  TRef<TBaseTexture> r = ramp->GetTexture();
  ASSERT_TRUE(c);
  ASSERT_TRUE(r);
  auto* volume = dynamic_cast<TVolumeTexture*>(c.get());
  ASSERT_TRUE(volume);
  auto table = volume->LockBox(0, nullptr);
  ASSERT_TRUE(table);
  // Slice 31 (blue), row 4 (green), column 1 (red).
  EXPECT_EQ(table->GetPixel(1, 31 * 32 + 4), PackColor(8, 33, 255, 255));
  EXPECT_EQ(table->GetPixel(0, 0), PackColor(0, 0, 0, 255));
  volume->UnlockBox(0, table.get());
  auto* flat = dynamic_cast<T3DTexture*>(r.get());
  ASSERT_TRUE(flat);
  auto row = MakeRef<TPixelImage>(256, 1, TPixelFormat::kARGB32);
  ASSERT_TRUE(flat->GetSurface(0)->ReadInto(*row));
  // The ramp is 256 texels in one row, and texel i is grey level i.
  EXPECT_EQ(row->GetPixel(77, 0), PackColor(77, 77, 77, 255));
  EXPECT_TRUE(screen_->EndScene(false));
}

// A cube handed in as a table (a colour-management cube) reaches the device
// with its axes where the shaders look for them.
TEST_F(ScreenTest, ColourGradeCubeFromATableKeepsItsAxes) {
  Open(64, 64);
  ASSERT_TRUE(screen_->BeginScene());
  // Every entry holds its own red step alone: red depends on the red index only.
  auto source = MakeRef<TPixelImage>(kCubeWidth, kCubeHeight, TPixelFormat::kRGB32);
  for (int r = 0; r < kCubeSteps; ++r)
    for (int g = 0; g < kCubeSteps; ++g)
      for (int b = 0; b < kCubeSteps; ++b)
        source->SetPixel(b, CubeRow(r, g), PackColor(CubeStepValue(r), 0, 0, 0));
  auto cube = MakeRef<TCustomColorGradeTexture>(*screen_, TColorGradeMode::Cube, source, nullptr);
  TRef<TBaseTexture> c = cube->GetTexture();
  auto* volume = dynamic_cast<TVolumeTexture*>(c.get());
  ASSERT_TRUE(volume);
  auto table = volume->LockBox(0, nullptr);
  ASSERT_TRUE(table);
  for (int r : {0, 5, 31})
    for (int b : {0, 17, 31})
      EXPECT_EQ(table->GetPixel(r, b * 32 + 9), PackColor(CubeStepValue(r), 0, 0, 255)) << r << " " << b;
  volume->UnlockBox(0, table.get());
  // A source that is not a cube is not read; the identity stands in.
  CapturedLog log;
  auto odd = MakeRef<TCustomColorGradeTexture>(*screen_, TColorGradeMode::Cube,
                                               MakeRef<TPixelImage>(8, 8, TPixelFormat::kARGB32), nullptr);
  auto* identity = dynamic_cast<TVolumeTexture*>(odd->GetTexture().get());
  ASSERT_TRUE(identity);
  table = identity->LockBox(0, nullptr);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetPixel(1, 31 * 32 + 4), PackColor(8, 33, 255, 255));
  identity->UnlockBox(0, table.get());
  EXPECT_NE(log.Text().find("Colour grade source ignored"), std::string::npos);
  EXPECT_TRUE(screen_->EndScene(false));
}

}  // namespace
}  // namespace zol::test
