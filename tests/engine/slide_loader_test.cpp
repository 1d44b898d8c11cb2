// The slide loader: the window a show asks for, the loaded set reported to
// the engine's queue after every change (posted, or sent and waited for),
// one slide per step, a seek far ahead, dialogs built meanwhile, and a
// loader thread that stops while it waits for the engine.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/slide_data.h"
#include "engine/zol_slide_loader.h"
#include "engine_fixture.h"
#include "platform/clock.h"

namespace zol {
namespace {

using test::Indices;
using test::SourceOf;
using test::ThreeSlides;

TEST(SlideShowParams, TheWindowAShowAsksFor) {
  const TSize screen{1920, 1200};
  const struct {
    std::string main;
    TSize output;
    TDisplayMode mode;
    bool border;
    std::string title;
  } cases[] = {
      {"", screen, TDisplayMode::FullScreen, false, "ZolShow"},
      {"projectname=Trip\nopt_scr_caption=Trip 2024\n", screen, TDisplayMode::FullScreen, false, "Trip"},
      // Windows: the design size, 640 x 480 when the show names none.
      {"opt_scr_full=0\n", {640, 480}, TDisplayMode::Borderless, false, "ZolShow"},
      {"opt_scr_full=0\nopt_scr_width=800\nopt_scr_height=600\nopt_withoutborder=0\nprojectname=Trip\n",
       {800, 600},
       TDisplayMode::Bordered,
       true,
       "Trip"},
      {"opt_scr_full=3\nopt_withoutborder=0\nprojectname=Trip\nopt_scr_caption=Our trip\n",
       {640, 480},
       TDisplayMode::Bordered,
       true,
       "Our trip"},
      // Other modes take the screen.
      {"opt_scr_full=2\n", screen, TDisplayMode::Borderless, false, "ZolShow"},
      // Damaged sizes are kept to what a window can be.
      {"opt_scr_full=0\nopt_scr_width=-5\nopt_scr_height=99999999\n",
       {1, TSlideShowParams::kMaxSide},
       TDisplayMode::Borderless,
       false,
       "ZolShow"},
  };
  for (const auto& c : cases) {
    TRef<TZolSlideLoader> loader = MakeRef<TZolSlideLoader>(
        SourceOf("[Main]\n" + c.main + "[Times]\nopt_slidescount=0\n"), screen, nullptr, nullptr);
    EXPECT_EQ(loader->OutputSize(), c.output) << c.main;
    EXPECT_EQ(loader->DisplayMode(), c.mode) << c.main;
    EXPECT_EQ(loader->Border(), c.border) << c.main;
    EXPECT_EQ(loader->WindowTitle(), c.title) << c.main;
  }
}

// An engine's queue as the loader sees it, keeping the lists it was sent.
struct TListQueue {
  TRef<TThreadEventList> queue;
  std::vector<std::string> lists;
  uint64_t loader = 0;

