// The scene drawer's picture textures: shared per picture and settings,
// tiled within the device's limits (also beyond its largest texture), sent
// to the device within a per-frame budget, released with the picture or on
// request, and rebuilt after device loss.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "drawer_support.h"
#include "render/color.h"
#include "render/drawer/tiled_texture.h"
#include "render/engine_3d.h"
#include "render/gl/gl_engine.h"
#include "render/image_draw_params.h"

namespace zol::test {
namespace {

// A picture red on its left half, blue on its right.
TRef<TPixelImage> Halves(int width, int height) {
  auto image = SolidPicture(width, height, kRed);
  image->FillRect({width / 2, 0, width, height}, kBlue);
  return image;
}

class DrawerTextureTest : public DrawerTest {
 protected:
  TTiledTexture* OnlyTexture(TDrawerPicture& picture) {
    TTextureStore2* store = drawer_->TextureStore(picture);
    if (!store || store->Wrappers().size() != 1) return nullptr;
    return store->Wrappers()[0]->Texture();
  }
};

TEST_F(DrawerTextureTest, TwoObjectsDrawingOnePictureShareOneTexture) {
  Open(128, 64);
  // Two objects showing the same file hold their own picture objects on
  // one shared store, as the file cache hands them out.
  TRef<TPixelImage> pixels = PatternPicture(40, 30);
  auto first = MakeRef<TTestPicture>(pixels);
  auto second = MakeRef<TTestPicture>(pixels, first->Store());
  TImageDrawParams params;
  Frame([&](TDeviceDrawer& d) {
    d.DrawImage(*first, {0, 0, 0}, params, kX, kY, {0, 0});
    d.DrawImage(*second, {50, 0, 0}, params, kX, kY, {0, 0});
  });
  ASSERT_TRUE(drawer_->TiledTextures());
  EXPECT_EQ(drawer_->TiledTextures()->Created(), 1);
  EXPECT_EQ(first->bitmapsFetched + second->bitmapsFetched, 1);
  EXPECT_EQ(drawer_->TextureStore(*first), drawer_->TextureStore(*second));

  // Other settings make a texture of their own, under their own key.
  params.level = 1;
  Frame([&](TDeviceDrawer& d) { d.DrawImage(*second, {0, 0, 0}, params, kX, kY, {0, 0}); });
  EXPECT_EQ(drawer_->TiledTextures()->Created(), 2);
  TTextureStore2* store = drawer_->TextureStore(*first);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->Wrappers().size(), 2u);
  EXPECT_EQ(store->Wrappers()[0]->Key(), "MultiTexID: 0:2048:1:True:True");
  EXPECT_EQ(store->Wrappers()[1]->Key(), "MultiTexID: 1:2048:1:True:True");
}

TEST_F(DrawerTextureTest, KeysNameEverySetting) {
  struct Case {
    TTileSettings settings;
    const char* key;
  } cases[] = {
      {{0, 2048, 1, true, true}, "MultiTexID: 0:2048:1:True:True"},
      {{2, 512, 0, false, false}, "MultiTexID: 2:512:0:False:False"},
      {{1, 64, 1, true, false}, "MultiTexID: 1:64:1:True:False"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.settings.Key(), c.key);
}

TEST_F(DrawerTextureTest, APictureWiderThanTheDeviceAllowsIsTiledNotRefused) {
  Open(200, 40);
  const int max = Get3DEngine()->GetCapsInt("maxtexwidth", drawer_->Screen().AdapterIndex());
  ASSERT_GT(max, 0);
  const int width = max + 100;
  auto picture = MakeRef<TTestPicture>(Halves(width, 4));
  TImageDrawParams params;
  params.filtering = TTextureFiltering::Bilinear;
  // The whole picture squeezed into 200 x 40 pixels.
  auto frame = Frame([&](TDeviceDrawer& d) {
    d.DrawImage(*picture, {0, 0, 0}, params, {200.0f / width, 0, 0}, {0, 10, 0}, {0, 0});
  });
  ASSERT_TRUE(frame);
  Keep(*frame, "texture_wide");
  TTiledTexture* texture = OnlyTexture(*picture);
  ASSERT_TRUE(texture);
  EXPECT_GE(texture->TileCount(), 2);
  for (int i = 0; i < texture->TileCount(); ++i) EXPECT_LE(texture->Tile(i).Rect().Width(), max);
  EXPECT_TRUE(PixelNear(*frame, 10, 20, kRed, 2));
  EXPECT_TRUE(PixelNear(*frame, 190, 20, kBlue, 2));
}

TEST_F(DrawerTextureTest, TileSeamsDoNotShow) {
  Open(320, 240);
  TRef<TPixelImage> pixels = PatternPicture(300, 200);
  TImageDrawParams params;
  params.filtering = TTextureFiltering::Bilinear;
  auto draw = [&](int largestTile, float scale) {
    drawer_->SetLargestTile(largestTile);
    auto picture = MakeRef<TTestPicture>(pixels);
    return Frame([&](TDeviceDrawer& d) {
      d.DrawImage(*picture, {3, 5, 0}, params, {scale, 0, 0}, {0, scale, 0}, {0, 0});
    });
  };
  for (float scale : {1.0f, 1.5f, 0.7f}) {
    SCOPED_TRACE(scale);
    auto whole = draw(2048, scale);
    auto tiled = draw(64, scale);
    ASSERT_TRUE(whole && tiled);
    Keep(*tiled, "texture_tiled_" + std::to_string(int(scale * 10)));
    int worst = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const uint32_t a = whole->GetPixel(x, y), b = tiled->GetPixel(x, y);
        for (int s = 0; s < 32; s += 8)
          worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
      }
    EXPECT_LE(worst, 2);
    if (worst > 2) SaveForInspection(*tiled, "drawer_tile_seams");
  }
}

TEST_F(DrawerTextureTest, LargePicturesReachTheDeviceOverSeveralFrames) {
  Open(256, 256);
  drawer_->SetLargestTile(64);
  auto picture = MakeRef<TTestPicture>(Halves(256, 256));
  TImageDrawParams params;
  params.filtering = TTextureFiltering::Bilinear;
  Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  TTiledTexture* texture = OnlyTexture(*picture);
  ASSERT_TRUE(texture);
  const int tiles = texture->TileCount();
  ASSERT_GT(tiles, 4);
  // Without a limit everything arrived with the first frame; drop it and
  // allow two tiles a frame.
  drawer_->ReleaseImage(*picture);
  const int64_t budget = 2 * 64 * 64 * 4;
  drawer_->SetUploadBudget(budget);
  int frames = 0;
  TRef<TPixelImage> first;
  for (; frames < 2 * tiles; ++frames) {
    auto frame = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
    if (!first) first = frame;
    texture = OnlyTexture(*picture);
    ASSERT_TRUE(texture);
    if (texture->Complete()) break;
    // A frame sends tiles until its budget is spent, the last one whole.
    int64_t sent = 0;
    for (int i = 0; i < texture->TileCount(); ++i)
      if (texture->Tile(i).DeviceTexture()) sent += texture->TileBytes(i);
    EXPECT_LE(sent, (frames + 1) * (budget + texture->TileBytes(0)));
    EXPECT_LT(texture->TilesOnDevice(), tiles);
  }
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(texture->Complete());
  // Tiles still missing in the first frame were drawn from the stand-in:
  // the picture is whole, only softer.
  ASSERT_TRUE(first);
  Keep(*first, "texture_first_frame");
  EXPECT_TRUE(PixelNear(*first, 60, 200, kRed, 8));
  EXPECT_TRUE(PixelNear(*first, 200, 200, kBlue, 8));
}

TEST_F(DrawerTextureTest, PreparedPicturesArriveBetweenFrames) {
  Open(64, 64);
  drawer_->SetLargestTile(64);
  drawer_->SetUploadBudget(64 * 64 * 4);
  auto picture = MakeRef<TTestPicture>(PatternPicture(128, 128));
  TImageDrawParams params;
  params.filtering = TTextureFiltering::Bilinear;
  drawer_->PrepareImage(*picture, params);
  TTiledTexture* texture = OnlyTexture(*picture);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->TilesOnDevice(), 0);
  EXPECT_EQ(drawer_->TiledTextures()->Queued(), 1u);
  for (int i = 0; i < 8 && !texture->Complete(); ++i) Frame([](TDeviceDrawer&) {});
  EXPECT_TRUE(texture->Complete());
  EXPECT_EQ(drawer_->TiledTextures()->Queued(), 0u);
  // Without a limit preparing sends everything at once.
  drawer_->SetUploadBudget(-1);
  auto other = MakeRef<TTestPicture>(PatternPicture(128, 128));
  drawer_->PrepareImage(*other, params);
  ASSERT_TRUE(OnlyTexture(*other));
  EXPECT_TRUE(OnlyTexture(*other)->Complete());
}

