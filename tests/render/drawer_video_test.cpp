// Video frames in the scene drawer: planes filled by hand come out as the
// expected colours through "color_grade_video", the chroma key makes its
// colour transparent, fields are line-doubled, frames without shader
// support take the RGBA or grey paths, planes are padded with their edges,
// and frames outlive neither their locks nor their drawer's resources.
#include <gtest/gtest.h>

#include <cstring>

#include "drawer_support.h"
#include "foundation/assertion.h"
#include "render/color.h"
#include "render/color_grade_lookup.h"
#include "render/drawer/video_cube.h"
#include "render/image_draw_params.h"
#include "render/lookup_cube.h"

namespace zol::test {
namespace {

// One byte for each plane's sample, in the order FillHalves takes them for planes 0, 1 and 2.
struct Yuv {
  uint8_t y, u, v;
};
// The tests compare each triple only with VideoToRgb of the same triple, so the drawn colour must
// match the conversion, not a fixed RGB value.
constexpr Yuv kVideoRed{81, 90, 240}, kVideoGreen{145, 54, 34}, kVideoBlue{41, 240, 110},
    kVideoWhite{235, 128, 128}, kVideoGrey{126, 128, 128};

// Fills a plane's COUNT columns from X with VALUE on every row.
void FillColumns(TPixelImage& plane, TSize size, int x, int count, uint8_t value) {
  // Each row is written separately from its own ScanLine because planes can be wider than their
  // visible size (see the padding test), so one memset over the whole plane would not land on the
  // same columns.
  for (int row = 0; row < size.height; ++row) std::memset(plane.ScanLine(row) + x, value, size_t(count));
}

// A frame whose left half is LEFT and right half RIGHT.
void FillHalves(T3DYUV& frame, Yuv left, Yuv right) {
  // The chroma planes are half the luma size on each side (100 x 20 gives 50 x 10 below), so a
  // 64-wide frame splits at column 32 in Y and at column 16 in U and V.
  for (int plane = 0; plane < 3; ++plane) {
    TPixelImage* image = frame.LockPlane(plane);
    // ASSERT_TRUE inside a void helper returns only from the helper, so the calling test keeps
    // running after a failed lock.
    ASSERT_TRUE(image);
    const TSize size = frame.PlaneSize(plane);
    const uint8_t a = plane == 0 ? left.y : plane == 1 ? left.u : left.v;
    const uint8_t b = plane == 0 ? right.y : plane == 1 ? right.u : right.v;
    FillColumns(*image, size, 0, size.width / 2, a);
    // The right half gets width - width / 2 columns so that odd widths still cover every column;
    // width 5 gives 2 left and 3 right.
    FillColumns(*image, size, size.width / 2, size.width - size.width / 2, b);
    // Each plane is unlocked before the next is locked, so Busy is back to 0 once the frame is
    // filled.
    frame.UnlockPlane(plane);
  }
}

// Without a source rectangle a draw fails an internal check (see
// WrongCallsAreInternalCheckFailures), so every draw here goes through this helper.
TImageDrawParams WholeFrame(const T3DYUV& frame) {
  TImageDrawParams params;
  params.sourceRect = {0, 0, float(frame.Width()), float(frame.Height())};
  return params;
}

class DrawerVideoTest : public DrawerTest {
 protected:
  // The frame is drawn through the fixture's Frame onto BACKGROUND, so keyed or empty pixels show
  // that colour.
  TRef<TPixelImage> Draw(T3DYUV& frame, const TImageDrawParams& params, uint32_t background = kBlack) {
    return Frame(
        [&](TDeviceDrawer& d) {
          d.DrawVideo(frame, {0, 0, 0}, params, kX, kY, {0, 0});
        },
        background);
  }
};

TEST(VideoCubeTest, VideoRangeColoursConvert) {
  EXPECT_EQ(VideoToRgb(81, 90, 240), PackColor(254, 0, 0, 255));
  EXPECT_EQ(VideoToRgb(235, 128, 128), PackColor(255, 255, 255, 255));
  EXPECT_EQ(VideoToRgb(16, 128, 128), PackColor(0, 0, 0, 255));
  EXPECT_EQ(VideoToRgb(126, 128, 128), PackColor(128, 128, 128, 255));
  // The cube holds the conversion of each step, sampled as (V, U, Y).
  auto table = MakeRef<TPixelImage>(kCubeWidth, kCubeHeight, TPixelFormat::kARGB32);
  // The checks below fix the layout: the column is the Y step, and CubeRow takes the V step first
  // and the U step second.
  FillVideoCube(*table);
  EXPECT_EQ(table->GetPixel(31, CubeRow(16, 16)), VideoToRgb(255, CubeStepValue(16), CubeStepValue(16)));
  EXPECT_EQ(table->GetPixel(10, CubeRow(30, 3)), VideoToRgb(CubeStepValue(10), CubeStepValue(3), 247));
}

TEST_F(DrawerVideoTest, EveryShaderCompilesOnTheDevice) {
  Open(16, 16);
  // Shaders are visited by index from 0 to kDrawerShaderCount - 1, and each must exist and have a
  // device shader; the shader's name labels any failure.
  for (int i = 0; i < kDrawerShaderCount; ++i) {
    TShader* shader = drawer_->Shader(TDrawerShader(i));
    ASSERT_TRUE(shader) << DrawerShaderName(TDrawerShader(i));
    EXPECT_TRUE(shader->DeviceShader()) << DrawerShaderName(TDrawerShader(i));
  }
}

TEST_F(DrawerVideoTest, PlanesFilledByHandComeOutAsTheirColours) {
  Open(64, 32);
  struct Case {
    Yuv left, right;
  } cases[] = {{kVideoRed, kVideoGreen}, {kVideoBlue, kVideoWhite}, {kVideoGrey, kVideoRed}};
  for (const Case& c : cases) {
    TRef<T3DYUV> frame = drawer_->CreateVideoImage(64, 32, false);
    // A non-RGBA frame on a drawer with shaders must take the three-plane path before the
    // hand-filled planes mean anything.
    ASSERT_EQ(frame->Path(), TVideoPath::Planes);
    FillHalves(*frame, c.left, c.right);
    auto image = Draw(*frame, WholeFrame(*frame));
    ASSERT_TRUE(image);
    Keep(*image, "video_planes_" + std::to_string(c.left.y));
    // Samples at x 12 and 52 sit well away from the seam at 32, where filtering may blend the
    // halves; the tolerance of 4 allows for cube steps.
    EXPECT_TRUE(PixelNear(*image, 12, 16, VideoToRgb(c.left.y, c.left.u, c.left.v), 4));
    EXPECT_TRUE(PixelNear(*image, 52, 16, VideoToRgb(c.right.y, c.right.u, c.right.v), 4));
  }
  // Once all three cases are drawn, the shader depth must be back to zero.
  EXPECT_EQ(drawer_->ShaderDepth(), 0u);
}

TEST_F(DrawerVideoTest, TheChromaKeyMakesItsColourTransparent) {
  Open(64, 32);
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(64, 32, false);
  // The key measures the sum of the chroma differences: green lies far
  // from red (blue, with differences of opposite signs, would not).
  FillHalves(*frame, kVideoRed, kVideoGreen);
  TImageDrawParams params = WholeFrame(*frame);
  params.chromaKey = true;
  // The key is given normalised to 0..1, so each byte is divided by 255.
  params.chromaKeyU = kVideoRed.u / 255.0f;
  params.chromaKeyV = kVideoRed.v / 255.0f;
  params.chromaTolerance = 0.1f;
  auto image = Draw(*frame, params, kBlue);
  ASSERT_TRUE(image);
  Keep(*image, "video_chroma_key");
  EXPECT_TRUE(PixelNear(*image, 12, 16, kBlue, 2));
  EXPECT_TRUE(PixelNear(*image, 52, 16, VideoToRgb(kVideoGreen.y, kVideoGreen.u, kVideoGreen.v), 4));
  // With no tolerance nothing is keyed.
  params.chromaTolerance = 0;
  image = Draw(*frame, params, kBlue);
  EXPECT_TRUE(PixelNear(*image, 12, 16, VideoToRgb(kVideoRed.y, kVideoRed.u, kVideoRed.v), 4));
}

TEST_F(DrawerVideoTest, FieldsAreLineDoubled) {
  Open(32, 32);
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(32, 32, false);
  // Even lines white, odd lines black, no colour.
  TPixelImage* y = frame->LockPlane(T3DYUV::kY);
  // Y alternates 235 on even rows and 16 on odd rows; the chroma planes are set to neutral 128
  // next.
  for (int row = 0; row < 32; ++row) std::memset(y->ScanLine(row), row % 2 ? 16 : 235, 32);
  frame->UnlockPlane(T3DYUV::kY);
  for (int plane : {T3DYUV::kU, T3DYUV::kV}) {
    TPixelImage* image = frame->LockPlane(plane);
    // 16 columns is the whole chroma width of a 32-wide frame.
    FillColumns(*image, frame->PlaneSize(plane), 0, 16, 128);
    frame->UnlockPlane(plane);
  }
  TImageDrawParams params = WholeFrame(*frame);
  struct Case {
    int field;
    uint32_t even, odd;  // rows 10 and 11
  } cases[] = {{0, 0xFFFFFFFF, kBlack}, {1, 0xFFFFFFFF, 0xFFFFFFFF}, {2, kBlack, kBlack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    params.deinterlace = c.field;
    // Each field is drawn with and without a key at chroma 0, far from the neutral 128, so keying
    // must not change the result.
    for (bool keyed : {false, true}) {
      params.chromaKey = keyed;
      params.chromaKeyU = params.chromaKeyV = 0;  // nothing near it
      params.chromaTolerance = 0.05f;
      auto image = Draw(*frame, params);
      ASSERT_TRUE(image);
      // Black sits where the cube clamps: its steps are a few levels off.
      EXPECT_TRUE(PixelNear(*image, 16, 10, c.even, 6));
      EXPECT_TRUE(PixelNear(*image, 16, 11, c.odd, 6));
    }
  }
}

TEST_F(DrawerVideoTest, AGradeOverTheVideoCubeColoursTheFrame) {
  Open(64, 32);
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(64, 32, false);
  FillHalves(*frame, kVideoRed, kVideoWhite);
  // The video cube with an inversion baked over it, as a key frame's grade.
  class TInvert : public TLookupTableFilter {
   public:
    // XOR with 0x00FFFFFF inverts red, green and blue and leaves alpha alone.
    void ApplyToTable(TPixelImage& table) override {
      for (int y = 0; y < table.Height(); ++y)
        for (int x = 0; x < table.Width(); ++x) table.SetPixel(x, y, table.GetPixel(x, y) ^ 0x00FFFFFFu);
    }
  };
  auto cube = MakeRef<TPixelImage>(kCubeWidth, kCubeHeight, TPixelFormat::kARGB32);
  FillVideoCube(*cube);
  TImageDrawParams params = WholeFrame(*frame);
  params.gradeMode = TColorGradeMode::Cube;
  // Both lookups get the same grade, so the result does not depend on which one the draw samples.
  params.lookup1 = params.lookup2 =
      MakeRef<TColorGradeLookup>(TColorGradeMode::Cube, cube, MakeRef<TInvert>());
  auto image = Draw(*frame, params);
  ASSERT_TRUE(image);
  // Red converts to (254, 0, 0), and inverted that is (1, 255, 255); white inverts to black.
  EXPECT_TRUE(PixelNear(*image, 12, 16, PackColor(1, 255, 255, 255), 4));
  EXPECT_TRUE(PixelNear(*image, 52, 16, kBlack, 4));
}

TEST_F(DrawerVideoTest, RgbaFramesAreDrawnLikePictures) {
  Open(40, 20);
  // Passing true asks for the RGBA path, which has a single plane of packed pixels.
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(40, 20, true);
  ASSERT_EQ(frame->Path(), TVideoPath::RGBA);
  ASSERT_EQ(frame->PlaneCount(), 1);
  TPixelImage* plane = frame->LockPlane(0);
  ASSERT_TRUE(plane);
  plane->FillRect({0, 0, 20, 20}, 0xFF336699);
  plane->FillRect({20, 0, 40, 20}, 0xFFCC2211);
  frame->UnlockPlane(0);
  auto image = Draw(*frame, WholeFrame(*frame));
  ASSERT_TRUE(image);
  EXPECT_TRUE(PixelNear(*image, 5, 10, 0xFF336699, 1));
  EXPECT_TRUE(PixelNear(*image, 35, 10, 0xFFCC2211, 1));
}

TEST_F(DrawerVideoTest, WithoutShadersFramesTakeTheGreyPath) {
  Open(32, 16);
  // With the shader level limited to 0, new frames take the grey path with one RGB565 plane.
  drawer_->LimitShaderLevel(0);
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(32, 16, false);
  ASSERT_EQ(frame->Path(), TVideoPath::Greyscale);
  EXPECT_TRUE(frame->GreyscalePath());
  TPixelImage* plane = frame->LockPlane(0);
  ASSERT_TRUE(plane);
  ASSERT_EQ(plane->Format(), TPixelFormat::kRGB565);
  plane->Fill(PackColor(128, 128, 128, 255));
  frame->UnlockPlane(0);
  auto image = Draw(*frame, WholeFrame(*frame));
  ASSERT_TRUE(image);
  // The tolerance of 6 allows for RGB565 keeping only 5 or 6 bits per channel.
  EXPECT_TRUE(PixelNear(*image, 16, 8, PackColor(128, 128, 128, 255), 6));
}

TEST_F(DrawerVideoTest, PlanesArePaddedWithTheirEdges) {
  Open(16, 16);
  // A 100 x 20 frame gives a 100 x 20 Y plane and 50 x 10 chroma planes.
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(100, 20, false);
  struct Case {
    int plane;
    TSize size, padded;
  } cases[] = {
      {T3DYUV::kY, {100, 20}, {108, 28}}, {T3DYUV::kU, {50, 10}, {58, 16}}, {T3DYUV::kV, {50, 10}, {58, 16}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    EXPECT_EQ(frame->PlaneSize(c.plane), c.size);
    EXPECT_EQ(frame->PaddedSize(c.plane), c.padded);
    TPixelImage* plane = frame->LockPlane(c.plane);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->Width(), c.padded.width);
    for (int row = 0; row < c.size.height; ++row)
      for (int x = 0; x < c.size.width; ++x) plane->ScanLine(row)[x] = uint8_t(x + 2 * row);
    frame->UnlockPlane(c.plane);
    const int lastX = c.size.width - 1, lastY = c.size.height - 1;
    // Unlocking fills the padding: columns past the last one repeat it, rows past the last one
    // repeat it, and the corner repeats the last pixel.
    EXPECT_EQ(plane->ScanLine(3)[c.padded.width - 1], plane->ScanLine(3)[lastX]);
    EXPECT_EQ(plane->ScanLine(c.padded.height - 1)[7], plane->ScanLine(lastY)[7]);
    EXPECT_EQ(plane->ScanLine(c.padded.height - 1)[c.padded.width - 1], plane->ScanLine(lastY)[lastX]);
  }
  // The padded side: the next power of two when that is nearer than 8 more.
  EXPECT_EQ(T3DYUV::PaddedSide(1), 1);
  EXPECT_EQ(T3DYUV::PaddedSide(30), 32);
  // 2048 is 128 past 1920, so 8 more wins.
  EXPECT_EQ(T3DYUV::PaddedSide(1920), 1928);
}

TEST_F(DrawerVideoTest, ImpossibleSizesAreRefused) {
  Open(16, 16);
  // Refused sizes are a zero width, a negative height, a side over kMaxVideoSide, and a height of
  // 1 << 30.
  const TSize sizes[] = {{0, 10}, {10, -1}, {T3DDrawer::kMaxVideoSide + 1, 8}, {8, 1 << 30}};
  for (TSize size : sizes)
    EXPECT_FALSE(drawer_->CreateVideoImage(size.width, size.height, false)) << size.width;
  EXPECT_TRUE(drawer_->CreateVideoImage(1, 1, false));
  // The 1 x 1 frame is a temporary that is released at once, and refused sizes leave nothing
  // behind, so no frame is live.
  EXPECT_EQ(drawer_->LiveVideoImages(), 0u);
}

TEST_F(DrawerVideoTest, AFrameNeverWrittenDrawsNothing) {
  Open(32, 32);
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(32, 32, false);
  TPixelImage* plane = frame->LockPlane(T3DYUV::kY);
  ASSERT_TRUE(plane);
  // Busy counts the planes still locked.
  EXPECT_EQ(frame->Busy(), 1);
  auto image = Draw(*frame, WholeFrame(*frame));
  // While a plane is locked the draw must leave every pixel at the black background, with zero
  // tolerance.
  EXPECT_TRUE(RectNear(*image, {0, 0, 32, 32}, kBlack, 0));
  frame->UnlockPlane(T3DYUV::kY);
  EXPECT_EQ(frame->Busy(), 0);
  // Only plane indices that the frame has can be locked; 5 gives null.
  EXPECT_FALSE(frame->LockPlane(5));
}

TEST_F(DrawerVideoTest, WrongCallsAreInternalCheckFailures) {
  Open(32, 32);
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(32, 32, false);
  FillHalves(*frame, kVideoRed, kVideoRed);
  TImageDrawParams empty;  // no source rectangle
  EXPECT_THROW(Draw(*frame, empty), EAssertion);
  TImageDrawParams params = WholeFrame(*frame);
  // Only fields 0 to 2 are accepted (see FieldsAreLineDoubled).
  params.deinterlace = 3;
  EXPECT_THROW(Draw(*frame, params), EAssertion);
  // Freeing a frame with a plane still locked.
  TRef<T3DYUV> locked = drawer_->CreateVideoImage(16, 16, false);
  ASSERT_TRUE(locked->LockPlane(0));
  // Detach gives up the reference without freeing, so Free can be called directly; after the throw
  // the frame still counts as live.
  T3DYUV* raw = locked.Detach();
  EXPECT_THROW(raw->Free(), EAssertion);
  EXPECT_EQ(drawer_->LiveVideoImages(), 1u);
}

TEST_F(DrawerVideoTest, FramesOutlivingTheDrawerLoseTheirTexturesSafely) {
  Open(32, 32);
  TRef<T3DYUV> frame = drawer_->CreateVideoImage(32, 32, false);
  FillHalves(*frame, kVideoRed, kVideoBlue);
  Draw(*frame, WholeFrame(*frame));
  EXPECT_EQ(drawer_->LiveVideoImages(), 1u);
  // Releasing the drawer while the frame is still held takes the frame's plane textures with it.
  drawer_ = nullptr;
  EXPECT_FALSE(frame->PlaneTexture(0));
  FillHalves(*frame, kVideoBlue, kVideoRed);  // the video thread may still write
  // The frame is released last, after its drawer.
  frame = nullptr;
}

}  // namespace
}  // namespace zol::test
