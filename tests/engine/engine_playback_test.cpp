// The engine on the virtual clock: frames of the slides and of a running
// transition at the asked show times, the same frames on every run, slide
// end actions (pause, loop, program starts), the end of a show that does
// not repeat, a repeating show with its music in the second pass, seeks,
// the start that waits for the loader, and a slide that fails to load.
#include <gtest/gtest.h>

#include "audio/audio_fixtures.h"
#include "engine_run.h"
#include "package/real_file_source.h"
#include "support/captured_log.h"
#include "support/temp_dir.h"

namespace zol::test {
namespace {

constexpr uint32_t kRed = 0xC03020, kGreen = 0x30A040, kBlue = 0x2040D0, kGrey = 0x808080;

// Slide 0 to 2000, slide 1 to 4000, slide 2 to 6000; transitions of 1000 ms
// into slides 1 and 2, none into slide 0.
std::vector<TSlideSpec> ThreeColours() {
  return {Slide(2000, kRed, 0), Slide(4000, kGreen), Slide(6000, kBlue)};
}

TEST(EnginePlayback, FramesShowTheSlidesAndTheTransitionAtTheAskedShowTimes) {
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(ThreeColours(), "opt_repeat=stop\n"));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  const struct {
    double time;
    uint32_t colour;  // 0: inside a transition
  } frames[] = {{0, kRed}, {1000, kRed}, {2250, 0}, {2750, 0}, {3500, kGreen}, {4500, 0}, {5500, kBlue}};
  for (const auto& frame : frames) {
    TRef<TPixelImage> image = run->RunTo(frame.time);
    ASSERT_TRUE(image) << frame.time;
    SaveFrame(image.get(), "playback_" + std::to_string(int(frame.time)));
    EXPECT_EQ(engine.SharedTime(), frame.time);
    if (frame.colour) {
      EXPECT_FALSE(engine.Root().InTransition()) << frame.time;
      for (auto [x, y] : {std::pair{2, 2}, {80, 45}, {157, 87}})
        EXPECT_TRUE(PixelIs(image.get(), x, y, frame.colour)) << frame.time;
      continue;
    }
    // Inside a transition the frame shows both slides, at the transition's
    // exact progress.
    ASSERT_TRUE(engine.Root().InTransition()) << frame.time;
    const double begin = frame.time < 4000 ? 2000 : 4000;
    EXPECT_EQ(engine.Root().Transition()->Elapsed(), float(frame.time - begin));
    const uint32_t from = frame.time < 4000 ? kRed : kGreen, to = frame.time < 4000 ? kGreen : kBlue;
    int fromPixels = 0, toPixels = 0;
    for (int x = 0; x < 160; ++x) {
      fromPixels += PixelIs(image.get(), x, 45, from) ? 1 : 0;
      toPixels += PixelIs(image.get(), x, 45, to) ? 1 : 0;
    }
    EXPECT_GT(fromPixels, 10) << frame.time;
    EXPECT_GT(toPixels, 10) << frame.time;
  }
  std::vector<TZolEventData> others;
  EXPECT_EQ(Take(engine, TEngineEventType::FirstFrame, &others).size(), 1u);
  ASSERT_FALSE(others.empty());
  EXPECT_EQ(others.front().type, TEngineEventType::WindowGeometry);
}

TEST(EnginePlayback, RunsAreTheSameEveryTime) {
  const std::string text = ShowText(ThreeColours(), "", "", "");
  std::vector<TRef<TPixelImage>> first, second;
  for (auto* frames : {&first, &second}) {
    std::unique_ptr<THeadlessEngine> run = Headless(text);
    ASSERT_TRUE(run);
    for (double t : {100.0, 2016.7, 2333.3, 2950.0, 4499.0, 7000.0}) frames->push_back(run->RunTo(t));
  }
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_TRUE(first[i] && second[i]);
    EXPECT_EQ(DifferingPixels(*first[i], *second[i]), 0) << i;
  }
}

