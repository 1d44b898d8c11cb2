// Custom transitions made of slides: the transition slide built by the slide
// producer from its "effect_" section plays its own key frames over the
// transition's duration, its buffer pictures showing the captured outgoing
// and incoming slides; and its background modes take the two slides' looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/slide_producer.h"
#include "foundation/file_stream.h"
#include "foundation/ini_file.h"
#include "frame_fixture.h"
#include "model/catalog/zol_filter.h"
#include "model/kinds/picture_kinds.h"
#include "model/kinds/zol_image.h"
#include "model/show/zol_source.h"
#include "package/file_accessor.h"
#include "package/package_writer.h"
#include "package/packed_file_source.h"
#include "package/zol_unpack.h"
#include "render/drawer/t3d_drawer.h"
#include "support/temp_dir.h"
#include "transitions/custom_transition_factory.h"
#include "transitions/real_slide_filter.h"
#include "transitions/slide_transition_driver.h"

namespace zol::test {
namespace {

constexpr int kW = 320, kH = 200;
constexpr uint32_t kOut = 0xC83228, kIn = 0x28A050;  // the two slides' colours

// Two slides of plain colours and a custom transition whose incoming
// buffer slides in from the left over the first half of its 1000 ms (from
// -200 % of half the slide's width to its place) while the outgoing one
// stays.
std::string Show(std::string_view effectItems = "") {
  auto slide = [](int n, uint32_t colour) {
    return "[Slide" + std::to_string(n) + "]\nbstyle=1\nbcolor=" + std::to_string(colour) +
           "\nobject Container:Root\nend\n";
  };
  auto image = [](std::string_view name, int buffer, std::string_view keys) {
    return "object " + std::string(name) + ":Image\nGUID=" + std::string(name) +
           "\nReplaceWithEffectBuffer=" + std::to_string(buffer) + "\n" + std::string(keys) + "end\n";
  };
  return "[Main]\nopt_scr_width=" + std::to_string(kW) + "\nopt_scr_height=" + std::to_string(kH) +
         "\n[Times]\nopt_slidescount=2\nopt_synchpos1=5000\nopt_synchpos2=10000\n" + slide(1, kOut) +
         slide(2, kIn) + "[effect_fade_slide_1]\nCustomEffTime=1000\n" + std::string(effectItems) +
         "object Container:Root\n" + image("Out", 1, "") +
         image("In", 2,
               "object :KeyPoint\nTime=0\nPosition=-200,0\nend\nobject "
               ":KeyPoint\nTime=500\nPosition=0,0\nend\n") +
         "end\n";
}

// The builder the -render command installs: the outgoing slide's producer
// makes the transition slide.
TRef<TZolSlide> BuildWithProducer(const TTransitionSlideRequest& request) {
  auto* producer = dynamic_cast<TSlideProducer*>(request.outgoing.Producer());
  return producer ? producer->CreateCustomSlide(request.section) : nullptr;
}

class CustomTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGLEngine();
    InstallPictureKinds();
    InstallTransitions();
    InstallCustomTransitions(BuildWithProducer);
    device_ = MakeRef<THeadlessDrawDevice>(kW, kH);
    drawer_ = MakeRef<T3DDrawer>();
    drawer_->Open(device_.get());
    ASSERT_TRUE(drawer_->IsReady()) << "no GL context could be made";
  }
  void TearDown() override {
    InstallCustomTransitions(nullptr);
    root_ = nullptr;
    out_ = in_ = nullptr;
    producer_ = nullptr;
    drawer_ = nullptr;
    device_ = nullptr;
  }
  // The show of TEXT from a package: the buffer pictures of the transition
  // slide are generated through the show's file access.
  void Load(const std::string& text) {
    TPackageWriter writer({});
    writer.Add("Project.zol", text);
    const std::string path = dir_ / ("show" + std::to_string(++shows_) + ".zolshow");
    {
      auto file = MakeRef<TFileStream>(path, TFileStream::Mode::Create);
      writer.Write(*file, 0);
    }
    auto package = MakeRef<TZolUnpack>(path);
    ASSERT_TRUE(package->IsOpen()) << package->Error();
    auto accessor = MakeRef<TFileAccessor>(MakeRef<TPackedFileSource>(std::move(package)));
    auto tree = MakeRef<TIniFile>();
    ASSERT_TRUE(tree->Load(text));
    producer_ = MakeRef<TSlideProducer>(
        MakeRef<TZolSource>(accessor, tree, TZolSourceSetup{"/opt/zol/zolviewer", 7}));
    producer_->SetOutput({kW, kH}, false);
    out_ = producer_->CreateSlide(0);
    in_ = producer_->CreateSlide(1);
    ASSERT_TRUE(out_ && in_);
    for (TZolSlide* slide : {out_.get(), in_.get()}) slide->PrepareDevice(*drawer_);
    TZolEffect effect;
    effect.type = TEffectType::Custom;
    effect.flags = {1};
    effect.variantCount = 1;
    effect.name = "fade";
    effect.section = TRef<TIniSection>(producer_->Source().Tree().Section("effect_fade_slide_1"));
    transition_ = MakeRef<TZolFilter>(TSlideEffect{effect, 1000, 0});
    root_ = MakeRef<TTransitionFrameRoot>();
    root_->outgoing = out_.get();
    root_->incoming = in_.get();
    root_->params = transition_.get();
  }
  TRef<TPixelImage> Frame(float elapsed) {
    out_->Update(true, 5000 + elapsed);
    in_->Update(true, 5000 + elapsed);
    transition_->SetElapsed(elapsed);
    EXPECT_TRUE(drawer_->DrawItem(*root_));
    auto image = MakeRef<TPixelImage>(kW, kH, TPixelFormat::kARGB32);
    EXPECT_TRUE(drawer_->CaptureInto(*image));
    return image;
  }
  TSlideTransitionDriver& Driver() { return static_cast<TSlideTransitionDriver&>(*GetTransitionDriver()); }