  TListQueue() {
    queue = MakeRef<TThreadEventList>(
        [this](TThreadEventList&, int32_t type, TRefObject* payload, bool& handled) {
          EXPECT_EQ(type, int32_t(TEngineRequest::SlideList));
          auto* data = dynamic_cast<TSlideData*>(payload);
          ASSERT_TRUE(data);
          EXPECT_EQ(data->loaderId, loader);
          lists.push_back(Indices(data->containers));
          handled = true;
        });
  }
  // The lists that arrived since the last call.
  std::vector<std::string> Take() {
    queue->Process();
    return std::exchange(lists, {});
  }
};

TEST(SlideLoader, LoadsOneSlidePerStepAndReportsEveryChange) {
  TListQueue queue;
  TRef<TZolSlideLoader> loader =
      MakeRef<TZolSlideLoader>(SourceOf(ThreeSlides()), TSize{1920, 1080}, nullptr, queue.queue);
  queue.loader = loader->Id();
  loader->SetOutput({640, 360}, false);
  EXPECT_EQ(loader->GetSlideRect(), (TRect{0, 0, 640, 360}));
  loader->Timing().SetTime(12000);  // slide 2
  EXPECT_TRUE(loader->LoadStep());
  EXPECT_EQ(loader->HeldCount(), 1);
  EXPECT_TRUE(loader->LoadStep());
  EXPECT_TRUE(loader->LoadStep());
  EXPECT_FALSE(loader->LoadStep()) << "the window of three is full";
  EXPECT_EQ(queue.Take(), (std::vector<std::string>{"2", "2,3", "2,3,4"}));
}

TEST(SlideLoader, ASeekFarAheadReleasesTheOldSlidesAndLoadsTheNewWindowOneByOne) {
  TListQueue queue;
  TRef<TZolSlideLoader> loader =
      MakeRef<TZolSlideLoader>(SourceOf(ThreeSlides()), TSize{1920, 1080}, nullptr, queue.queue);
  queue.loader = loader->Id();
  loader->SetOutput({640, 360}, false);
  loader->Timing().SetTime(100);
  EXPECT_EQ(loader->FillWindow(), 3);
  (void)queue.Take();
  // Ten repetitions of the 15 s show later: slide 31 (slide 1 of repetition 10).
  loader->Timing().SetTime(10 * 15000 + 7000);
  EXPECT_TRUE(loader->LoadStep());
  EXPECT_TRUE(loader->LoadStep());
  EXPECT_TRUE(loader->LoadStep());
  EXPECT_FALSE(loader->LoadStep());
  // The old ones go while two or more are held; the last stays until the
  // first new one is there.
  EXPECT_EQ(queue.Take(), (std::vector<std::string>{"0,1", "1", "1,31", "31", "31,32", "31,32,33"}));
}

TEST(SlideLoader, SentListsWaitForTheEngineAndAStopWhileWaitingEnds) {
  auto queue = MakeRef<TThreadEventList>();
  TRef<TZolSlideLoader> loader =
      MakeRef<TZolSlideLoader>(SourceOf(ThreeSlides()), TSize{1920, 1080}, nullptr, queue);
  loader->SetOutput({320, 180}, false);
  loader->SetSendNotifications(true);
  loader->Timing().SetTime(5500);
  ASSERT_TRUE(loader->Start());
  // Nobody handles the queue: the loader sends its first list and waits.
  for (int i = 0; i < 500 && queue->Pending() == 0; ++i) platform::SleepMs(2);
  ASSERT_EQ(queue->Pending(), 1u);
  platform::SleepMs(30);
  EXPECT_EQ(queue->Pending(), 1u) << "the next list waits for the first to be handled";
  // The engine's way of stopping it: handle its own events until it has ended.
  std::vector<std::string> lists;
  queue->AddHandler([&](TThreadEventList&, int32_t, TRefObject* payload, bool& handled) {
    lists.push_back(Indices(static_cast<TSlideData*>(payload)->containers));
    handled = true;
  });
  loader->RequestStop();
  for (int i = 0; i < 2000 && loader->IsRunning(); ++i) {
    queue->Process();
    platform::SleepMs(3);
  }
  EXPECT_FALSE(loader->IsRunning());
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists.front(), "0");
}

TEST(SlideLoader, BuildsDialogsWhileItsThreadLoadsSlides) {
  const std::string dialogs =
      "[dialog_1_]\nhelp=1\nobject Container:Root\nend\n[dialog_info]\nobject Container:Root\nend\n";
  auto queue = MakeRef<TThreadEventList>();
  TRef<TZolSlideLoader> loader =
      MakeRef<TZolSlideLoader>(SourceOf(ThreeSlides("", dialogs)), TSize{1920, 1080}, nullptr, queue);
  loader->SetOutput({320, 180}, false);
  ASSERT_TRUE(loader->Start());
  for (int i = 0; i < 20; ++i) {
    loader->Timing().SetTime(i * 2000.0);
    TRef<TZolDialog> help = loader->CreateDialog("help");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->PausesShow());
    EXPECT_TRUE(loader->CreateDialog("info"));
    EXPECT_FALSE(loader->CreateDialog("nothing"));
    queue->Process();
  }
  loader->StopAndWait();
}

}  // namespace
}  // namespace zol