TEST(EnginePlayback, APauseSlideStopsExactlyAtItsNextBeginAndAResumeReleasesIt) {
  std::vector<TSlideSpec> slides = ThreeColours();
  slides[0].items = "Pers_EndAction=pause\n";
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(slides));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  run->RunTo(1000);
  EXPECT_TRUE(engine.Playing());
  EXPECT_EQ(engine.NextBarrier().time, 2000);
  TRef<TPixelImage> held = run->RunTo(3000);
  EXPECT_EQ(engine.SharedTime(), 2000) << "stands exactly at the slide's next begin";
  EXPECT_TRUE(engine.AtBarrier());
  EXPECT_FALSE(engine.Playing());
  EXPECT_TRUE(PixelIs(held.get(), 80, 45, kRed));
  // It stays there however long the clock runs.
  run->RunTo(4000);
  EXPECT_EQ(engine.SharedTime(), 2000);
  // The main window's next-slide action lets it run on from there.
  engine.ClearAtBarrier();
  TRef<TPixelImage> on = run->RunTo(4500);
  EXPECT_TRUE(engine.Playing());
  EXPECT_NEAR(engine.SharedTime(), 2500, 4);
  EXPECT_TRUE(engine.Root().InTransition());
  SaveFrame(on.get(), "pause_resumed_2500");
  // The next barrier is the same slide in the show's second pass.
  EXPECT_EQ(engine.NextBarrier().time, 8000);
  run->RunTo(6000);
  EXPECT_NEAR(engine.SharedTime(), 4000, 4);
}

TEST(EnginePlayback, ALoopSlideJumpsBackByItsLoopLengthEachTime) {
  std::vector<TSlideSpec> slides = ThreeColours();
  // Slide 1 lies from 2000 to 4000 with a 1000 ms transition in: its loop
  // is the 1000 ms after the transition.
  slides[1].items = "Pers_EndAction=loop\n";
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(slides));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  run->RunTo(3900);
  EXPECT_EQ(engine.SharedTime(), 3900);
  EXPECT_EQ(engine.NextBarrier().loopLength, 1000);
  for (double pass : {0.0, 1000.0, 2000.0}) {
    TRef<TPixelImage> frame = run->RunTo(4100 + pass);
    // Back to 3000 when the clock passed 4000, then on (a few ms lost restarting).
    EXPECT_GT(engine.SharedTime(), 3085) << pass;
    EXPECT_LE(engine.SharedTime(), 3100) << pass;
    EXPECT_FALSE(engine.AtBarrier());
    EXPECT_TRUE(engine.Playing());
    EXPECT_TRUE(PixelIs(frame.get(), 80, 45, kGreen)) << pass;
  }
}

TEST(EnginePlayback, AProgramStartAtASlideEndGoesToTheMainWindowOnce) {
  std::vector<TSlideSpec> slides = ThreeColours();
  slides[0].items = "Pers_RunApp=1\nRunAppFN=viewer --page 2\n";
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(slides, "opt_repeat=stop\n"));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  // Slide 0 ends when the transition out of it has run: 3000; the start is 1 ms later.
  EXPECT_EQ(engine.NextAppStart().time, 3001);
  run->RunTo(3000);
  EXPECT_TRUE(Take(engine, TEngineEventType::Action).empty());
  run->RunTo(3010);
  std::vector<TZolEventData> actions = Take(engine, TEngineEventType::Action);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].Action()->code, TActionCode::RunApp);
  EXPECT_EQ(actions[0].Action()->text, "viewer --page 2");
  run->RunTo(7000);
  EXPECT_TRUE(Take(engine, TEngineEventType::Action).empty());
}

TEST(EnginePlayback, AShowThatDoesNotRepeatStandsAtItsEndAndSaysSoOnce) {
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(ThreeColours(), "opt_repeat=stop\n"));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  TRef<TPixelImage> last = run->RunTo(8000);
  EXPECT_EQ(engine.SharedTime(), 6000);
  EXPECT_FALSE(engine.Playing());
  EXPECT_TRUE(PixelIs(last.get(), 80, 45, kBlue));
  auto ended = [&] {
    int n = 0;
    for (const TZolEventData& event : Take(engine, TEngineEventType::Position)) n += event.Position()->ended;
    return n;
  };
  EXPECT_EQ(ended(), 1);
  run->RunTo(9000);
  EXPECT_EQ(ended(), 0);
  EXPECT_EQ(engine.SharedTime(), 6000);
  // Moved back, it plays to the end again and says so again.
  engine.PostSeek(5000);
  run->RunTo(9500);
  EXPECT_TRUE(engine.Playing());
  run->RunTo(11000);
  EXPECT_EQ(engine.SharedTime(), 6000);
  EXPECT_EQ(ended(), 1);
}

