// The engine on its own thread against the real clock: it plays a show
// (silent output: the millisecond tick is the music clock), tells the main
// thread about the first frame and the position, and goes away cleanly
// while another thread keeps posting requests at it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/silent_wave_out_device.h"
#include "engine_run.h"
#include "platform/clock.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"

namespace zol::test {
namespace {

constexpr uint32_t kRed = 0xC03020, kGreen = 0x30A040;

TRef<TZolEngine> ThreadedEngine(const std::string& text) {
  InstallGLEngine();
  TEngineOptions options;
  options.audioOutput = [] { return TRef<TWaveOutDevice>(MakeRef<TSilentWaveOutDevice>()); };
  options.screenSize = TSize{160, 90};
  options.sourceSetup = {"/opt/zol/zolviewer", 7};
  TRef<TZolEngine> engine = MakeRef<TZolEngine>(MakeRef<THeadlessDrawDevice>(160, 90), options);
  engine->Open(nullptr, TreeOf(text), 0);
  return engine;
}

TEST(EngineThread, PlaysAShowAgainstTheRealClockAndReportsToTheMainThread) {
  TRef<TZolEngine> engine = ThreadedEngine(ShowText({Slide(800, kRed, 0), Slide(1600, kGreen)}));
  int firstFrames = 0;
  std::vector<int32_t> positions;
  std::vector<TEngineEventType> others;
  engine->SetFirstFrameRoutine([&] { ++firstFrames; });
  engine->SetPositionRoutine([&](const TPositionReport& report) { positions.push_back(report.position); });
  engine->SetEventRoutine([&](const TZolEventData& event) { others.push_back(event.type); });
  ASSERT_TRUE(engine->Start());
  engine->PostPause(false);
  for (int i = 0; i < 500 && (positions.empty() || positions.back() < 400); ++i) {
    platform::SleepMs(10);
    engine->DispatchEvents();
  }
  EXPECT_EQ(firstFrames, 1);
  ASSERT_FALSE(positions.empty());
  EXPECT_GE(positions.back(), 400);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  // Reports only when the time moved by more than 20 ms (whole ms in the report).
  for (size_t i = 1; i < positions.size(); ++i) EXPECT_GE(positions[i] - positions[i - 1], 20);
  ASSERT_FALSE(others.empty());
  EXPECT_EQ(others.front(), TEngineEventType::WindowGeometry);
  // A capture comes back as a picture of the slide that plays.
  TRef<TPixelImage> picture;
  engine->SetEventRoutine([&](const TZolEventData& event) {
    if (event.type == TEngineEventType::CapturedFrame) picture = TRef<TPixelImage>(event.Picture());
  });
  engine->PostPause(true);
  engine->PostCapture();
  for (int i = 0; i < 500 && !picture; ++i) {
    platform::SleepMs(5);
    engine->DispatchEvents();
  }
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 160);
  // A frame that does not change is not drawn again (once the frame that
  // shows the stop is out).
  platform::SleepMs(50);
  const int drawn = engine->FramesDrawn();
  platform::SleepMs(200);
  EXPECT_EQ(engine->FramesDrawn(), drawn);
}

TEST(EngineThread, EventsArrivingDuringShutdownAreDroppedSafely) {
  TRef<TZolEngine> engine = ThreadedEngine(ShowText({Slide(800, kRed, 0), Slide(1600, kGreen)}));
  ASSERT_TRUE(engine->Start());
  engine->PostPause(false);
  // What another thread holds on to: the engine's queue and outlet.
  TRef<TThreadEventList> queue(&engine->Events());
  TRef<TEngineEventQueue> outlet(&engine->Outlet());
  TRef<TIniFile> other = TreeOf(ShowText({Slide(500, kGreen, 0)}));
  std::atomic<bool> stop{false};
  std::atomic<int> posted{0};
  std::thread poster([&] {
    for (int i = 0; !stop; ++i) {
      switch (i % 6) {
        case 0:
          queue->Post(int32_t(TEngineRequest::OpenOrSeek), MakeRef<TOpenParams>(i, (i * 37) % 1500));
          break;
        case 1:
          queue->Post(int32_t(TEngineRequest::Mouse),
                      MakeRef<TMouseData>(
                          TMouseEvent{0, i % 160, i % 90, TMouseEventKind::Move, TMouseButton::None}));
          break;
        case 2:
          queue->Post(int32_t(TEngineRequest::SetPause), MakeRef<TModeData>(i % 4 == 2));
          break;
        case 3:
          queue->Post(int32_t(TEngineRequest::Capture));
          break;
        case 4:
          queue->Post(int32_t(TEngineRequest::ShowHelp));
          break;
        case 5:
          if (i % 60 == 5)
            queue->Post(int32_t(TEngineRequest::OpenOrSeek), MakeRef<TOpenParams>(i, 0, nullptr, other));
          break;
      }
      (void)outlet->Drain();
      ++posted;
      if (i % 8 == 0) platform::SleepMs(1);
    }
  });
  platform::SleepMs(300);
  const int before = posted;
  engine = nullptr;  // stops the thread and frees everything while the poster goes on
  platform::SleepMs(50);
  stop = true;
  poster.join();
  EXPECT_GT(posted.load(), before) << "the poster kept going across the shutdown";
  EXPECT_TRUE(queue->IsShutDown());
  EXPECT_EQ(queue->Pending(), 0u);
  outlet->Post({TEngineEventType::FirstFrame, {}});
  EXPECT_EQ(outlet->Pending(), 0u);
}

}  // namespace
}  // namespace zol::test
