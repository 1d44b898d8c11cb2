// Headless playback through the program's -render and -events: scripted
// keys, wheel turns and clicks do what the user's would, slide end actions
// hold and loop the show, a repeating show goes on with its music, the
// frames and the sound file agree, a show that asks to leave ends the run,
// nothing is ever started, and a script that does not parse is refused
// before anything is drawn. Shows are written in the test; frames are
// checked by their pixels, the sound by its samples: the shows' music is a
// "tagged" file whose every left sample tells where in the file it lies, so
// the sound file says which show time played at every moment.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_run.h"
#include "image/png_decoder.h"
#include "shell/sound_fixtures.h"
#include "support/run_program.h"

namespace zol {
namespace {

using test::ShowText;
using test::Slide;
using test::TSlideSpec;

constexpr uint32_t kRed = 0xC03020, kGreen = 0x30A040, kBlue = 0x2040D0, kYellow = 0xD0C030,
                   kMagenta = 0xA030A0, kCyan = 0x30B0C0;
constexpr int16_t kMark = 1000;  // the right channel of the tagged music
// Frames are drawn at the shows' design size.
constexpr int kWidth = 320, kHeight = 180;

// A run of the program and what it wrote.
struct TRendered {
  test::RunResult run;
  std::filesystem::path out;
  test::TWavContent wav;

  TRef<TPixelImage> Frame(int64_t ms) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%08lld.png", static_cast<long long>(ms));
    const std::string bytes = test::ReadFile(out / name);
    if (bytes.empty()) return nullptr;
    return DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, {});
  }
  // Whether the frame at MS is COLOUR all over (a slide without a transition).
  ::testing::AssertionResult FrameIs(int64_t ms, uint32_t colour) const {
    TRef<TPixelImage> frame = Frame(ms);
    if (!frame) return ::testing::AssertionFailure() << "no frame at " << ms << " ms";
    for (auto [x, y] : {std::pair{2, 2}, {kWidth / 2, kHeight / 2}, {kWidth - 3, kHeight - 3}})
      if (auto pixel = test::PixelIs(frame.get(), x, y, colour); !pixel)
        return pixel << " in the frame at " << ms << " ms";
    return ::testing::AssertionSuccess();
  }
};

// Plays SHOW (a project text, beside the files of DIR) with SCRIPT as its
// -events file and ARGUMENTS (the frames), with the log on standard error.
// The frames are kept under "events_frames/<test>" in the working folder,
// so they can be looked at.
TRendered Render(const test::TempDir& dir, const std::string& show, const std::string& script,
                 const std::string& arguments) {
  const std::string project = dir.Write("show.zol", show);
  const std::string events = dir.Write("events.txt", script);
  TRendered rendered;
  rendered.out = dir.Path() / "out";
  rendered.run = test::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer")) + " " +
      test::ShellQuote(project) + " -log -render " + test::ShellQuote(rendered.out.string()) + " -events " +
      test::ShellQuote(events) + " " + arguments);
  rendered.wav = test::ReadWav(rendered.out / "audio.wav");
  const std::filesystem::path keep = std::filesystem::current_path() / "events_frames" /
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::error_code error;
  std::filesystem::remove_all(keep, error);
  std::filesystem::create_directories(keep, error);
  if (std::filesystem::is_directory(rendered.out))
    for (const auto& entry : std::filesystem::directory_iterator(rendered.out))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), keep / entry.path().filename(), error);
  return rendered;
}

// The show's music: the tagged file NAME of SECONDS, at the root, playing
// along the show time (sync mode: it follows seeks and repetitions).
std::string TaggedMusic(const test::TempDir& dir, double seconds) {
  dir.Write("tagged.wav", test::TaggedWav(seconds, kMark));
  return "object Music:Music\n object t:TMusicTrack\n  object i:TMusicItem\n   FileName=tagged.wav\n"
         "   Duration=" +
         std::to_string(int(seconds * 1000)) + "\n  end\n end\nend\n";
}

// The show time (ms) the tagged music plays at sample FRAME of the sound
// file, taken as the one nearest EXPECTED (a tag repeats every 32000
// samples); none where the music does not sound at full level.
std::optional<double> HeardAt(const test::TWavContent& wav, size_t frame, double expected) {
  if (frame >= wav.Frames() || wav.Right(frame) != kMark) return std::nullopt;
  const double tag = double(uint16_t(wav.Left(frame)));
  const double cycle = std::round((expected * 44.1 - tag) / 32000);
  return (tag + cycle * 32000) / 44.1;
}