TEST(EnginePlayback, TwoQuickSeeksLeaveOnePendingRequestWithTheLaterPosition) {
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(ThreeColours()));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  run->RunTo(500);
  CapturedLog log;
  const int32_t first = engine.PostSeek(4500);
  const int32_t second = engine.PostSeek(2600);
  EXPECT_GT(second, first);
  EXPECT_EQ(engine.PostSeek(-5), 0) << "a negative position is no request";
  TRef<TPixelImage> frame = run->RunTo(500);
  const std::string text = log.Text();
  auto count = [&](const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("TZolEngine: SetPosition Async"), 2) << text;
  EXPECT_EQ(count("TZolEngine: Process AsyncEvent SetPosition"), 1) << text;
  EXPECT_EQ(engine.SharedTime(), 2600);
  EXPECT_EQ(engine.CurrentSequence(), second);
  EXPECT_TRUE(engine.Root().InTransition());
  SaveFrame(frame.get(), "seek_2600");
  // Reports from before the later request do not reach the window.
  std::vector<int32_t> positions;
  engine.SetPositionRoutine([&](const TPositionReport& report) { positions.push_back(report.position); });
  run->RunTo(800);
  engine.DispatchEvents();
  ASSERT_FALSE(positions.empty());
  for (int32_t position : positions) EXPECT_GE(position, 2600);
  EXPECT_FALSE(engine.Paused()) << "a seek keeps the pause state";
}

TEST(EnginePlayback, OpeningInsideATransitionStartsOnlyWhenTheLoaderHoldsThreeSlides) {
  THeadlessSetup setup;
  setup.position = 2500;
  setup.fillLoaderWindow = false;  // one slide per 10 ms, as the loader thread
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(ThreeColours()), setup);
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  int heldAtStart = -1;
  for (double t = 0.5; t < 100 && heldAtStart < 0; t += 0.5) {
    run->AdvanceTo(t);
    if (engine.Playing())
      heldAtStart = int(engine.Containers().size());
    else
      EXPECT_EQ(engine.SharedTime(), 2500);
  }
  EXPECT_EQ(heldAtStart, 3);
  EXPECT_EQ(engine.Loader()->HeldCount(), 3);
  EXPECT_GE(run->Now(), 20) << "the third slide comes two loader steps after the first";
}

TEST(EnginePlayback, ASlideThatFailsToLoadShowsTheBackgroundAndPlaybackGoesOn) {
  std::vector<TSlideSpec> slides = ThreeColours();
  // An object without GUID: the slide cannot be read.
  slides[1].root = "object Broken:Box\nSize=10,10\nend\n";
  std::unique_ptr<THeadlessEngine> run =
      Headless(ShowText(slides, "opt_scr_hidercolor=" + std::to_string(kGrey) + "\n"));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  TRef<TPixelImage> broken = run->RunTo(3500);
  SaveFrame(broken.get(), "failed_slide_3500");
  ASSERT_EQ(engine.Containers().size(), 3u);
  EXPECT_EQ(engine.Containers()[0]->Slide(), nullptr);
  EXPECT_TRUE(PixelIs(broken.get(), 80, 45, kGrey));
  EXPECT_TRUE(engine.Playing());
  TRef<TPixelImage> after = run->RunTo(5500);
  EXPECT_EQ(engine.SharedTime(), 5500);
  EXPECT_TRUE(PixelIs(after.get(), 80, 45, kBlue));
}

TEST(EnginePlayback, ACaptureRequestSendsTheFrameToTheMainThread) {
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(ThreeColours()));
  ASSERT_TRUE(run);
  run->RunTo(1000);
  run->Engine().PostCapture();
  run->RunTo(1020);
  std::vector<TZolEventData> captured = Take(run->Engine(), TEngineEventType::CapturedFrame);
  ASSERT_EQ(captured.size(), 1u);
  ASSERT_TRUE(captured[0].Picture());
  EXPECT_EQ(captured[0].Picture()->Width(), 160);
  EXPECT_TRUE(PixelIs(captured[0].Picture(), 80, 45, kRed));
}

// Left: the frame index in the file (mod 32000); right: MARK.
std::string TaggedWav(double seconds, int16_t mark) {
  std::string pcm;
  for (int64_t i = 0; i < int64_t(seconds * 44100); ++i) {
    PutLe(pcm, uint16_t(int16_t(i % 32000)), 2);
    PutLe(pcm, uint16_t(mark), 2);
  }
  return WavFile(pcm, 1, 2, 44100, 16);
}

