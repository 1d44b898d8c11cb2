// The slide cache around the play position and the draw containers it
// fills: the window, one load per step, release behind the window, slides
// that fail to load, and containers of later repetitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/slide_cache.h"
#include "engine/timing.h"
#include "engine_fixture.h"
#include "support/captured_log.h"

namespace zol {
namespace {

using test::BoxObject;
using test::Indices;
using test::ProducerOf;
using test::SlideSection;
using test::ThreeSlides;

// A cache over the three-slide show recording what the loader is told.
struct TCacheRig {
  // The cache under test: it wraps the producer of SHOW with a window of WINDOW, and every change
  // of its held set is recorded in told.
  TRef<TSlideCache> cache;
  // One entry per listener call, holding the indices of the containers held at that moment as
  // Indices formats them, for example "2,3".
  std::vector<std::string> told;

  explicit TCacheRig(int window = 3, const std::string& show = ThreeSlides()) {
    cache = MakeRef<TSlideCache>(ProducerOf(show), window);
    // The listener fires on each change of the held set, so a single Update that both releases and
    // loads adds two entries, as SlidesBehindTheWindowAreReleased expects.
    cache->SetListener(
        [this](const std::vector<TRef<TDrawContainer>>& containers) { told.push_back(Indices(containers)); });
  }
  // Runs loader steps at TIME until one loads nothing; the steps that loaded.
  int Fill(double time) {
    // Update is true only for a step that loaded a container; a step that only releases, or finds
    // the window full, ends the loop and is not counted.
    int loads = 0;
    while (cache->Update(time)) ++loads;
    return loads;
  }
  std::string Held() const { return Indices(cache->Containers()); }
};

// At 12000 ms index 2 plays (ThreeSlides runs 10000 to 15000 for it), so the first step loads 2
// and the next two load 3 and 4, one per call.
TEST(SlideCache, OneSlidePerStepCurrentFirst) {
  TCacheRig rig;
  EXPECT_TRUE(rig.cache->Update(12000));  // slide 2 plays
  EXPECT_EQ(rig.Held(), "2");
  EXPECT_TRUE(rig.cache->Update(12000));
  EXPECT_EQ(rig.Held(), "2,3");
  EXPECT_TRUE(rig.cache->Update(12000));
  EXPECT_EQ(rig.Held(), "2,3,4");
  EXPECT_FALSE(rig.cache->Update(12000)) << "the window is full";
  EXPECT_EQ(rig.told, (std::vector<std::string>{"2", "2,3", "2,3,4"}));
}

// At 7000 ms the window covers 1 to 3; moving to 12000 drops 1 and loads 4 within one Update.
TEST(SlideCache, SlidesBehindTheWindowAreReleased) {
  TCacheRig rig;
  EXPECT_EQ(rig.Fill(7000), 3);
  EXPECT_EQ(rig.Held(), "1,2,3");
  rig.told.clear();
  TRef<TZolSlide> previous(rig.cache->Find(1)->Slide());
  EXPECT_TRUE(rig.cache->Update(12000));
  EXPECT_EQ(rig.Held(), "2,3,4");
  EXPECT_EQ(rig.told, (std::vector<std::string>{"2,3", "2,3,4"})) << "each removal and each load told";
  EXPECT_EQ(rig.cache->Find(1), nullptr);
  // A count of one shows the cache kept no reference of its own to the released slide, not only
  // that its container went away.
  EXPECT_EQ(previous->RefCount(), 1) << "only this test still holds slide 1";
}

// The window starts at the first index of the pair FindSlidesAt gives for the time: 0 gives
// {-1,0}, hence "-1,0,1"; 5500 gives {0,1}; 16500 gives {3,3}. A requested 7 becomes 3, and 0
// becomes 1.
TEST(SlideCache, WindowSizes) {
  struct TCase {
    int window;
    int effective;
    double time;
    std::string held;
  };
  const TCase cases[] = {
      {1, 1, 7000, "1"}, {2, 2, 7000, "1,2"}, {3, 3, 7000, "1,2,3"}, {7, 3, 7000, "1,2,3"},
      {0, 1, 7000, "1"}, {3, 3, 0, "-1,0,1"}, {3, 3, 5500, "0,1,2"}, {1, 1, 16500, "3"},
  };
  for (const TCase& c : cases) {
    TCacheRig rig(c.window);
    EXPECT_EQ(rig.cache->Window(), c.effective) << c.window;
    rig.Fill(c.time);
    EXPECT_EQ(rig.Held(), c.held) << c.window << " at " << c.time;
  }
}

// With a window of one, the move from index 1 to 2 first adds 2 beside 1. The following Update
// loads nothing, so it returns false, yet it still releases 1.
TEST(SlideCache, TheLastSlideStaysUntilTheNextIsLoaded) {
  TCacheRig rig(1);
  rig.Fill(7000);
  EXPECT_TRUE(rig.cache->Update(12000));
  EXPECT_EQ(rig.Held(), "1,2") << "slide 1 is still shown while slide 2 loads";
  EXPECT_FALSE(rig.cache->Update(12000));
  EXPECT_EQ(rig.Held(), "2");
}

// At time 0 the window starts at the lead-in, index -1, whose slide exists but has no children;
// both -1 and 1 appear in the log after a run of dots.
TEST(SlideCache, LeadInAndLogLines) {
  test::CapturedLog log;
  TCacheRig rig;
  rig.Fill(0);
  ASSERT_TRUE(rig.cache->Find(-1));
  ASSERT_TRUE(rig.cache->Find(-1)->Slide());
  EXPECT_EQ(rig.cache->Find(-1)->Slide()->ChildCount(), 0);
  EXPECT_NE(log.Text().find("........ -1"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("........ 1"), std::string::npos) << log.Text();
}

// Slide 2's section holds an object without a GUID. Its container at index 1 still counts as a
// load and keeps its place in the window, with no slide and no transition. Update and UpdateNow on
// it must not fail.
TEST(SlideCache, ASlideThatFailsLeavesItsContainerEmpty) {
  test::CapturedLog log;
  const std::string show =
      "[Times]\nopt_slidescount=3\nopt_synchpos1=5000\nopt_synchpos2=10000\nopt_synchpos3=15000\n" +
      SlideSection(1, "", BoxObject("A")) + SlideSection(2, "", "object Broken:Box\nend\n") +
      SlideSection(3, "", BoxObject("C"));
  TCacheRig rig(3, show);
  EXPECT_EQ(rig.Fill(7000), 3);
  EXPECT_EQ(rig.Held(), "1,2,3");
  TDrawContainer* broken = rig.cache->Find(1);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->Slide(), nullptr);
  EXPECT_EQ(broken->Transition(), nullptr);
  broken->Update(7000);  // nothing to update, nothing breaks
  broken->UpdateNow();
  EXPECT_TRUE(rig.cache->Find(2)->Slide());
}

// A show with no [Times] section still gets one container on the first Update, with no slide, and
// the log states the reason.
TEST(SlideCache, AShowWithoutSlidesGetsEmptyContainers) {
  test::CapturedLog log;
  TCacheRig rig(3, "[Main]\n");
  EXPECT_TRUE(rig.cache->Update(500));
  EXPECT_EQ(rig.cache->Containers().size(), 1u);
  EXPECT_EQ(rig.cache->Containers()[0]->Slide(), nullptr);
  EXPECT_NE(log.Text().find("No Slides in Presentation"), std::string::npos);
}

// Clear reports the empty set in one listener call, and the same window then loads again from
// scratch.
TEST(SlideCache, ClearFreesEverything) {
  TCacheRig rig;
  rig.Fill(7000);
  rig.told.clear();
  rig.cache->Clear();
  EXPECT_EQ(rig.Held(), "");
  EXPECT_EQ(rig.told, (std::vector<std::string>{""}));
  EXPECT_EQ(rig.Fill(7000), 3) << "loaded again";
}

// The show lasts 15000 ms, so index 4 is slide 1 of the second repetition. The slide keeps the
// first repetition's 5000 to 10000 (see the producer tests), and the container adds an offset of
// 15000, giving a begin of 20000. Its end of 26000 is the next begin, 25000, plus the 1000 ms
// outgoing transition.
TEST(DrawContainer, PlaysItsRepetitionAtTheFirstRepetitionsTimes) {
  TCacheRig rig;
  auto timing = MakeRef<TTiming>(21500);
  // The producer is given this timing so that the container's UpdateNow reads its time; the later
  // SetTime is then seen without another load.
  rig.cache->Producer().SetTiming(timing);
  rig.Fill(21500);
  EXPECT_EQ(rig.Held(), "4,5,6");
  TDrawContainer& container = *rig.cache->Find(4);
  EXPECT_EQ(container.RepetitionOffset(), 15000);
  EXPECT_EQ(container.Timing().begin, 20000);
  EXPECT_EQ(container.Timing().end, 26000);
  ASSERT_TRUE(container.Slide());
  EXPECT_EQ(container.Slide()->SlideNumber(), 1);
  container.UpdateNow();
  // Slide time is 21500 - 15000 - 5000 = 1500. With its 1000 ms transition, 1500 ms is also the
  // elapsed time the transition reports.
  EXPECT_EQ(container.Slide()->SlideTime(), 1500) << "21500 is 1500 ms into slide 1's second showing";
  ASSERT_TRUE(container.Transition());
  EXPECT_FLOAT_EQ(container.Transition()->Elapsed(), 1500);
  // Slide time becomes 20250 - 15000 - 5000 = 250, which puts it inside the 1000 ms incoming
  // transition.
  timing->SetTime(20250);
  container.UpdateNow();
  EXPECT_EQ(container.Slide()->SlideTime(), 250);
  EXPECT_FLOAT_EQ(container.Transition()->Elapsed(), 250);
}

}  // namespace
}  // namespace zol