// The sample of clock time MS in a sound file that starts at FROM.
size_t SampleOf(double ms, double from = 0) {
  return size_t(std::llround((ms - from) * 44.1));
}

// Six slides of 2000 ms without transitions, repeating; the music along them.
std::string SixSlides(const test::TempDir& dir, const std::string& mainItems = "") {
  std::vector<TSlideSpec> slides;
  const uint32_t colours[] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan};
  for (int k = 0; k < 6; ++k) slides.push_back(Slide(2000 * (k + 1), colours[k], 0));
  return ShowText(slides, "opt_syncmode=1\nopt_repeat=repeat\n" + mainItems, "", TaggedMusic(dir, 12));
}

// The time the show plays at clock time MS (a file from FROM), found from
// the music; a test failure where the music is silent.
double ShowTimeAt(const test::TWavContent& wav, double ms, double expected, double from = 0) {
  const std::optional<double> heard = HeardAt(wav, SampleOf(ms, from), expected);
  EXPECT_TRUE(heard) << "no music at " << ms << " ms";
  return heard.value_or(-1e9);
}

TEST(EventsPlayback, ThePauseSlideStandsAtItsNextBeginUntilRightReleasesIt) {
  test::TempDir dir;
  // Slide 0 (red) pauses the show at its next begin, 2000 ms, where the
  // 1000 ms transition into slide 1 (green) would start.
  std::vector<TSlideSpec> slides = {Slide(2000, kRed, 0, "Pers_EndAction=pause\n"), Slide(4000, kGreen),
                                    Slide(6000, kBlue)};
  const TRendered r = Render(dir, ShowText(slides, "opt_syncmode=1\n", "", TaggedMusic(dir, 8)),
                             "4000 key Right\n", "-frames 1000,1990,2500,3900,4500,5500");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.run.out, "Wrote 6 frames of 320x180 to " + r.out.string() + "\n");
  EXPECT_TRUE(r.FrameIs(1000, kRed));
  EXPECT_TRUE(r.FrameIs(2500, kRed)) << "standing at the barrier";
  EXPECT_TRUE(r.FrameIs(3900, kRed)) << "however long the clock runs";
  // Released at 4000, the show runs on from 2000: half-way through the
  // transition at 4500, on the green slide at 5500.
  TRef<TPixelImage> moving = r.Frame(4500);
  ASSERT_TRUE(moving);
  int red = 0, green = 0;
  for (int x = 0; x < kWidth; ++x) {
    red += test::PixelIs(moving.get(), x, kHeight / 2, kRed) ? 1 : 0;
    green += test::PixelIs(moving.get(), x, kHeight / 2, kGreen) ? 1 : 0;
  }
  EXPECT_GT(red, kWidth / 4);
  EXPECT_GT(green, kWidth / 4);
  EXPECT_TRUE(r.FrameIs(5500, kGreen));

  // The sound (from the first frame, 1000 ms): the music plays along the
  // show up to the barrier, to the sample...
  ASSERT_EQ(r.wav.Frames(), size_t(4500 * 44.1));
  const size_t stop = SampleOf(2000, 1000);
  for (size_t f = 0; f + 441 < stop; ++f) {
    ASSERT_EQ(r.wav.Right(f), kMark) << f;
    ASSERT_EQ(uint16_t(r.wav.Left(f)), (f + 44100) % 32000) << f;
  }
  // ... falls silent there, after its fade, while the show stands ...
  for (size_t f = stop + 2205; f < SampleOf(4000, 1000); ++f) ASSERT_EQ(r.wav.Right(f), 0) << f;
  // ... and goes on from the barrier's time once released.
  for (double ms : {4100.0, 4500.0, 5400.0})
    EXPECT_NEAR(ShowTimeAt(r.wav, ms, ms - 2000, 1000), ms - 2000, 5) << ms;
}