TEST(EnginePlayback, ARepeatingShowContinuesIntoItsSecondPassWithItsMusic) {
  TempDir dir;
  const std::string music = dir.Write("tune.wav", TaggedWav(3, 1000));
  const std::string head =
      "object Music:Music\n object t:TMusicTrack\n  object i:TMusicItem\n   FileName=" + music +
      "\n   Duration=3000\n  end\n end\nend\n";
  THeadlessSetup setup;
  setup.captureAudio = true;
  std::unique_ptr<THeadlessEngine> run =
      Headless(ShowText({Slide(1000, kRed, 0), Slide(2000, kGreen, 0), Slide(3000, kBlue, 0)},
                        "opt_syncmode=1\nopt_repeat=repeat\n", "", head),
               setup, MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  TRef<TPixelImage> second = run->RunTo(4500);
  EXPECT_EQ(engine.SharedTime(), 4500);
  EXPECT_TRUE(PixelIs(second.get(), 80, 45, kGreen)) << "slide 1 of the second pass";
  bool secondPass = false;
  for (const TRef<TDrawContainer>& container : engine.Containers()) secondPass |= container->Index() == 4;
  EXPECT_TRUE(secondPass);
  run->RunTo(6500);
  const std::vector<int16_t> mix = run->Audio().Captured();
  ASSERT_GE(mix.size(), size_t(6400 * 44.1) * 2);
  // Both passes play the tune from its start, sample by sample (away from
  // the 10 ms fades at its edges). The first starts with the show; the
  // second when the music player's step finds the pass begun, at most one
  // engine step (3 ms) late.
  for (double pass : {0.0, 3000.0}) {
    const int64_t from = int64_t((pass + 20) * 44.1);
    const int64_t lag = (from - int64_t(pass * 44.1)) - mix[size_t(from) * 2];
    EXPECT_GE(lag, 0) << pass;
    EXPECT_LE(lag, pass == 0 ? 0 : int64_t(3 * 44.1)) << pass;
    for (int64_t f = from; f < int64_t((pass + 2980) * 44.1); ++f) {
      ASSERT_EQ(mix[size_t(f) * 2 + 1], 1000) << f;
      ASSERT_EQ(mix[size_t(f) * 2], int16_t((f - int64_t(pass * 44.1) - lag) % 32000)) << f;
    }
  }
}

TEST(EnginePlayback, AnotherShowOpensThroughTheQueueAndKeepsTheEngine) {
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(ThreeColours()));
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  run->RunTo(1000);
  TRef<TZolMusicPlayer> firstMusic(engine.Music());
  (void)engine.Outlet().Drain();
  const int32_t sequence = engine.PostOpen(
      nullptr, TreeOf(ShowText({Slide(3000, kBlue, 0), Slide(6000, kGreen)}, "opt_scr_full=0\n")), 1500);
  TRef<TPixelImage> frame = run->RunTo(1000);
  EXPECT_EQ(engine.CurrentSequence(), sequence);
  EXPECT_EQ(engine.Show()->SlideCount(), 2);
  EXPECT_NE(engine.Music(), firstMusic.get()) << "the new show brings its music";
  EXPECT_EQ(engine.SharedTime(), 1500);
  EXPECT_TRUE(PixelIs(frame.get(), 80, 45, kBlue));
  std::vector<TZolEventData> geometry = Take(engine, TEngineEventType::WindowGeometry);
  ASSERT_EQ(geometry.size(), 1u);
  EXPECT_EQ(*geometry[0].Geometry(), (TWindowGeometry{320, 180, TDisplayMode::Borderless}));
  run->RunTo(2000);
  EXPECT_TRUE(engine.Playing());
  EXPECT_NEAR(engine.SharedTime(), 2500, 4);
}

TEST(EnginePlayback, ShowsThatCannotBePlayedAreRefusedWithTheirMessage) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"[Main]\nopt_scr_height=0\n[Times]\nopt_slidescount=1\nopt_synchpos1=1000\n[Slide1]\n",
       "ZeroSize of Presentation!"},
      {"[Main]\n[Times]\nopt_slidescount=2\nopt_synchpos1=3000\nopt_synchpos2=1000\n", "Incorrect time"},
  };
  for (const auto& c : cases) {
    std::string message;
    try {
      std::unique_ptr<THeadlessEngine> run = Headless(c.text);
      ADD_FAILURE() << "opened: " << c.message;
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // A show without slides plays its background (no hang, no crash).
  std::unique_ptr<THeadlessEngine> empty =
      Headless("[Main]\nopt_scr_hidercolor=" + std::to_string(kGrey) + "\n[Times]\nopt_slidescount=0\n");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(PixelIs(empty->RunTo(1000).get(), 80, 45, kGrey));
  // Through the queue a damaged show leaves the engine without a show, running on.
  std::unique_ptr<THeadlessEngine> run = Headless(ShowText(ThreeColours()));
  ASSERT_TRUE(run);
  run->RunTo(500);
  run->Engine().PostOpen(nullptr, TreeOf(cases[1].text), 0);
  EXPECT_TRUE(run->RunTo(1000));
  EXPECT_EQ(run->Engine().Show(), nullptr);
  EXPECT_FALSE(run->Engine().Playing());
}

}  // namespace
}  // namespace zol::test
