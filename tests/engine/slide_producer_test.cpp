// The slide producer: fitting the show into the output, the host it makes,
// show slides with their times, scale and transition, the lead-in,
// transition slides, dialogs, and the slides that play at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/slide_producer.h"
#include "engine_fixture.h"
#include "foundation/assertion.h"
#include "model/keyframes/animated_fields.h"
#include "support/captured_log.h"

namespace zol {
namespace {

using test::BoxObject;
using test::ProducerOf;
using test::SlideSection;
using test::SourceOf;
using test::ThreeSlides;

// The first four fields are the [Main] text, the output size, and the cover flag and percentages
// for SetOutput. displayed is the size the design is drawn at, and rect is the part of the output
// the slide takes.
TEST(SlideProducer, OutputFitting) {
  struct TCase {
    std::string main;
    TSize output;
    bool cover;
    double widthPercent, heightPercent;
    TSize displayed;
    TRect rect;
  };
  // The design is 1920 x 1080. In a 1920 x 1200 output, fitting by width gives 1080 rows centred
  // at (1200-1080)/2 = 60; covering scales by height to 2133 x 1200 instead. With the 1.5 ratio,
  // 1000/1.5 = 666.7 gives 667, which is odd and grows to 668, centred at 166. For 1000 x 1000 in
  // 1919 x 1079, the width 1079 grows to 1080, centred at 420.
  const TCase cases[] = {
      // An odd side smaller than the output grows by one; one as wide as the output stays.
      {"", {1919, 1080}, false, 100, 100, {1919, 1080}, {0, 0, 1919, 1080}},
      {"", {1920, 1080}, false, 100, 100, {1920, 1080}, {0, 0, 1920, 1080}},
      {"", {1920, 1200}, false, 100, 100, {1920, 1080}, {0, 60, 1920, 1140}},
      {"", {1920, 1200}, true, 100, 100, {2133, 1200}, {0, 0, 1920, 1200}},
      {"", {1280, 1024}, true, 100, 100, {1820, 1024}, {0, 0, 1280, 1024}},
      {"", {1280, 1024}, false, 100, 100, {1280, 720}, {0, 152, 1280, 872}},
      {"", {1920, 1080}, false, 50, 50, {1920, 1080}, {0, 0, 1920, 1080}},
      {"", {1920, 1080}, false, 50, 100, {960, 1080}, {480, 0, 1440, 1080}},
      // Old projects: the output's aspect, or the ratio they name.
      {"MinorVersion=12\n", {1000, 1000}, false, 100, 100, {1000, 1000}, {0, 0, 1000, 1000}},
      {"MinorVersion=12\nopt_scr_ratio=1.5\n",
       {1000, 1000},
       false,
       100,
       100,
       {1000, 668},
       {0, 166, 1000, 834}},
      {"MinorVersion=13\nopt_scr_ratio=1.5\n",
       {1000, 1000},
       false,
       100,
       100,
       {1000, 562},
       {0, 219, 1000, 781}},
      // Fixed size: the design size, never enlarged.
      {"opt_scr_fullfixedsize=1\nopt_scr_width=1280\nopt_scr_height=720\n",
       {1920, 1080},
       false,
       100,
       100,
       {1280, 720},
       {320, 180, 1600, 900}},
      {"opt_scr_fullfixedsize=1\nopt_scr_width=1280\nopt_scr_height=720\n",
       {640, 480},
       false,
       100,
       100,
       {640, 360},
       {0, 60, 640, 420}},
      {"opt_scr_width=1000\nopt_scr_height=1000\n",
       {1919, 1079},
       false,
       100,
       100,
       {1080, 1079},
       {420, 0, 1500, 1079}},
      {"", {0, 0}, false, 100, 100, {0, 0}, {}},
      {"", {1920, 1080}, false, 0, -5, {1920, 1080}, {0, 0, 1920, 1080}},  // unusable percentages: the whole
  };
  for (const TCase& c : cases) {
    auto producer = MakeRef<TSlideProducer>(SourceOf("[Main]\n" + c.main));
    producer->SetOutput(c.output, c.cover, c.widthPercent, c.heightPercent);
    const std::string label = c.main + std::to_string(c.output.width) + "x" + std::to_string(c.output.height);
    EXPECT_EQ(producer->DisplayedSize(), c.displayed) << label;
    EXPECT_EQ(producer->GetSlideRect(), c.rect) << label;
  }
}

// SetOutput with a design height of zero raises EAssertion with this text instead of fitting.
TEST(SlideProducer, ZeroDesignHeightFails) {
  auto producer = MakeRef<TSlideProducer>(SourceOf("[Main]\nopt_scr_height=0\n"));
  try {
    producer->SetOutput({800, 600}, false);
    FAIL() << "no exception";
  } catch (const EAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("ZeroSize of Presentation!"), std::string::npos) << e.what();
  }
}

// The output is 1920 x 1200 with a height percentage of 50. The camera's x and y are the output's
// centre, 960 and 600. The transition buffer is the size of the slide rect. Section lookup ignores
// case, so "slide2" finds "Slide2".
TEST(SlideProducer, HostAnswersFromTheOutput) {
  auto producer = MakeRef<TSlideProducer>(SourceOf(ThreeSlides("PathToButtons=Btns\n")));
  producer->SetOutput({1920, 1200}, false, 100, 50);
  TZolSlideHost& host = producer->Host();
  EXPECT_EQ(host.CameraPosition(), (TPoint3F{960, 600, -2400}));
  EXPECT_EQ(host.TransitionBufferSize(), producer->GetSlideRect().Size());
  EXPECT_EQ(host.SlideCount(), 3);
  EXPECT_EQ(host.DesignSize(), (TSize{1920, 1080}));
  EXPECT_EQ(host.ButtonFolder(), "Btns");
  ASSERT_TRUE(host.FindSection("slide2"));
  EXPECT_EQ(host.FindSection("Slide2")->Name(), "Slide2");
  EXPECT_EQ(host.FindSection("Slide9"), nullptr);

  // The host outlives its producer and still answers.
  TRef<TZolSlideHost> kept(&host);
  // The kept host reports the camera for this later 800 x 600 output, so it reads the producer's
  // current output rather than the one it was created with.
  producer->SetOutput({800, 600}, false);
  producer = nullptr;
  EXPECT_EQ(kept->CameraPosition(), (TPoint3F{400, 300, -600}));
}

TEST(SlideProducer, ShowSlidesAreSizedTimedAndCarryTheirCutTransition) {
  // Slide 2 asks for a 7000 ms push but lasts only 5000 ms.
  std::string text = ThreeSlides();
  // The 9 is the length of "[Slide2]\n", so the effect object goes in just after the section
  // header.
  text.replace(text.find("[Slide2]\n") + 9, 0,
               "object TheEffect:AnEffect\n  ref=push\n  time=7000\n  direction=1000\nend\n");
  // A 960 x 540 output is half the 1920 x 1080 design, so every case expects a scale of 50 and a
  // camera centre of 480, 270.
  auto producer = ProducerOf(text, {960, 540});
  struct TCase {
    int index;
    int number;
    double begin, nextBegin, incoming, outgoing;
    std::string child;
    double transition;
  };
  // Index 1 runs from 5000 to 10000, so slide 2's 7000 ms push becomes 5000. That same cut value
  // is index 0's outgoing transition. Index 4 is slide number 1 again and carries the first
  // repetition's times, not 20000 to 25000.
  const TCase cases[] = {
      {0, 0, 0, 5000, 1000, 5000, "A", 1000},       // out: slide 2's transition, cut
      {1, 1, 5000, 10000, 5000, 1000, "B", 5000},   // cut to the slide's length
      {2, 2, 10000, 15000, 1000, 1000, "C", 1000},  // out: the first slide's, the show repeats
      {4, 1, 5000, 10000, 5000, 1000, "B", 5000},   // the second repetition's slide 1
  };
  for (const TCase& c : cases) {
    const TRef<TZolSlide> slide = producer->CreateSlide(c.index);
    ASSERT_TRUE(slide) << c.index;
    EXPECT_EQ(slide->SlideNumber(), c.number) << c.index;
    EXPECT_EQ(slide->Begin(), c.begin) << c.index;
    EXPECT_EQ(slide->NextBegin(), c.nextBegin) << c.index;
    EXPECT_EQ(slide->IncomingDuration(), c.incoming) << c.index;
    EXPECT_EQ(slide->OutgoingDuration(), c.outgoing) << c.index;
    ASSERT_EQ(slide->ChildCount(), 1);
    EXPECT_EQ(slide->Child(0).Name(), c.child);
    EXPECT_EQ(slide->ContentSize(), (TSizeF{1920, 1080}));
    EXPECT_EQ(slide->CameraCentre(), (TPointF{480, 270}));
    EXPECT_FLOAT_EQ(slide->Node().FieldValue(kFieldScaleX), 50);
    EXPECT_FLOAT_EQ(slide->Node().FieldValue(kFieldScaleY), 50);
    EXPECT_EQ(slide->Producer(), producer.get());
    ASSERT_TRUE(slide->Transition()) << c.index;
    EXPECT_EQ(slide->Transition()->Duration(), c.transition) << c.index;
    EXPECT_EQ(slide->Transition()->Effect().has_value(), c.transition > 0) << c.index;
  }
  // Slide 1's background in ThreeSlides is 0x0000FF, the same colour the lead-in shows.
  EXPECT_EQ(producer->CreateSlide(0)->Background().color1, 0x0000FFu);
}

// A missing section and a section with a broken object both make CreateSlide return null. The log
// names slide 2 by its one-based number.
TEST(SlideProducer, SlidesThatCannotBeMade) {
  test::CapturedLog log;
  // Slide 2's section is missing; slide 3 has an object without GUID.
  auto producer =
      ProducerOf("[Times]\nopt_slidescount=3\nopt_synchpos1=1000\nopt_synchpos2=2000\nopt_synchpos3=3000\n" +
                 SlideSection(1) + SlideSection(3, "", "object Broken:Box\nend\n"));
  EXPECT_TRUE(producer->CreateSlide(0));
  EXPECT_EQ(producer->CreateSlide(1), nullptr);
  EXPECT_EQ(producer->CreateSlide(2), nullptr);
  EXPECT_NE(log.Text().find("Slide 2 not loaded"), std::string::npos) << log.Text();
  // Index 3 wraps around to the first slide of the next repetition, which loads.
  EXPECT_TRUE(producer->CreateSlide(3)) << "slide 0 again";

  auto empty = ProducerOf("[Main]\n");
  // With no slides at all, CreateSlide raises EAssertion instead of returning null.
  try {
    empty->CreateSlide(0);
    FAIL() << "no exception";
  } catch (const EAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("No Slides in Presentation"), std::string::npos) << e.what();
  }
}

