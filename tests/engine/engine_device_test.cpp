// The engine and its output: a device lost while the show plays stops the
// show, releases the slides' textures and resumes with every picture back;
// an output that changed size reopens the show at the same time, fitted to
// the new size with letterbox bars around it.
#include <gtest/gtest.h>

#include <string>

#include "engine_run.h"
#include "image/image_loaders.h"
#include "image/png_writer.h"
#include "model/kinds/picture_kinds.h"
#include "model/kinds/zol_image.h"
#include "package/real_file_source.h"
#include "render/gl/gl_engine.h"
#include "render/screen_3d.h"
#include "support/captured_log.h"
#include "support/temp_dir.h"

namespace zol::test {
namespace {

constexpr uint32_t kYellow = 0xE0C020, kNavy = 0x203060, kGrey = 0x707070;

class EngineDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallImageLoaders();
    InstallPictureKinds();
    auto card = MakeRef<TPixelImage>(64, 64, TPixelFormat::kARGB32);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) card->SetPixel(x, y, 0xFF000000u | kYellow);
    std::optional<std::string> png = EncodePng(*card);
    ASSERT_TRUE(png);
    const std::string path = dir_.Write("card.png", *png);
    // A navy slide with the yellow card in its middle, then two more.
    const std::string cardObject = "object Card:Image\nGUID=Card\nImageName=" + path + "\nend\n";
    text_ = ShowText({Slide(4000, kNavy, 0, "", cardObject), Slide(8000, kNavy), Slide(12000, kNavy)},
                     "opt_scr_hidercolor=" + std::to_string(kGrey) + "\n");
  }

  std::unique_ptr<THeadlessEngine> Play() {
    return Headless(text_, {}, MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()));
  }

  // The card of the slide that plays first.
  static TZolImage* Card(TZolEngine& engine) {
    for (const TRef<TDrawContainer>& container : engine.Containers())
      if (container->Index() == 0 && container->Slide() && !container->Slide()->Children().empty())
        return dynamic_cast<TZolImage*>(container->Slide()->Children()[0].get());
    return nullptr;
  }

  TempDir dir_;
  std::string text_;
};

TEST_F(EngineDevice, ALossWhilePlayingStopsReleasesTexturesAndResumes) {
  std::unique_ptr<THeadlessEngine> run = Play();
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  TRef<TPixelImage> before = run->RunTo(500);
  EXPECT_TRUE(PixelIs(before.get(), 80, 45, kYellow));
  EXPECT_TRUE(PixelIs(before.get(), 5, 5, kNavy));
  ASSERT_TRUE(engine.Playing());
  TZolImage* card = Card(engine);
  ASSERT_TRUE(card);
  T3DDrawer& drawer = engine.Controller().Drawer();
  ASSERT_TRUE(drawer.TextureStore(*card)) << "the card has its textures";
  ASSERT_EQ(engine.Containers().front()->Index(), 0);

  CapturedLog log;
  ASSERT_TRUE(SimulateDeviceLoss(*drawer.Screen().Renderer()));
  // The next frame finds the device lost and draws on a new renderer; the
  // step after it stops the show and lets go of the textures of its slides
  // (the first one's come back when it starts again).
  run->RunTo(run->Now() + 1);
  run->AdvanceTo(run->Now() + 0.5);
  const std::string text = log.Text();
  EXPECT_NE(text.find("TZolDrawController.RndLost"), std::string::npos) << text;
  EXPECT_NE(text.find("TZolEngine.MainLoop: SetActive(False) - Stop by Reinited"), std::string::npos) << text;
  EXPECT_NE(text.find("DrawDevice Reinited (Slides:3)"), std::string::npos) << text;
  EXPECT_EQ(text.find("OpenInt on diff size"), std::string::npos) << "the same size needs no reopening";
  EXPECT_FALSE(engine.Playing());
  EXPECT_FALSE(drawer.TextureStore(*card)) << "released with the lost device";
  const double stopped = engine.SharedTime();

  // And it plays on, drawing the card again.
  TRef<TPixelImage> after = run->RunTo(run->Now() + 200);
  EXPECT_TRUE(engine.Playing());
  EXPECT_TRUE(drawer.TextureStore(*card));
  EXPECT_GT(engine.SharedTime(), stopped + 190);
  EXPECT_TRUE(PixelIs(after.get(), 80, 45, kYellow));
  EXPECT_TRUE(PixelIs(after.get(), 5, 5, kNavy));
  EXPECT_NE(log.Text().find("TZolEngine.MainLoop: SetActive(True) - Start by NewActive"), std::string::npos);
  SaveFrame(after.get(), "device_after_loss");
}

TEST_F(EngineDevice, AnOutputOfAnotherSizeReopensTheShowAtTheSameTime) {
  std::unique_ptr<THeadlessEngine> run = Play();
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  run->RunTo(1000);
  CapturedLog log;
  // The window grew wider: a 16:9 slide in 200 x 90 leaves bars of 20 pixels.
  engine.Controller().Device()->SetBounds({0, 0, 200, 90}, {200, 90}, false);
  run->RunTo(1005);
  run->AdvanceTo(1006);
  EXPECT_NE(log.Text().find("OpenInt on diff size: 200x90"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("Reopen from new position>>>>>>>> 10"), std::string::npos) << log.Text();
  TRef<TPixelImage> frame = run->RunTo(1500);
  ASSERT_TRUE(frame);
  SaveFrame(frame.get(), "device_wider");
  EXPECT_EQ(frame->Width(), 200);
  EXPECT_TRUE(engine.Playing());
  EXPECT_NEAR(engine.SharedTime(), 1500, 30);
  for (int y : {2, 45, 87}) {
    EXPECT_TRUE(PixelIs(frame.get(), 5, y, kGrey)) << "bar, row " << y;
    EXPECT_TRUE(PixelIs(frame.get(), 194, y, kGrey)) << "bar, row " << y;
    EXPECT_TRUE(PixelIs(frame.get(), 25, y, kNavy)) << "slide, row " << y;
  }
  EXPECT_TRUE(PixelIs(frame.get(), 100, 45, kYellow));
  // The window was not told its size again.
  EXPECT_TRUE(Take(engine, TEngineEventType::WindowGeometry).size() == 1u);
}

}  // namespace
}  // namespace zol::test