// Preparing runs on the slide loader's thread: while a picture decodes there
// the drawing thread goes on making frames.
TEST_F(DrawerTextureTest, FramesGoOnWhileAPreparedPictureDecodes) {
  Open(64, 64);
  drawer_->SetLargestTile(64);
  drawer_->SetUploadBudget(64 * 64 * 4);
  class TSlowPicture : public TTestPicture {
   public:
    using TTestPicture::TTestPicture;
    TRef<TPixelImage> PictureBitmap(int level) override {
      decoding = true;
      finish.wait_for(std::chrono::seconds(10));
      decoding = false;
      return TTestPicture::PictureBitmap(level);
    }
    std::atomic<bool> decoding{false};
    std::shared_future<void> finish;
  };
  auto picture = MakeRef<TSlowPicture>(PatternPicture(128, 128));
  std::promise<void> release;
  picture->finish = release.get_future().share();
  TImageDrawParams params;
  params.filtering = TTextureFiltering::Bilinear;
  std::thread loader([&] { drawer_->PrepareImage(*picture, params); });
  for (int i = 0; i < 1000 && !picture->decoding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(picture->decoding);
  auto frame = Frame([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {8, 8}, kRed); });
  const bool drawnWhileDecoding = picture->decoding;
  release.set_value();
  loader.join();
  EXPECT_TRUE(drawnWhileDecoding);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 4, 4, kRed, 0));
  // The texture was made after the decode and its tiles go up with the
  // next frames.
  TTiledTexture* texture = OnlyTexture(*picture);
  ASSERT_TRUE(texture);
  for (int i = 0; i < 8 && !texture->Complete(); ++i) Frame([](TDeviceDrawer&) {});
  EXPECT_TRUE(texture->Complete());
}

