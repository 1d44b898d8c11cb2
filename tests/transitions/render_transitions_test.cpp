// Transitions in the frames the program renders headless (-render): a show
// with one slide per family, each entered through its family's transition;
// a frame inside each transition differs from both the slide it leaves and
// the one it enters. The show is also written as "families.zol" beside the
// frames, for -render runs by hand (scripts/contact-sheet tiles the result).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/file_stream.h"
#include "foundation/ini_file.h"
#include "frame_fixture.h"
#include "image/image_loaders.h"
#include "model/kinds/picture_kinds.h"
#include "model/show/zol_source.h"
#include "package/file_accessor.h"
#include "package/package_writer.h"
#include "package/packed_file_source.h"
#include "package/zol_unpack.h"
#include "shell/show_frame_renderer.h"
#include "support/temp_dir.h"

namespace zol::test {
namespace {

// The output size is used both for the show's screen options and for the renderer, so read pixels
// map 1:1 onto the show; the test requires each slide's incoming time to come back within 1 ms of
// kTransition.
constexpr int kW = 320, kH = 180;
constexpr double kSlideLength = 3000, kTransition = 1000;

// The name labels failure messages and saved frames; the effect text is pasted into the slide's
// TheEffect object ahead of its time= line, so each item must end with its own newline.
struct TFamilySlide {
  std::string name;
  std::string effect;  // the items of the slide's "TheEffect"
};

// Built once and shared by the show text and the test loop, so index k is both slide k + 1 and
// colour k; slide 0's transition is never checked because the test starts at k = 1.
const std::vector<TFamilySlide>& FamilySlides() {
  static const std::vector<TFamilySlide> slides = {
      {"first", "ref=quick\n"},
      {"dissolve", "ref=dissolve\n"},
      {"clock", "ref=hourhand\naction=10\ndirection=000010000\n"},
      {"broom", "ref=hourhand\naction=10\ndirection=100000000\n"},
      {"circle", "ref=shapes\naction=01\ndirection=100\nsmoothline=0.1\n"},
      {"gates", "ref=gates\ndirection=00001000\n"},
      {"page", "ref=page\ndirection=00000001\n"},
      {"mosaic", "ref=mosaic\ncols=8\nrows=6\nappearence=40\n"},
      {"push", "ref=push\ndirection=0100\n"},
      {"slide", "ref=slide\ndirection=1000\n"},
      {"curling",
       "ref=curling\naction=01\ndirection=00010000\nusecolor=1\ncolor=16711680\nusevolume=1\nradius=0."
       "05\npipe=0\n"},
      {"flip", "ref=flip\ndirection=0010\nnonlinear_speed=1\n"},
      {"swap", "ref=swap\ndirection=0010\n"},
      {"custom", "ref=stars\n"},
  };
  return slides;
}

uint32_t SlideColour(size_t k) {
  // Colours are 0xRRGGBB without alpha: the show writes them in decimal as bcolor, and the test
  // ORs in 0xFF000000 before comparing with read pixels; the modulo keeps any k in range, and with
  // 14 slides each gets a distinct colour.
  static const uint32_t colours[] = {0x3050C0, 0xC04030, 0x30A050, 0xD0B020, 0x8040B0, 0x20A0B0, 0xE07020,
                                     0x606060, 0xB03070, 0x50B030, 0x2040E0, 0xA0A0A0, 0x703020, 0x10D0A0};
  return colours[k % std::size(colours)];
}

// The show: slide k (from 1) begins at (k - 1) x 3000 ms, each entered
// through its family's 1000 ms transition, each a background of its own
// colour; the custom transition slides the incoming capture in from the
// left.
std::string FamiliesShow() {
  const std::vector<TFamilySlide>& slides = FamilySlides();
  std::string text = "[Main]\nopt_scr_width=" + std::to_string(kW) +
                     "\nopt_scr_height=" + std::to_string(kH) +
                     "\nobject TheEffect:AnEffect\ntime=" + std::to_string(int(kTransition)) + "\nend\n" +
                     "[Times]\nopt_slidescount=" + std::to_string(slides.size()) + "\n";
  // Sync positions are cumulative multiples of kSlideLength: k = 0 writes opt_synchpos1=3000, and
  // k = 13 writes opt_synchpos14=42000.
  for (size_t k = 0; k < slides.size(); ++k)
    text += "opt_synchpos" + std::to_string(k + 1) + "=" + std::to_string(int(kSlideLength * double(k + 1))) +
            "\n";
  for (size_t k = 0; k < slides.size(); ++k) {
    // bstyle=1 with the slide's own colour gives a flat background whose value the test can
    // predict; the effect's items come before time=, and time= is written last.
    text += "[Slide" + std::to_string(k + 1) + "]\nbstyle=1\nbcolor=" + std::to_string(SlideColour(k)) +
            "\nobject TheEffect:AnEffect\n" + slides[k].effect + "time=" + std::to_string(int(kTransition)) +
            "\nend\nobject Container:Root\nend\n";
  }
  // The custom effect's two images take effect buffers 1 (Out) and 2 (In), and In's key points
  // span 0 to 1000 ms, matching CustomEffTime.
  text +=
      "[effect_stars_slide_1]\nCustomEffTime=1000\nobject Container:Root\n"
      "object Out:Image\nGUID=Out\nReplaceWithEffectBuffer=1\nend\n"
      "object In:Image\nGUID=In\nReplaceWithEffectBuffer=2\n"
      "object :KeyPoint\nTime=0\nPosition=-200,0\nend\nobject "
      ":KeyPoint\nTime=1000\nPosition=0,0\nend\nend\nend\n";
  return text;
}

class RenderTransitionsTest : public ::testing::Test {
 protected:
  // Loaders and kinds are installed before anything is parsed; the text is written once for hand
  // runs and once, packed as Project.zol, into a temporary .zolshow.
  void SetUp() override {
    InstallImageLoaders();
    InstallPictureKinds();
    const std::string text = FamiliesShow();
    std::ofstream(FrameFolder() / "families.zol") << text;
    TPackageWriter writer({});
    writer.Add("Project.zol", text);
    const std::string path = dir_ / "families.zolshow";
    {
      auto file = MakeRef<TFileStream>(path, TFileStream::Mode::Create);
      writer.Write(*file, 0);
    }
    auto package = MakeRef<TZolUnpack>(path);
    ASSERT_TRUE(package->IsOpen()) << package->Error();
    auto tree = MakeRef<TIniFile>();
    // The same text is parsed on its own as the ini tree given to the source next to the package
    // accessor.
    ASSERT_TRUE(tree->Load(text));
    source_ = MakeRef<TZolSource>(MakeRef<TFileAccessor>(MakeRef<TPackedFileSource>(std::move(package))),
                                  tree, TZolSourceSetup{"/opt/zol/zolviewer", 7});
    std::string message;
    renderer_ = TShowFrameRenderer::Open(source_, {kW, kH}, false, message);
    ASSERT_TRUE(renderer_) << message;
  }
  // The renderer was opened from source_, so it is dropped first.
  void TearDown() override {
    renderer_.reset();
    source_ = nullptr;
  }
  // Returns the share of pixels whose worst channel differs by more than 8; both images must be kW
  // x kH. With 57600 pixels, the 0.05 threshold the test uses means more than 2880 pixels.
  static double Differing(const TPixelImage& a, const TPixelImage& b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += ChannelDistance(a.GetPixel(x, y), b.GetPixel(x, y)) > 8;
    return double(n) / (kW * kH);
  }