TEST(EventsPlayback, ALoopSlideJumpsBackByItsLoopLength) {
  test::TempDir dir;
  // Slide 1 (green) lies from 2000 to 4000 with a 1000 ms transition in:
  // it plays its last 1000 ms again and again.
  std::vector<TSlideSpec> slides = {Slide(2000, kRed, 0), Slide(4000, kGreen, 1000, "Pers_EndAction=loop\n"),
                                    Slide(6000, kBlue)};
  const TRendered r = Render(dir, ShowText(slides, "opt_syncmode=1\n", "", TaggedMusic(dir, 8)), "",
                             "-frames 3900,4100,5100,6100,7000");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  for (int64_t ms : {3900, 4100, 5100, 6100, 7000}) EXPECT_TRUE(r.FrameIs(ms, kGreen)) << ms;
  // The music says where: back by 1000 ms every time the clock passes
  // the slide's end (a few ms go restarting).
  EXPECT_NEAR(ShowTimeAt(r.wav, 3950, 3950, 3900), 3950, 1);
  for (double ms : {4100.0, 5100.0, 6100.0}) EXPECT_NEAR(ShowTimeAt(r.wav, ms, 3100, 3900), 3100, 15) << ms;
  EXPECT_NEAR(ShowTimeAt(r.wav, 6900, 3900, 3900), 3900, 15);
}

TEST(EventsPlayback, TheWheelMovesTheShowByItsStepPerNotch) {
  test::TempDir dir;
  const TRendered r = Render(dir, SixSlides(dir),
                             "3000 wheel -2\n"  // two notches towards the user: 1400 ms on
                             "6000 wheel 1\n"   // one away: 700 ms back
                             "8000 wheel 0\n",
                             "-frames 2900,3200,5900,6100,8100 -size 320x180");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_TRUE(r.FrameIs(2900, kGreen));
  EXPECT_TRUE(r.FrameIs(3200, kBlue)) << "3200 + 1400";
  EXPECT_TRUE(r.FrameIs(5900, kYellow)) << "5900 + 1400";
  EXPECT_TRUE(r.FrameIs(6100, kYellow)) << "6100 + 700";
  // The wheel moves from the position the window was told last (reported
  // every 20 ms): at most that much is lost with each turn.
  const double first = ShowTimeAt(r.wav, 3500, 4900, 2900) - 3500;
  EXPECT_NEAR(first, 1400, 30);
  const double second = ShowTimeAt(r.wav, 6500, 7200, 2900) - 6500;
  EXPECT_NEAR(second - first, -700, 30);
  EXPECT_NEAR(ShowTimeAt(r.wav, 8050, 8050 + second, 2900) - 8050, second, 1) << "no steps: no move";
}

TEST(EventsPlayback, KeysAndClicksLandOnTheNavigationTimes) {
  test::TempDir dir;
  // Slides of 2000 ms without transitions: a slide's start is its begin
  // + 1 ms. The left button moves to the next slide.
  const TRendered r = Render(dir, SixSlides(dir, "opt_leftmouse=Next slide\n"),
                             "1000 key End\n"    // the last slide: 10001
                             "2000 key Home\n"   // the first: 1
                             "3000 key Right\n"  // from 1001: 2001
                             "4000 KEY right\n"  // from 3001: 4001
                             "5000 key Left\n"   // from 5001, more than 500 ms into slide 2: slide 1, 2000
                             "6000 click 160 90\n"
                             "6000 move 10 10\n",
                             "-frames 900,1100,2100,3100,4100,5100,6100");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  const struct {
    int64_t frame;
    uint32_t colour;
    double target;  // the show time the input moved to
  } steps[] = {{900, kRed, 0},      {1100, kCyan, 10001}, {2100, kRed, 1},    {3100, kGreen, 2001},
               {4100, kBlue, 4001}, {5100, kGreen, 2000}, {6100, kBlue, 4001}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const auto& step = steps[i];
    EXPECT_TRUE(r.FrameIs(step.frame, step.colour)) << step.frame;
    // 90 ms after the input the show plays 90 ms after its target (a few
    // ms go restarting; the click's action makes a round trip through the
    // engine first, which takes up to one more step of the reports).
    const double lost = i == 6 ? 20 : 10;
    if (i > 0)
      EXPECT_NEAR(ShowTimeAt(r.wav, double(step.frame - 10), step.target + 90, 900), step.target + 90, lost)
          << step.frame;
  }
  // The click went to the engine, which found no object under it and
  // handed back the left button's action.
  EXPECT_NE(r.run.err.find("Input at 6000 ms (line 6): click at 160,90"), std::string::npos) << r.run.err;
}