// Any negative index gives the lead-in. It has a fixed begin and ends at 0, where the first
// transition starts, and it has no children and no effect. Its outgoing duration is the first
// slide's incoming transition.
TEST(SlideProducer, LeadInShowsTheFirstBackgroundOnly) {
  auto producer = ProducerOf(ThreeSlides());
  for (int index : {-1, -2}) {
    const TRef<TZolSlide> lead = producer->CreateSlide(index);
    ASSERT_TRUE(lead) << index;
    EXPECT_EQ(lead->Begin(), -1073741823) << index;
    EXPECT_EQ(lead->NextBegin(), 0);
    EXPECT_EQ(lead->IncomingDuration(), 0);
    EXPECT_EQ(lead->OutgoingDuration(), 1000) << "the first slide's transition";
    EXPECT_EQ(lead->ChildCount(), 0);
    EXPECT_EQ(lead->SlideNumber(), -1);
    EXPECT_EQ(lead->Background().color1, 0x0000FFu);
    ASSERT_TRUE(lead->Transition());
    EXPECT_FALSE(lead->Transition()->Effect());
  }
}

// effect_1's CustomEffTime sets the slide's length to 3500. In a 1920 x 1200 output its content
// still takes the displayed 1920 x 1080 at scale 100.
TEST(SlideProducer, TransitionSlidesFillTheDisplayedSlide) {
  auto producer = ProducerOf(ThreeSlides("",
                                         "[effect_1]\nCustomEffTime=3500\nScaleMode=1\nScaleTimes=100,0,0\n"
                                         "object Container:Root\n" +
                                             BoxObject("T") + "end\n"),
                             {1920, 1200});
  const TRef<TZolSlide> slide = producer->CreateCustomSlide(*producer->Source().Tree().Section("effect_1"));
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->Begin(), 0);
  EXPECT_EQ(slide->NextBegin(), 3500);
  EXPECT_EQ(slide->ContentSize(), (TSizeF{1920, 1080}));
  EXPECT_FLOAT_EQ(slide->Node().FieldValue(kFieldScaleX), 100);
  EXPECT_FALSE(slide->Child(0).Node().TimesRescaled()) << "its times are used as they are";

  // An empty section, created here by SectionOrCreate, runs for kDefaultCustomEffectTime.
  const TRef<TZolSlide> plain =
      producer->CreateCustomSlide(*producer->Source().Tree().SectionOrCreate("effect_2"));
  EXPECT_EQ(plain->NextBegin(), TSlideProducer::kDefaultCustomEffectTime);
}