  TempDir dir_;
  TRef<TZolSource> source_;
  std::unique_ptr<TShowFrameRenderer> renderer_;
};

TEST_F(RenderTransitionsTest, EveryFamilysTransitionShowsBetweenItsTwoSlides) {
  const std::vector<TFamilySlide>& slides = FamilySlides();
  ASSERT_EQ(source_->SlideCount(), int(slides.size()));
  // For a 1000 ms transition, the frames are 100 ms before it, at begin + 400, and at begin +
  // 1100, 100 ms past its end.
  for (size_t k = 1; k < slides.size(); ++k) {
    const TSlideTiming timing = source_->GetSlideTiming(int(k));
    ASSERT_NEAR(timing.incoming, kTransition, 1) << slides[k].name;
    TRef<TPixelImage> before = renderer_->RenderAt(timing.begin - 100);
    TRef<TPixelImage> during = renderer_->RenderAt(timing.begin + timing.incoming * 0.4);
    TRef<TPixelImage> after = renderer_->RenderAt(timing.begin + timing.incoming + 100);
    ASSERT_TRUE(before && during && after) << slides[k].name;
    SaveFrame(*during, "render_" + std::to_string(k) + "_" + slides[k].name + "_40");
    // The slides themselves: their own colours.
    EXPECT_LE(ChannelDistance(before->GetPixel(kW - 10, kH - 10), 0xFF000000u | SlideColour(k - 1)), 2)
        << slides[k].name;
    EXPECT_LE(ChannelDistance(after->GetPixel(kW - 10, kH - 10), 0xFF000000u | SlideColour(k)), 2)
        << slides[k].name;
    // Each mid-transition frame must differ from both neighbouring frames over at least 5% of its
    // pixels.
    EXPECT_GT(Differing(*during, *before), 0.05) << slides[k].name << " looks like the slide it leaves";
    EXPECT_GT(Differing(*during, *after), 0.05) << slides[k].name << " looks like the slide it enters";
  }
}

}  // namespace
}  // namespace zol::test