TEST_F(DrawerTextureTest, ReleasingAPictureDropsItsTextures) {
  Open(64, 64);
  auto picture = MakeRef<TTestPicture>(PatternPicture(32, 32));
  TImageDrawParams params;
  Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  ASSERT_TRUE(drawer_->TextureStore(*picture));
  drawer_->ReleaseImage(*picture);
  EXPECT_FALSE(drawer_->TextureStore(*picture));
  // Drawn again, it is made again.
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  EXPECT_TRUE(drawer_->TextureStore(*picture));
  EXPECT_EQ(drawer_->TiledTextures()->Created(), 2);
  EXPECT_TRUE(PixelNear(*frame, 5, 5, PatternPicture(32, 32)->GetPixel(5, 5), 1));
}

TEST_F(DrawerTextureTest, APictureFreedOnAnotherThreadLeavesItsTexturesToTheDrawer) {
  Open(64, 64);
  auto picture = MakeRef<TTestPicture>(PatternPicture(32, 32));
  TImageDrawParams params;
  Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  std::thread([p = std::move(picture)]() mutable { p = nullptr; }).join();
  // The next frame frees them on the drawing thread; drawing goes on.
  auto frame = Frame([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {8, 8}, kRed); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 4, 4, kRed, 0));
}

TEST_F(DrawerTextureTest, PicturesOutlivingTheDrawerAreFreedSafely) {
  Open(64, 64);
  auto picture = MakeRef<TTestPicture>(PatternPicture(32, 32));
  TImageDrawParams params;
  Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  drawer_ = nullptr;
  picture = nullptr;  // its store frees what it held at once
}

TEST_F(DrawerTextureTest, TexturesComeBackAfterDeviceLoss) {
  Open(64, 64);
  auto picture = MakeRef<TTestPicture>(PatternPicture(32, 32));
  TImageDrawParams params;
  Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  ASSERT_TRUE(SimulateDeviceLoss(*drawer_->Screen().Renderer()));
  Frame([](TDeviceDrawer&) {});  // finds the loss
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 7, 9, PatternPicture(32, 32)->GetPixel(7, 9), 1));
  EXPECT_EQ(drawer_->TiledTextures()->Created(), 1);
}

TEST_F(DrawerTextureTest, APictureWithoutPixelsDrawsNothing) {
  Open(32, 32);
  // A store whose pixels cannot be had (a decoder that failed).
  class TBrokenPicture : public TTestPicture {
   public:
    using TTestPicture::TTestPicture;
    TRef<TPixelImage> PictureBitmap(int) override { return nullptr; }
  };
  auto picture = MakeRef<TBrokenPicture>(PatternPicture(16, 16));
  TImageDrawParams params;
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(RectNear(*frame, {0, 0, 32, 32}, kBlack, 0));
}

}  // namespace
}  // namespace zol::test