// Both dialog_2_ and dialog_3_ have help=1, and "help" in any case gives dialog_2_. DialogPause=0
// makes it the one dialog that does not pause. Intro and Credits reach dialog_1_ and dialog_3_
// through the custom_dialogN names, ignoring case. Map finds dialog_Map by its own name.
TEST(SlideProducer, DialogsByName) {
  const std::string dialogs = "[dialog_1_]\nhelp=0\nobject Container:Root\n" + BoxObject("One") + "end\n" +
                              "[dialog_2_]\nhelp=1\nDialogPause=0\nobject Container:Root\n" +
                              BoxObject("Two") + "end\n" + "[dialog_3_]\nhelp=1\nobject Container:Root\n" +
                              BoxObject("Three") + "end\n" + "[dialog_Map]\nobject Container:Root\n" +
                              BoxObject("Map") + "end\n";
  const std::string main = "opt_customdialogscount=3\ncustom_dialog1=Intro\ncustom_dialog3=Credits\n";
  struct TCase {
    std::string name;
    std::string child;  // "" for no dialog
    bool pauses;
  };
  const TCase cases[] = {
      {"help", "Two", false},     {"HELP", "Two", false}, {"Intro", "One", true}, {"intro", "One", true},
      {"Credits", "Three", true}, {"Map", "Map", true},   {"Nowhere", "", true},
  };
  auto producer = ProducerOf(ThreeSlides(main, dialogs));
  for (const TCase& c : cases) {
    const TRef<TZolDialog> dialog = producer->CreateDialog(c.name);
    if (c.child.empty()) {
      EXPECT_EQ(dialog, nullptr) << c.name;
      continue;
    }
    ASSERT_TRUE(dialog) << c.name;
    ASSERT_EQ(dialog->ChildCount(), 1) << c.name;
    EXPECT_EQ(dialog->Child(0).Name(), c.child) << c.name;
    EXPECT_EQ(dialog->PausesShow(), c.pauses) << c.name;
    // The name is stored as asked, so "HELP" and "intro" come back unchanged.
    EXPECT_EQ(dialog->DialogName(), c.name);
    EXPECT_EQ(dialog->SlideOpacity(), 0) << "faded in by the overlay";
    EXPECT_EQ(dialog->Begin(), 0);
    EXPECT_EQ(dialog->NextBegin(), 0);
    EXPECT_TRUE(dialog->Child(0).IsActive()) << "updated once at time 0";
  }
  // A show without dialog sections gives no help dialog.
  EXPECT_EQ(ProducerOf(ThreeSlides())->CreateDialog("help"), nullptr);
}

