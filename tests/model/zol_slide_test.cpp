// Slides: their times from the Times section, key frames rescaled for
// "ScaleMode", the background they read, copies of their sections, the
// lead-in without objects, the time anchors, and dialogs.
#include <gtest/gtest.h>

#include <string>

#include "foundation/assertion.h"
#include "foundation/ini_value.h"
#include "model/objects/zol_dialog.h"
#include "object_test_support.h"
#include "slide_test_support.h"

namespace zol {
namespace {

using test::Key;
using test::Obj;
using test::ParseText;
using test::TSceneRecorder;

// A host and a project with one "Slide1" section made of OWNITEMS and
// ROOTBODY, a Main section of MAINITEMS and a Times section of TIMESITEMS.
struct TProjectRig {
  // A host with no owner; every rig's slide is created on it.
  TRef<TZolSlideHost> host = MakeRef<TZolSlideHost>(nullptr);
  TRef<TIniFile> project;
  TRef<TZolSlide> slide;

  // Each rig gets one show slide whose next slide starts at 10000 ms, unless other Times items are
  // passed in.
  TProjectRig(std::string_view ownItems, std::string_view rootBody, std::string_view mainItems = "",
              std::string_view timesItems = "opt_slidescount=1\nopt_synchpos1=10000\n") {
    project =
        ParseText("[Main]\n" + std::string(mainItems) + "[Times]\n" + std::string(timesItems) + "[Slide1]\n" +
                  std::string(ownItems) + "object Container:Root\n" + std::string(rootBody) + "end\n");
    slide = TZolSlide::Create(host);
    // The design size is 1000 × 800 and the camera looks at its centre, so objects map one-to-one
    // onto slide space.
    slide->SetDesignSize({1000, 800});
    slide->SetCameraCentre({500, 400});
  }
  // The order is Main, the slide's own section, then Times, which is also the order the read
  // options and ReadAt calls use.
  TSlideSections Sections() const {
    return {project->Section("Main"), project->Section("Slide1"), project->Section("Times")};
  }
  // Number 0 is the first show slide; incoming and outgoing are transition lengths in ms.
  void Read(int number = 0, double incoming = 0, double outgoing = 0, TSlideReadOptions options = {}) {
    slide->Read(Sections(), number, incoming, outgoing, options);
  }
  // When the name is missing, the test records a failure and returns the slide itself, so callers
  // can go on without dereferencing null.
  TZolObject& Object(std::string_view name) {
    TZolObject* found = test::TSlideRig::Find(*slide, name);
    if (!found) ADD_FAILURE() << "no object " << name;
    return found ? *found : *slide;
  }
};

// A key frame with only its time set.
std::string KeyAt(int time) {
  return Key("Time=" + std::to_string(time) + "\n");
}

TEST(ZolSlide, TimesComeFromTheTimesSection) {
  struct TCase {
    int number;
    std::string times;
    double begin;
    double nextBegin;
  };
  const std::string three = "opt_slidescount=3\nopt_synchpos1=1000\nopt_synchpos2=2000\nopt_synchpos3=3000\n";
  // Slide n begins at opt_synchposn and the next slide begins at opt_synchpos(n+1); slide 0 begins
  // at 0. A missing begin reads as 0, and a missing next begin falls back to the begin, as in
  // 1500, 1500. Numbers outside 0..count give 0 for both.
  const TCase cases[] = {
      {0, three, 0, 1000},
      {1, three, 1000, 2000},
      {2, three, 2000, 3000},
      {3, three, 3000, 3000},  // the slide count itself: no next slide
      {4, three, 0, 0},        // beyond the count
      {-1, three, 0, 0},
      {1, "opt_slidescount=3\nopt_synchpos1=1500\n", 1500, 1500},  // a missing position: the begin
      {1, "opt_slidescount=3\nopt_synchpos2=2000\n", 0, 2000},
      {1, "", 0, 0},  // no count: no show slide
  };
  for (const TCase& c : cases) {
    TProjectRig rig("", "", "", c.times);
    rig.Read(c.number, 100, 200);
    EXPECT_EQ(rig.slide->Begin(), c.begin) << c.number << " " << c.times;
    EXPECT_EQ(rig.slide->NextBegin(), c.nextBegin) << c.number << " " << c.times;
    // The transition lengths passed to Read come back unchanged, whatever the Times section holds.
    EXPECT_EQ(rig.slide->IncomingDuration(), 100);
    EXPECT_EQ(rig.slide->OutgoingDuration(), 200);
    EXPECT_EQ(rig.slide->SlideNumber(), c.number);
  }
}

TEST(ZolSlide, ScaleModeRescalesKeyFramesDesignedForOtherTimes) {
  struct TCase {
    std::string items;
    double factor;  // 0: the key frames stay as read
  };
  // The slide lasts 12000 ms: 11000 ms to the next slide and a 1000 ms
  // transition into it.
  const TCase cases[] = {
      {"ScaleMode=1\nScaleTimes=5000,1000,1000\n", 2},
      {"ScaleMode=2\nScaleTimes=5000,1000,1000\n", 2.2},  // (12000 - 1000) / 5000
      {"ScaleMode=0\nScaleTimes=5000,1000,1000\n", 0},
      {"ScaleMode=3\nScaleTimes=5000,1000,1000\n", 0},
      {"ScaleMode=1\nScaleTimes=0,0,0\n", 0},  // zero divisor: no scaling
      {"ScaleMode=2\nScaleTimes=0,0,500\n", 0},
      {"ScaleMode=1\n", 0},
      {"ScaleMode=1\nScaleTimes=x,y,z\n", 0},
      {"ScaleMode=1\nScaleTimes=-9000,0,1000\n", 0},  // backwards: no scaling
      {"ScaleMode=1\nScaleTimes=3000,500\n", 4},      // a missing outgoing length counts 0
  };
  for (const TCase& c : cases) {
    TProjectRig rig(c.items,
                    Obj("Box", "B", "Size=10,10\nDeltaTime1=500\n", KeyAt(0) + KeyAt(2500) + KeyAt(5000)), "",
                    "opt_slidescount=1\nopt_synchpos1=11000\n");
    rig.Read(0, 0, 1000);
    const TZolObjectProps& node = rig.Object("B").Node();
    // A factor of 0 means no rescaling, so the expected times are the read ones times 1.
    const double f = c.factor > 0 ? c.factor : 1;
    ASSERT_EQ(node.KeyFrames().Count(), 3) << c.items;
    EXPECT_EQ(node.KeyFrames()[0].Time(), 0) << c.items;
    EXPECT_EQ(node.KeyFrames()[1].Time(), std::round(2500 * f)) << c.items;
    EXPECT_EQ(node.KeyFrames()[2].Time(), std::round(5000 * f)) << c.items;
    // DeltaTime1 is rescaled together with the key frame times.
    EXPECT_EQ(node.DeltaTime1(), std::round(500 * f)) << c.items;
    EXPECT_EQ(node.TimesRescaled(), c.factor > 0) << c.items;
    EXPECT_EQ(node.Timing(), (TObjectTiming{12000, 0, 1000})) << "the tree ends up on the real timing";
  }
}

TEST(ZolSlide, TimeScaleFactorFormulas) {
  // Total 12000 ms, no incoming transition, 1000 ms outgoing.
  const TObjectTiming real{12000, 0, 1000};
  EXPECT_DOUBLE_EQ(TZolSlide::TimeScaleFactor(TZolSlide::TScaleMode::WholeSlide, real, {6000, 1000, 1000}),
                   2);
  EXPECT_DOUBLE_EQ(
      TZolSlide::TimeScaleFactor(TZolSlide::TScaleMode::BeforeOutgoing, real, {6000, 1000, 1000}), 2.2);
  EXPECT_EQ(TZolSlide::TimeScaleFactor(TZolSlide::TScaleMode::None, real, {6000, 1000, 1000}), 0);
  EXPECT_EQ(TZolSlide::TimeScaleFactor(TZolSlide::TScaleMode::WholeSlide, real, {0, 0, 0}), 0);
}

TEST(ZolSlide, TransitionSlidesKeepTheirTimes) {
  TProjectRig rig("ScaleMode=1\nScaleTimes=5000,1000,1000\n", Obj("Box", "B", "", KeyAt(0) + KeyAt(2500)), "",
                  "opt_slidescount=1\nopt_synchpos1=11000\n");
  TSlideReadOptions options;
  // With scaleTimes off, ScaleMode is ignored and the key frame at 2500 keeps its time.
  options.scaleTimes = false;
  rig.Read(0, 0, 1000, options);
  EXPECT_EQ(rig.Object("B").Node().KeyFrames()[1].Time(), 2500);
}

TEST(ZolSlide, BackgroundFromTheSlideOrTheShow) {
  struct TCase {
    std::string own;
    std::string main;
    TBackgroundStyle style;
    uint32_t color1;
    uint32_t color2;
    std::string picture;
    float size;
  };
  // The slide's own items are used unless its bstyle is 0 or missing; then the show's opt_ items
  // from Main are used, and Main items without the prefix are ignored. Gradients follow
  // bcolorstyle 1 (vertical) or 2 (horizontal); any other value is solid but keeps both colours. A
  // picture needs a non-empty bfn. A negative or unreadable bsize gives 100. An unknown bstyle
  // reads no colour, and only the low 24 bits of a colour are kept, so 4294967295 becomes
  // 0xFFFFFF.
  const TCase cases[] = {
      {"", "", TBackgroundStyle::Solid, 0, 0, "", 100},
      {"bstyle=1\nbcolor=255\n", "", TBackgroundStyle::Solid, 0x0000FF, 0, "", 100},
      // bstyle 0 on the slide: the show's "opt_" items.
      {"bstyle=0\nbcolor=255\n", "opt_bstyle=1\nopt_bcolor=65280\n", TBackgroundStyle::Solid, 0x00FF00, 0, "",
       100},
      {"", "opt_bstyle=1\nopt_bcolor=65280\n", TBackgroundStyle::Solid, 0x00FF00, 0, "", 100},
      {"bstyle=1\n", "opt_bstyle=1\nopt_bcolor=65280\n", TBackgroundStyle::Solid, 0, 0, "", 100},
      {"", "bstyle=1\nbcolor=65280\n", TBackgroundStyle::Solid, 0, 0, "", 100},  // no prefix: not the show's
      {"bstyle=3\nbcolorstyle=1\nbcolor1=255\nbcolor2=65280\n", "", TBackgroundStyle::VerticalGradient,
       0x0000FF, 0x00FF00, "", 100},
      {"bstyle=3\nbcolorstyle=2\nbcolor1=255\nbcolor2=65280\n", "", TBackgroundStyle::HorizontalGradient,
       0x0000FF, 0x00FF00, "", 100},
      {"bstyle=3\nbcolorstyle=5\nbcolor1=255\nbcolor2=65280\n", "", TBackgroundStyle::Solid, 0x0000FF,
       0x00FF00, "", 100},
      {"", "opt_bstyle=3\nopt_bcolorstyle=2\nopt_bcolor1=1\nopt_bcolor2=2\n",
       TBackgroundStyle::HorizontalGradient, 1, 2, "", 100},
      {"bstyle=2\nbfn=pics\\bg.png\nbsize=50\n", "", TBackgroundStyle::Picture, 0, 0, "pics\\bg.png", 50},
      {"bstyle=2\nbfn=bg.png\n", "", TBackgroundStyle::Picture, 0, 0, "bg.png", 100},
      {"bstyle=2\nbfn=\nbsize=50\n", "", TBackgroundStyle::Solid, 0, 0, "", 50},  // no name: no picture
      {"bstyle=2\nbfn=bg.png\nbsize=-5\n", "", TBackgroundStyle::Picture, 0, 0, "bg.png", 100},
      {"bstyle=2\nbfn=bg.png\nbsize=x\n", "", TBackgroundStyle::Picture, 0, 0, "bg.png", 100},
      {"bstyle=9\nbcolor=255\n", "", TBackgroundStyle::Solid, 0, 0, "", 100},
      {"bstyle=1\nbcolor=4294967295\n", "", TBackgroundStyle::Solid, 0xFFFFFF, 0, "", 100},
  };
  for (const TCase& c : cases) {
    TProjectRig rig(c.own, "", c.main);
    rig.Read();
    const TSlideBackground& background = rig.slide->Background();
    EXPECT_EQ(background.style, c.style) << c.own << "|" << c.main;
    EXPECT_EQ(background.color1, c.color1) << c.own << "|" << c.main;
    EXPECT_EQ(background.color2, c.color2) << c.own << "|" << c.main;
    EXPECT_EQ(background.pictureName, c.picture) << c.own << "|" << c.main;
    EXPECT_EQ(background.pictureSize, c.size) << c.own << "|" << c.main;
  }
}

TEST(ZolSlide, BackgroundColoursAreConvertedForTheDisplay) {
  struct TCase {
    std::string own;
    uint32_t display1;
    uint32_t display2;
    int conversions;
  };
  const TCase cases[] = {
      {"bstyle=1\nbcolor=1\n", 0x010000, 0x010000, 1},
      {"bstyle=3\nbcolorstyle=2\nbcolor1=1\nbcolor2=2\n", 0x010000, 0x020000, 2},
      {"bstyle=3\nbcolorstyle=2\nbcolor1=1\nbcolor2=1\n", 0x010000, 0x010000, 1},  // equal colours
  };
  for (const TCase& c : cases) {
    TProjectRig rig(c.own, "");
    int conversions = 0;
    // Shifting by 16 makes converted colours easy to tell from read ones, and the counter shows
    // each distinct colour is converted only once.
    rig.host->SetColorConverter([&conversions](uint32_t rgb) {
      ++conversions;
      return rgb << 16;
    });
    rig.Read();
    EXPECT_EQ(rig.slide->Background().displayColor1, c.display1) << c.own;
    EXPECT_EQ(rig.slide->Background().displayColor2, c.display2) << c.own;
    EXPECT_EQ(conversions, c.conversions) << c.own;
  }
}

TEST(ZolSlide, KeptCopiesDoNotFollowTheProjectText) {
  for (bool keep : {false, true}) {
    TProjectRig rig("bstyle=1\nbcolor=255\n", Obj("Box", "B", "Size=10,10\n"));
    TSlideReadOptions options;
    options.keepCopies = keep;
    rig.Read(0, 0, 0, options);
    const TSlideSections& read = rig.slide->Sections();
    ASSERT_TRUE(read.own);
    // Without keepCopies the slide holds the project's own sections; with it, each is a separate
    // copy.
    EXPECT_EQ(read.own == rig.project->Section("Slide1"), !keep);
    EXPECT_EQ(read.main == rig.project->Section("Main"), !keep);
    EXPECT_EQ(read.times == rig.project->Section("Times"), !keep);
    // Changes the project's bcolor after the read: only a slide holding the project's sections
    // sees the 7.
    SetInt(rig.project->Section("Slide1")->Find("bcolor"), 7);
    EXPECT_EQ(AsInt(read.own->Find("bcolor"), 0), keep ? 255 : 7);
    const TIniList* treeSection = rig.Object("B").Node().Source()->Parent()->Parent();
    EXPECT_EQ(treeSection == rig.project->Section("Slide1"), !keep) << "the tree reads from the copies too";
  }
}

// The lead-in reads the background but no objects.
TEST(ZolSlide, LeadInReadsOnlyTheBackground) {
  TProjectRig rig("bstyle=1\nbcolor=255\n", Obj("Box", "B", "Size=10,10\n"));
  TSlideReadOptions options;
  options.content = TSlideContent::BackgroundOnly;
  // Read with BackgroundOnly, so the Box in the root is never created.
  rig.slide->ReadAt(rig.Sections(), {-1073741823, 0, 0, 1000}, options);
  EXPECT_EQ(rig.slide->ChildCount(), 0);
  EXPECT_EQ(rig.slide->Background().color1, 0x0000FFu);
  EXPECT_EQ(rig.slide->Begin(), -1073741823);
  // The tree lasts 1073741823 + 1000 ms with 1000 outgoing, starting from the lead-in's far
  // negative begin.
  EXPECT_EQ(rig.slide->TreeTiming(), (TObjectTiming{1073741823 + 1000, 0, 1000}));
}

TEST(ZolSlide, ObjectWithoutGuidFailsTheRead) {
  // The object here is written out by hand with only a Size line, and the read must fail with an
  // assertion.
  TProjectRig rig("", "object B:Box\nSize=10,10\nend\n");
  EXPECT_THROW(rig.Read(), EAssertion);
}

TEST(ZolSlide, TimeAnchors) {
  TProjectRig rig("", "");
  // Begin 1000, next begin 5000, incoming 300, outgoing 700.
  rig.slide->SetTimes(1000, 5000, 300, 700);
  struct TCase {
    TTimeAnchor anchor;
    double want;
  };
  // The end of the incoming effect is 1000 + 300; the slide ends after the outgoing effect at 5000
  // + 700.
  const TCase cases[] = {{TTimeAnchor::SlideBegin, 1000},
                         {TTimeAnchor::PrevEffectEnd, 1300},
                         {TTimeAnchor::NextEffectBegin, 5000},
                         {TTimeAnchor::SlideEnd, 5700}};
  for (const TCase& c : cases) EXPECT_EQ(rig.slide->GetAnchorTime(c.anchor), c.want) << int(c.anchor);
  // Values outside the four anchors are rejected with an assertion rather than mapped to a time.
  EXPECT_THROW(rig.slide->GetAnchorTime(TTimeAnchor(4)), EAssertion);
  EXPECT_THROW(rig.slide->GetAnchorTime(TTimeAnchor(255)), EAssertion);
}

TEST(ZolSlide, OutputScaleMapsTheDesignSize) {
  TProjectRig rig("", Obj("Box", "B", "Size=1000,800\n"));
  rig.Read();
  // A scale of 50 horizontally and 25 vertically around the centre at (500, 400): 1000 × 0.5 = 500
  // wide gives 250..750, and 800 × 0.25 = 200 high gives 300..500.
  rig.slide->SetOutputScale(50, 25);
  rig.slide->Update(true, 0);
  const std::array<TPointF, 4> corners = rig.slide->CanvasCorners();
  EXPECT_EQ(corners[0], (TPointF{250, 300}));
  EXPECT_EQ(corners[2], (TPointF{750, 500}));
  EXPECT_FLOAT_EQ(rig.Object("B").Frame().xAxis.x, 0.5f);
}

TEST(ZolDialog, FadesItsObjectsAndDrawsNoBackground) {
  TRef<TIniFile> project =
      ParseText("[dialog_1_]\nbstyle=1\nbcolor=255\n" + std::string("object Container:Root\n") +
                Obj("Box", "B", "Size=100,100\n", Key("Opacity=80\n")) + "end\n");
  TRef<TZolDialog> dialog = TZolDialog::Create(MakeRef<TZolSlideHost>(nullptr));
  dialog->SetDesignSize({1000, 800});
  dialog->SetCameraCentre({500, 400});
  // A dialog reads only its own section; no Main or Times section is passed.
  dialog->ReadAt({nullptr, project->Section("dialog_1_"), nullptr}, {});
  dialog->SetOpacity(50);
  dialog->Update(true, 0);
  EXPECT_FLOAT_EQ(dialog->SlideOpacity(), 50);
  // The dialog's 50 % scales the box's own 80 % down to 40.
  EXPECT_FLOAT_EQ(dialog->Child(0).GetOpacity(), 40);
  auto drawer = MakeRef<TSceneRecorder>();
  drawer->DrawItem(*dialog);
  // The dialog's bstyle/bcolor is read, yet only the box is drawn.
  EXPECT_EQ(drawer->order, "B") << "objects only";
  EXPECT_TRUE(dialog->PausesShow());
}

}  // namespace
}  // namespace zol