TEST(EventsPlayback, ARepeatingShowGoesOnIntoItsSecondPassWithItsMusic) {
  test::TempDir dir;
  const std::string show = ShowText({Slide(1000, kRed, 0), Slide(2000, kGreen, 0), Slide(3000, kBlue, 0)},
                                    "opt_syncmode=1\nopt_repeat=repeat\n", "", TaggedMusic(dir, 3));
  const TRendered r = Render(dir, show, "", "-fps 4 -duration 6500");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  for (const auto& [ms, colour] : {std::pair<int64_t, uint32_t>{500, kRed},
                                   {1500, kGreen},
                                   {2500, kBlue},
                                   {3500, kRed},
                                   {4500, kGreen},
                                   {5500, kBlue},
                                   {6250, kRed}})
    EXPECT_TRUE(r.FrameIs(ms, colour)) << ms;
  // Each pass plays the tune from its start, sample by sample away from
  // the fades at its ends; the second starts when the player's step finds
  // the pass begun, at most one engine step (3 ms) late.
  ASSERT_EQ(r.wav.Frames(), size_t(6500 * 44.1));
  for (double pass : {0.0, 3000.0}) {
    const int64_t from = int64_t((pass + 20) * 44.1);
    const int64_t lag = (from - int64_t(pass * 44.1)) - r.wav.Left(size_t(from));
    EXPECT_GE(lag, 0) << pass;
    EXPECT_LE(lag, pass == 0 ? 0 : int64_t(3 * 44.1)) << pass;
    for (int64_t f = from; f < int64_t((pass + 2980) * 44.1); ++f) {
      ASSERT_EQ(r.wav.Right(size_t(f)), kMark) << f;
      ASSERT_EQ(r.wav.Left(size_t(f)), int16_t((f - int64_t(pass * 44.1) - lag) % 32000)) << f;
    }
  }
}

TEST(EventsPlayback, TheFramesAndTheSoundAgree) {
  test::TempDir dir;
  dir.Write("voice.wav", test::ToneWav(500, 1));
  // Slide 1's own sound starts at its begin, 1500 ms, where its colour
  // first shows (the show's music, with no playlist of its own, holds it).
  const std::string voice =
      "object Music:Music\n object Voice:TSoundComment\n  FileName=voice.wav\n  Duration=1000\n end\nend\n";
  const TRendered r =
      Render(dir,
             ShowText({Slide(1500, kRed, 0), Slide(3000, kGreen, 0, voice), Slide(4000, kBlue, 0)}, "", "",
                      "object Music:Music\nend\n"),
             "", "-fps 25 -duration 3000");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  int64_t firstGreen = -1;
  for (int64_t ms = 0; ms < 3000 && firstGreen < 0; ms += 40)
    if (r.FrameIs(ms, kGreen)) firstGreen = ms;
  EXPECT_EQ(firstGreen, 1520) << "the first frame at or after 1500 ms";
  size_t firstSound = 0;
  while (firstSound < r.wav.Frames() && r.wav.Left(firstSound) == 0 && r.wav.Right(firstSound) == 0)
    ++firstSound;
  ASSERT_LT(firstSound, r.wav.Frames()) << "no sound at all" << r.run.err;
  EXPECT_NEAR(double(firstSound) / 44.1, double(firstGreen), 40) << "within one frame";
}