  TempDir dir_;
  int shows_ = 0;
  TRef<TDrawDevice> device_;
  TRef<T3DDrawer> drawer_;
  TRef<TSlideProducer> producer_;
  TRef<TZolSlide> out_, in_;
  TRef<TZolFilter> transition_;
  TRef<TTransitionFrameRoot> root_;
};

TEST_F(CustomTransitionTest, TheTransitionSlidePlaysItsKeyFramesOverTheCapturedSlides) {
  Load(Show());
  struct Case {
    float elapsed;
    int edge;  // the incoming capture's right edge, from the slide's own key frames
  };
  for (const Case& c : {Case{0, 0}, Case{125, kW / 4}, Case{250, kW / 2}, Case{500, kW}, Case{750, kW}}) {
    TRef<TPixelImage> frame = Frame(c.elapsed);
    SaveFrame(*frame, "custom_slide_in_" + std::to_string(int(c.elapsed)));
    EXPECT_EQ(Driver().LastOutcome(), TSlideTransitionDriver::TOutcome::CustomSlide);
    int bad = 0;
    for (int y = 2; y < kH - 2; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (std::abs(x - c.edge) < 2) continue;
        bad += ChannelDistance(frame->GetPixel(x, y), 0xFF000000u | (x < c.edge ? kIn : kOut)) > 2;
      }
    }
    EXPECT_EQ(bad, 0) << "elapsed " << c.elapsed;
  }
  auto* filter = dynamic_cast<TRealSlideFilter*>(transition_->DrawFilter());
  ASSERT_TRUE(filter);
  EXPECT_TRUE(filter->TransitionSlide()->IsTransitionSlide());
  EXPECT_EQ(filter->AttachedCount(), 0u) << "the buffers are let go after each frame";
  EXPECT_DOUBLE_EQ(filter->LastProgress(), 0.75);
  // At the end of the transition only the incoming slide is drawn.
  TRef<TPixelImage> end = Frame(1000);
  EXPECT_EQ(Driver().LastOutcome(), TSlideTransitionDriver::TOutcome::IncomingOnly);
  EXPECT_LE(ChannelDistance(end->GetPixel(kW / 2, kH / 2), 0xFF000000u | kIn), 1);
}

TEST_F(CustomTransitionTest, BackgroundModesTakeTheSlidesLooks) {
  struct Case {
    int mode;
    uint32_t background;  // the transition slide's colour 1 after SetSlides
  };
  for (const Case& c : {Case{0, 0}, Case{1, kOut}, Case{2, kIn}, Case{3, kOut}}) {
    Load(Show("CustomEffBg=" + std::to_string(c.mode) + "\nTransparentBg=1\n"));
    Frame(400);
    auto* filter = dynamic_cast<TRealSlideFilter*>(transition_->DrawFilter());
    ASSERT_TRUE(filter) << c.mode;
    EXPECT_EQ(int(filter->BackgroundMode()), c.mode);
    EXPECT_TRUE(filter->TransparentBackground());
    TZolSlide& slide = *filter->TransitionSlide();
    EXPECT_EQ(slide.Background().color1, c.background) << c.mode;
    if (c.mode == 3) {
      EXPECT_EQ(slide.BlendBackground().color1, kIn);
      EXPECT_FLOAT_EQ(slide.BlendFraction(), 0.4f);
    }
    EXPECT_FALSE(out_->CaptureWithoutBackground()) << "the flag lasts only while the slides are captured";
    EXPECT_TRUE(slide.BorrowedOutgoing().empty() && slide.BorrowedIncoming().empty())
        << "objects are borrowed for a frame only";
  }
  // An unknown mode changes nothing.
  Load(Show("CustomEffBg=7\n"));
  Frame(400);
  auto* filter = dynamic_cast<TRealSlideFilter*>(transition_->DrawFilter());
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->BackgroundMode(), TRealSlideFilter::TBackgroundMode::Own);
  EXPECT_EQ(filter->RawBackgroundMode(), 7);
}

TEST_F(CustomTransitionTest, WithoutFullSizeTargetsTheIncomingSlideShowsAlone) {
  Load(Show());
  Frame(100);
  drawer_->FullPool().Resize({1 << 20, 1 << 20});
  TRef<TPixelImage> frame = Frame(250);
  EXPECT_EQ(Driver().LastOutcome(), TSlideTransitionDriver::TOutcome::NoTarget);
  EXPECT_LE(ChannelDistance(frame->GetPixel(kW / 2, kH / 2), 0xFF000000u | kIn), 1);
  drawer_->FullPool().Resize({kW, kH});
}

}  // namespace
}  // namespace zol::test
