// What the engine tells the main thread: events in order through the
// outlet, the wake-up after each, nothing after shutdown, and the main
// thread's dispatch that drops position reports older than its last request.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/custom_zol_engine.h"
#include "engine/engine_event_queue.h"

namespace zol {
namespace {

// The wake-up runs once per accepted post, including the CapturedFrame post made just before
// Shutdown, which makes four. Shutdown also empties the queue, and the FirstFrame post after it
// neither queues nor wakes.
TEST(EngineEventQueue, KeepsTheOrderWakesTheMainThreadAndRefusesAfterShutdown) {
  auto queue = MakeRef<TEngineEventQueue>();
  int wakeups = 0;
  queue->SetWakeup([&] { ++wakeups; });
  queue->Post({TEngineEventType::FirstFrame, {}});
  queue->Post({TEngineEventType::Position, TPositionReport{1, 500, 9000, false}});
  queue->Post({TEngineEventType::Action, TZolActionInfo{TActionCode::NextSlide, 0, {}}});
  EXPECT_EQ(wakeups, 3);
  EXPECT_EQ(queue->Pending(), 3u);
  std::vector<TZolEventData> events = queue->Drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, TEngineEventType::FirstFrame);
  ASSERT_TRUE(events[1].Position());
  EXPECT_EQ(*events[1].Position(), (TPositionReport{1, 500, 9000, false}));
  EXPECT_EQ(events[2].Action()->code, TActionCode::NextSlide);
  EXPECT_EQ(events[2].Picture(), nullptr);
  // A drain takes every pending event, so a second drain right after it returns nothing.
  EXPECT_TRUE(queue->Drain().empty());
  queue->Post({TEngineEventType::CapturedFrame, MakeRef<TPixelImage>(4, 4, TPixelFormat::kARGB32)});
  queue->Shutdown();
  EXPECT_EQ(queue->Pending(), 0u);
  queue->Post({TEngineEventType::FirstFrame, {}});
  EXPECT_EQ(queue->Pending(), 0u);
  EXPECT_EQ(wakeups, 4);
}

TEST(EngineEventQueue, PostsFromManyThreadsAllArrive) {
  auto queue = MakeRef<TEngineEventQueue>();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i)
        queue->Post({TEngineEventType::Position, TPositionReport{t, i, 0, false}});
    });
  size_t seen = 0;
  std::vector<int> next(4, 0);
  while (seen < 2000) {
    for (const TZolEventData& event : queue->Drain()) {
      const TPositionReport& report = *event.Position();
      // next holds, per thread, the position expected from it next. Threads may interleave in the
      // queue, but one thread's posts must come out in the order they were made.
      EXPECT_EQ(report.position, next[size_t(report.sequence)]++) << "one thread's events stay in order";
      ++seen;
    }
  }
  for (std::thread& thread : threads) thread.join();
}

// An engine that does nothing but post what the test asks for.
class TPostingEngine : public TCustomZolEngine {
 public:
  // Send exposes the protected PostToMain so the test can post events straight to the main thread.
  void Send(TZolEventData event) { PostToMain(std::move(event)); }

 protected:
  // Step does nothing, so only what Send posts ever reaches the main thread.
  void Step() override {}
};

TEST(CustomZolEngine, DispatchCallsTheRoutinesAndDropsStalePositions) {
  auto engine = MakeRef<TPostingEngine>();
  int firstFrames = 0;
  std::vector<int32_t> positions;
  std::vector<TEngineEventType> others;
  engine->SetFirstFrameRoutine([&] { ++firstFrames; });
  engine->SetPositionRoutine([&](const TPositionReport& report) { positions.push_back(report.position); });
  engine->SetEventRoutine([&](const TZolEventData& event) { others.push_back(event.type); });

  const int32_t seek = engine->NextSequence();
  engine->Send({TEngineEventType::FirstFrame, {}});
  engine->Send({TEngineEventType::Position, TPositionReport{seek, 100, 5000, false}});
  // The main thread asks for another position before the engine took it:
  // reports made for the earlier request no longer count.
  const int32_t later = engine->NextSequence();
  // This report still carries seek, and later was issued before dispatch, so both seek reports
  // (100 and 120) are dropped.
  engine->Send({TEngineEventType::Position, TPositionReport{seek, 120, 5000, false}});
  engine->Send({TEngineEventType::Position, TPositionReport{later, 3000, 5000, false}});
  engine->Send({TEngineEventType::WindowGeometry, TWindowGeometry{800, 600, TDisplayMode::Bordered}});
  engine->Send({TEngineEventType::Action, TZolActionInfo{TActionCode::Exit, 0, {}}});
  // The returned count is six because it covers every event taken, the two dropped positions
  // included. Only 3000 reaches the position routine, and the geometry and action events reach the
  // general routine.
  EXPECT_EQ(engine->DispatchEvents(), 6u);
  EXPECT_EQ(firstFrames, 1);
  EXPECT_EQ(positions, (std::vector<int32_t>{3000}));
  EXPECT_EQ(others,
            (std::vector<TEngineEventType>{TEngineEventType::WindowGeometry, TEngineEventType::Action}));
  EXPECT_EQ(engine->DispatchEvents(), 0u);
}

}  // namespace
}  // namespace zol