TEST(EventsPlayback, AShowThatAsksToLeaveEndsTheRunThere) {
  struct TCase {
    std::string script;
    std::string root;  // objects on every slide
    double leftAt;     // -1: not left
    double within;     // how late the show may be left
    size_t written;
  };
  // A box in the middle that leaves when clicked: the click goes to the
  // engine, whose action comes back to the controls.
  const std::string exitBox = "object Go:Box\nGUID=Go\nSize=100,100\nAction=exit\nend\n";
  const TCase cases[] = {
      {"2500 key Escape\n", "", 2500, 0, 3},  // frames 0, 1000, 2000
      {"3000 key Escape\n", "", 3000, 0, 4},  // the frame at the time of the input is drawn
      {"1500 click 160 90\n", exitBox, 1500, 20, 2},
      {"5500 key Escape\n", "", 5500, 0, 6},  // after the last frame: the sound ends there
      {"# nothing\n", "", -1, 0, 6},
  };
  for (const TCase& c : cases) {
    test::TempDir dir;
    std::vector<TSlideSpec> slides;
    for (int k = 0; k < 3; ++k) slides.push_back(Slide(2000 * (k + 1), k % 2 ? kGreen : kRed, 0, "", c.root));
    const TRendered r = Render(dir, ShowText(slides, "opt_syncmode=1\n", "", TaggedMusic(dir, 6)), c.script,
                               "-fps 1 -duration 6000");
    ASSERT_EQ(r.run.exitCode, 0) << c.script << r.run.err;
    const std::string wrote =
        "Wrote " + std::to_string(c.written) + " frames of 320x180 to " + r.out.string();
    double left = -1;
    if (c.leftAt < 0) {
      EXPECT_EQ(r.run.out, wrote + "\n") << c.script;
    } else {
      const std::string said = wrote + "; the show was left at ";
      ASSERT_EQ(r.run.out.rfind(said, 0), 0u) << c.script << r.run.out;
      left = std::stod(r.run.out.substr(said.size()));
      EXPECT_GE(left, c.leftAt) << c.script;
      EXPECT_LE(left, c.leftAt + c.within) << c.script;
      const std::string rest = c.written < 6 ? " ms, " + std::to_string(6 - c.written) + " later frame" +
                                                   (6 - c.written == 1 ? "" : "s") + " not drawn\n"
                                             : " ms\n";
      EXPECT_EQ(r.run.out.substr(r.run.out.size() - rest.size()), rest) << c.script << r.run.out;
    }
    for (int64_t ms = 0; ms < 6000; ms += 1000)
      EXPECT_EQ(bool(r.Frame(ms)), size_t(ms / 1000) < c.written) << c.script << ms;
    // The sound ends where the run did.
    EXPECT_EQ(r.wav.Frames(), size_t(std::llround((left >= 0 ? left : 6000) * 44.1))) << c.script;
  }
}

TEST(EventsPlayback, HeadlessRunsStartNothingAndSayWhatTheyWouldHave) {
  test::TempDir dir;
  const std::string marker = dir / "started";
  // A program at the end of slide 0, and a box whose click opens a web page.
  std::vector<TSlideSpec> slides = {
      Slide(2000, kRed, 0, "Pers_RunApp=1\nRunAppFN=touch " + marker + "\n"),
      Slide(4000, kGreen, 0, "",
            "object Go:Box\nGUID=Go\nSize=100,100\nAction=openwebsite(\"example.org\")\nend\n")};
  const TRendered r = Render(dir, ShowText(slides), "3000 click 160 90\n", "-frames 0,3500");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_NE(r.run.err.find("Would start: touch " + marker), std::string::npos) << r.run.err;
  EXPECT_NE(r.run.err.find("Would open: http://example.org"), std::string::npos) << r.run.err;
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// End mode "close" closes the window at the show's end: a headless run ends there.
TEST(EventsPlayback, AShowThatClosesAtItsEndEndsTheRun) {
  test::TempDir dir;
  const std::vector<TSlideSpec> slides = {Slide(2000, kRed, 0), Slide(4000, kGreen, 0)};
  const TRendered r =
      Render(dir, ShowText(slides, "opt_repeat=close\n"), "# nothing\n", "-fps 1 -duration 7000");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_NE(r.run.out.find("; the show was left at 4"), std::string::npos) << r.run.out;
  EXPECT_TRUE(r.Frame(3000));
  EXPECT_FALSE(r.Frame(5000));
  EXPECT_FALSE(r.Frame(6000));
}

TEST(EventsPlayback, AScriptThatDoesNotParseIsRefusedBeforeAnythingIsDrawn) {
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"1000 key Right\n# fine\n2000 jump\n", "events.txt:3: unknown input \"jump\""},
      {"1000 click 5\n", "events.txt:1: click needs x and y"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const TRendered r = Render(dir, ShowText({Slide(2000, kRed, 0)}), c.script, "-frames 0,1000");
    EXPECT_EQ(r.run.exitCode, 1) << c.script;
    EXPECT_NE(r.run.err.find(c.message), std::string::npos) << r.run.err;
    EXPECT_EQ(r.run.out, "");
    EXPECT_FALSE(std::filesystem::exists(r.out)) << "nothing is made for a request that fails first";
  }
  // A script that is not there is refused the same way.
  test::TempDir dir;
  const std::string show = dir.Write("show.zol", ShowText({Slide(2000, kRed, 0)}));
  const test::RunResult run = test::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer")) + " " +
      test::ShellQuote(show) + " -render " + test::ShellQuote(dir / "out") + " -frames 0 -events " +
      test::ShellQuote(dir / "missing.txt"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("-events: cannot read \"" + (dir / "missing.txt") + "\""), std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
}  // namespace zol
