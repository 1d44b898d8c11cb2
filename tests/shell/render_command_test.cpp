// The -render command run as a program: frames at the right times and size,
// names from the times, the sound file beside them, the same bytes on every
// run, and a clear message and exit code for every kind of mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "image/png_decoder.h"
#include "shell/sound_fixtures.h"
#include "support/run_program.h"

namespace zol {
namespace {

// Two slides of 2 s, solid red then solid blue, 320 x 240, repeating.
constexpr const char* kRedBlue =
    "[Main]\nopt_scr_width=320\nopt_scr_height=240\n"
    "[Times]\nopt_slidescount=2\nopt_synchpos1=2000\nopt_synchpos2=4000\n"
    "[Slide1]\nbstyle=1\nbcolor=16711680\n"
    "[Slide2]\nbstyle=1\nbcolor=255\n";

// Runs the built zolviewer with DISPLAY and WAYLAND_DISPLAY removed from its environment, so a
// render has no window system to use; ARGUMENTS is shell text whose paths the callers have already
// quoted.
test::RunResult RunViewer(const std::string& arguments) {
  return test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " +
                          test::ShellQuote(test::BuiltProgram("zolviewer")) + " " + arguments);
}

// An empty or unreadable file gives null rather than a decode attempt, so the caller's ASSERT_TRUE
// names the missing frame.
TRef<TPixelImage> LoadFrame(const std::filesystem::path& path) {
  const std::string bytes = test::ReadFile(path);
  if (bytes.empty()) return nullptr;
  return DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, {});
}

// The names are sorted so the comparisons against expected lists do not depend on the order in
// which the directory is listed.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The times are checked against the slide schedule: 0 and 1000 ms fall in slide 1 (red) and 3500
// ms in slide 2 (blue). The 4 s show repeats, so 5000 ms maps to 1000 ms (red) and 7500 ms to 3500
// ms (blue). audio.wav is written beside the frames even though the show has no music.
TEST(RenderCommand, RedAndBlueSlidesAtTheirTimesAtTheDesignSize) {
  test::TempDir dir;
  const std::string show = dir.Write("show.zol", kRedBlue);
  const std::string out = dir / "frames";
  auto result = RunViewer(test::ShellQuote(show) + " -render " + test::ShellQuote(out) +
                          " -frames 0,1000,3500,5000,7500");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // No -size is given, so the 320x240 in the message comes from opt_scr_width and opt_scr_height.
  EXPECT_EQ(result.out, "Wrote 5 frames of 320x240 to " + out + "\n");
  EXPECT_EQ(FilesIn(out),
            (std::vector<std::string>{"audio.wav", "frame_00000000.png", "frame_00001000.png",
                                      "frame_00003500.png", "frame_00005000.png", "frame_00007500.png"}));
  struct TFrame {
    const char* name;
    uint32_t colour;
  };
  // The show repeats: 5000 ms is 1000 ms into its second run.
  for (const TFrame& f : {TFrame{"frame_00000000.png", 0xFF0000}, TFrame{"frame_00001000.png", 0xFF0000},
                          TFrame{"frame_00003500.png", 0x0000FF}, TFrame{"frame_00005000.png", 0xFF0000},
                          TFrame{"frame_00007500.png", 0x0000FF}}) {
    TRef<TPixelImage> frame = LoadFrame(std::filesystem::path(out) / f.name);
    ASSERT_TRUE(frame) << f.name;
    EXPECT_EQ(frame->Width(), 320) << f.name;
    EXPECT_EQ(frame->Height(), 240) << f.name;
    EXPECT_EQ(frame->Format(), TPixelFormat::kRGB32) << "frames carry no transparency";
    // Three rows by three columns cover the corners, the edge midpoints and the centre. The top
    // byte is masked off so only RGB is compared. The expected colours are the bcolor values
    // written in hex: 16711680 is 0xFF0000 and 255 is 0x0000FF.
    for (int y : {0, 120, 239})
      for (int x : {0, 160, 319})
        EXPECT_EQ(frame->GetPixel(x, y) & 0xFFFFFFu, f.colour) << f.name << " at " << x << ", " << y;
  }
}

// -fps 4 steps 250 ms, and only times below the 1000 ms duration are drawn, which gives 0, 250,
// 500 and 750. -render comes before the show path here, so the argument order is free. Each run
// writes to its own folder.
TEST(RenderCommand, FrameRateSizeAndTheSameBytesEveryRun) {
  test::TempDir dir;
  const std::string show = dir.Write("show.zol", kRedBlue);
  std::string bytes[2];
  for (int run = 0; run < 2; ++run) {
    const std::string out = dir / ("run" + std::to_string(run));
    auto result = RunViewer("-render " + test::ShellQuote(out) + " " + test::ShellQuote(show) +
                            " -fps 4 -duration 1000 -size 64x48");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"audio.wav", "frame_00000000.png", "frame_00000250.png",
                                                      "frame_00000500.png", "frame_00000750.png"}));
    TRef<TPixelImage> frame = LoadFrame(std::filesystem::path(out) / "frame_00000500.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), 64);
    EXPECT_EQ(frame->Height(), 48);
    // Every file, audio.wav included, is appended in sorted name order, so any byte that differs
    // between the runs fails the final comparison.
    for (const std::string& name : FilesIn(out))
      bytes[run] += test::ReadFile(std::filesystem::path(out) / name);
  }
  EXPECT_EQ(bytes[0], bytes[1]);
}