// In each pair the first index is the slide being left and the second the slide coming in; equal
// indices mean one slide plays alone. The transition into index 1 runs from 5000 to 6000, which
// gives {0,1} at 5500. At 1e12, 1e12 mod 15000 = 10000 after 66666666 repetitions, so index
// 66666666 * 3 + 2 = 200000000 begins its transition.
TEST(SlideProducer, FindSlidesAt) {
  auto producer = ProducerOf(ThreeSlides());
  struct TCase {
    double time;
    TSlidePair want;
  };
  // Asked in this order: the search goes on from the slide found before.
  const TCase cases[] = {
      {-5000, {-1, -1}}, {0, {-1, 0}},  // the first transition starts at 0
      {500, {-1, 0}},    {1000, {-1, 0}},
      {1001, {0, 0}},    {5500, {0, 1}},
      {6500, {1, 1}},    {6000, {1, 1}},  // on slide 0's end, coming from slide 1: slide 1 stays
      {10999, {1, 2}},   {12000, {2, 2}},
      {15500, {2, 3}},   {20500, {3, 4}},  // slide 4: slide 1 of the second repetition
      {21500, {4, 4}},   {16500, {3, 3}},
      {500, {-1, 0}},    {5500.4, {0, 1}},
      {6000.6, {1, 1}},  {1e12, {199999999, 200000000}},  // far away: found without walking there
      {6500, {1, 1}},    {std::nan(""), {-1, 0}},
  };
  for (const TCase& c : cases) EXPECT_EQ(producer->FindSlidesAt(c.time), c.want) << c.time;
}

// At 1e300 the index passes a billion, and at -1e300 the pair is {-2,-2}. A normal time after
// these extremes still gives the usual pair.
TEST(SlideProducer, TimesFarOutsideTheShowAreFoundAtOnce) {
  auto producer = ProducerOf(ThreeSlides());
  const TSlidePair late = producer->FindSlidesAt(1e300);
  EXPECT_GT(late.first, 1000000000);
  EXPECT_GE(late.second, late.first);
  EXPECT_EQ(producer->FindSlidesAt(-1e300), (TSlidePair{-2, -2}));
  EXPECT_EQ(producer->FindSlidesAt(5500), (TSlidePair{0, 1}));

  // A show of zero length stays on its last slide.
  auto still = ProducerOf("[Times]\nopt_slidescount=2\n" + SlideSection(1) + SlideSection(2));
  EXPECT_EQ(still->FindSlidesAt(1e9).first, 1);
}

TEST(SlideProducer, RepetitionsShiftTheTimeLine) {
  auto producer = ProducerOf(ThreeSlides());
  int repetition = 0;
  // Index 4 is index 1 of repetition 1: 5000 + 15000 = 20000 to 25000. At 22000 its 1000 ms
  // transition is over, so it plays alone.
  const TSlideTiming timing = producer->Source().GetSlideTiming(4, &repetition);
  EXPECT_EQ(repetition, 1);
  EXPECT_EQ(timing.begin, 20000);
  EXPECT_EQ(timing.nextBegin, 25000);
  EXPECT_EQ(producer->FindSlidesAt(22000), (TSlidePair{4, 4}));
}

}  // namespace
}  // namespace zol