// Exit code 1 marks a bad command line or a design size that cannot be drawn, 2 a show the engine
// rejects, and 3 an output folder that cannot be made. Each message is matched as a substring of
// stderr, and stdout must stay empty.
TEST(RenderCommand, MistakesGetAMessageAndAnExitCode) {
  test::TempDir dir;
  const std::string show = test::ShellQuote(dir.Write("show.zol", kRedBlue));
  // The second sync position comes before the first, which the loader rejects as an incorrect
  // time.
  const std::string badTimes = test::ShellQuote(
      dir.Write("bad.zol", "[Times]\nopt_slidescount=2\nopt_synchpos1=5000\nopt_synchpos2=1000\n"));
  // Height 0 is refused with code 1 when the design size is used. With -size 64x48 the option
  // check passes, and the engine then refuses the zero-sized show with code 2.
  const std::string flat =
      test::ShellQuote(dir.Write("flat.zol", "[Main]\nopt_scr_width=320\nopt_scr_height=0\n"));
  // A plain file at the output path, and a path below that file, both make folder creation fail.
  const std::string aFile = test::ShellQuote(dir.Write("taken", "a file, not a folder"));
  const std::string out = test::ShellQuote(dir / "out");
  struct TCase {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  const TCase cases[] = {
      {show + " -render", 1, "-render needs the folder the frames go to"},
      {show + " -render " + out, 1, "-render needs the frames to draw"},
      {show + " -render " + out + " -frames 0,soon", 1, "-frames: \"soon\" is not a show time"},
      {show + " -render " + out + " -frames 0 -fps 2 -duration 10", 1, "not both"},
      {show + " -render " + out + " -fps 0 -duration 1000", 1, "-fps: \"0\""},
      {show + " -render " + out + " -frames 0 -size 0x10", 1, "-size: \"0x10\""},
      {show + " -render " + out + " -frames 0 -size 9000x10", 1, "sides from 1 to 8192"},
      {test::ShellQuote(dir / "missing.zol") + " -render " + out + " -frames 0", 2, "Can`t Load .zol File"},
      {badTimes + " -render " + out + " -frames 0", 2, "Incorrect time"},
      {flat + " -render " + out + " -frames 0", 1, "The show's design size 320x0 cannot be drawn"},
      {flat + " -render " + out + " -frames 0 -size 64x48", 2, "ZeroSize of Presentation!"},
      {show + " -render " + aFile + " -frames 0", 3, "Cannot make the frame folder"},
      {show + " -render " + test::ShellQuote(dir / "taken/below") + " -frames 0", 3,
       "Cannot make the frame folder"},
  };
  for (const TCase& c : cases) {
    auto result = RunViewer(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    EXPECT_EQ(result.out, "") << c.arguments;
  }
  // Every case that names out fails before any folder is made, so out must still be absent after
  // all of them.
  EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "no folder is made for a request that fails first";
}

// The vendor list points to a file that does not exist, so the EGL loader finds no driver. Only
// the frame's absence is checked, not whether the folder was made.
TEST(RenderCommand, WithoutAGraphicsDeviceTheExitCodeIs4) {
  test::TempDir dir;
  const std::string show = dir.Write("show.zol", kRedBlue);
  // The EGL loader finds no vendor library: no device can be made.
  auto result =
      test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json " +
                       test::ShellQuote(test::BuiltProgram("zolviewer")) + " " + test::ShellQuote(show) +
                       " -render " + test::ShellQuote(dir / "out") + " -frames 0");
  EXPECT_EQ(result.exitCode, 4) << result.err;
  EXPECT_NE(result.err.find("No graphics device to draw on"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out/frame_00000000.png"));
}

// The demo project sits two levels above the built program, in demo/demo.zolshow.
TEST(RenderCommand, TheDemoShowIsBuiltAndDrawn) {
  const std::filesystem::path demo =
      std::filesystem::path(test::BuiltProgram("zolviewer")).parent_path().parent_path() / "demo" /
      "demo.zolshow";
  ASSERT_TRUE(std::filesystem::exists(demo)) << demo;
  test::TempDir dir;
  auto result = RunViewer(test::ShellQuote(demo) + " -render " + test::ShellQuote(dir / "demo") +
                          " -frames 2500,10000 -size 320x180");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const char* name : {"frame_00002500.png", "frame_00010000.png"}) {
    TRef<TPixelImage> frame = LoadFrame(dir.Path() / "demo" / name);
    ASSERT_TRUE(frame) << name;
    EXPECT_EQ(frame->Width(), 320);
    EXPECT_EQ(frame->Height(), 180);
  }
  // Its music plays under every second from the first frame to the last.
  EXPECT_EQ(result.err.find("Sound:"), std::string::npos) << result.err;
  const test::TWavContent sound = test::ReadWav(dir.Path() / "demo" / "audio.wav");
  ASSERT_TRUE(sound.valid);
  // The span runs from 2500 to 10000 ms, which is 7500 ms; at 44100 Hz that is 7500 * 441 / 10 =
  // 330750 frames.
  ASSERT_EQ(sound.Frames(), 7500u * 441 / 10);
  // Each of the seven whole seconds from 2500 ms must have a left-channel RMS above 2000. The last
  // half second is not checked.
  for (size_t second = 0; second < 7; ++second)
    EXPECT_GT(test::LeftRms(sound, second * 44100, 44100), 2000)
        << "the music at " << 2500 + second * 1000 << " ms";
}

}  // namespace
}  // namespace zol
