// The -render command's options: frame lists, frame rates, sizes, and the
// messages for what is wrong with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/command_line.h"
#include "shell/render_options.h"

namespace zol {
namespace {

// The list keeps the order and duplicates it is given and allows blanks around entries. Each entry
// must be plain digits, at most 8 of them, so 99999999 is the largest time. Signs, decimals,
// exponents, trailing text, empty entries and a trailing comma are refused.
TEST(RenderOptions, FrameListsAreWholeMillisecondsInTheirOrder) {
  struct TCase {
    std::string text;
    std::vector<int64_t> times;  // empty: refused
  };
  const TCase cases[] = {
      {"0", {0}},
      {"0,500,1000", {0, 500, 1000}},
      {"1000, 500 ,0", {1000, 500, 0}},  // the order asked for, blanks around entries
      {"7,7", {7, 7}},
      {"99999999", {99999999}},
      {"100000000", {}},  // more than 8 digits
      {"", {}},
      {"0,,5", {}},
      {"0,", {}},
      {"-5", {}},
      {"+5", {}},
      {"1.5", {}},
      {"1e3", {}},
      {"abc", {}},
      {"12abc", {}},
      {"99999999999999999999", {}},
  };
  for (const TCase& c : cases) {
    std::string message;
    auto times = ParseFrameList(c.text, message);
    // No accepted list is empty, so an empty expected list marks a case that must be refused.
    if (c.times.empty()) {
      EXPECT_FALSE(times) << c.text;
      // rfind with position 0 returning 0 means the message begins with "-frames: ".
      EXPECT_EQ(message.rfind("-frames: ", 0), 0u) << c.text << ": " << message;
    } else {
      ASSERT_TRUE(times) << c.text << ": " << message;
      EXPECT_EQ(*times, c.times) << c.text;
    }
  }
}

// Frames fall at k * 1000 / fps ms, rounded to the nearest millisecond, and only while strictly
// below the duration. With fps 2, duration 2000 stops before 2000 while 2001 includes it. With fps
// 3, the steps 333.3 and 666.7 become 333 and 667. A rate of 0, a negative rate or one above 1000
// is refused, as is a duration that is zero, fractional or above 100000000.
TEST(RenderOptions, FrameRatesGiveFramesBelowTheDuration) {
  struct TCase {
    std::string fps, duration;
    std::vector<int64_t> times;  // empty: refused
  };
  const TCase cases[] = {
      {"2", "2000", {0, 500, 1000, 1500}},
      {"2", "2001", {0, 500, 1000, 1500, 2000}},
      {"3", "1000", {0, 333, 667}},  // named and drawn at the nearest millisecond
      {"0.5", "5000", {0, 2000, 4000}},
      {"1000", "3", {0, 1, 2}},
      {"25", "1", {0}},
      {"0", "1000", {}},
      {"1001", "1000", {}},
      {"-1", "1000", {}},
      {"x", "1000", {}},
      {"25", "0", {}},
      {"25", "1.5", {}},
      {"25", "100000001", {}},
  };
  for (const TCase& c : cases) {
    std::string message;
    auto times = FrameTimesForRate(c.fps, c.duration, message);
    if (c.times.empty()) {
      EXPECT_FALSE(times) << c.fps << " " << c.duration;
      EXPECT_FALSE(message.empty());
    } else {
      ASSERT_TRUE(times) << c.fps << " " << c.duration << ": " << message;
      EXPECT_EQ(*times, c.times) << c.fps << " " << c.duration;
    }
  }
  // A day at 1000 frames a second is a mistake, said before anything is drawn.
  std::string message;
  // 1000 frames a second over 86400000 ms would be 86400000 frames, far above the limit of 1000000
  // named in the message.
  EXPECT_FALSE(FrameTimesForRate("1000", "86400000", message));
  EXPECT_NE(message.find("at most 1000000"), std::string::npos) << message;
}

// The sides may be separated by x, X or *, and each must be 1 to 8192. TSize{} has width 0, so a
// zero expected width marks a case that must be refused.
TEST(RenderOptions, SizesAreWidthTimesHeight) {
  struct TCase {
    std::string text;
    TSize size;  // 0 x 0: refused
  };
  const TCase cases[] = {
      {"640x360", {640, 360}},
      {"640X360", {640, 360}},
      {"1*1", {1, 1}},
      {"8192x8192", {8192, 8192}},
      {"8193x10", {}},
      {"0x10", {}},
      {"10x0", {}},
      {"10", {}},
      {"x10", {}},
      {"10x", {}},
      {"-10x10", {}},
      {"10x10x10", {}},
      {"ten x ten", {}},
      {"", {}},
  };
  for (const TCase& c : cases) {
    std::string message;
    auto size = ParseFrameSize(c.text, message);
    if (c.size.width == 0) {
      EXPECT_FALSE(size) << c.text;
      EXPECT_EQ(message.rfind("-size: ", 0), 0u) << c.text << ": " << message;
    } else {
      ASSERT_TRUE(size) << c.text << ": " << message;
      EXPECT_EQ(*size, c.size) << c.text;
    }
  }
}

// -frames excludes -fps, while -fps and -duration each need the other. A frame list split by a
// blank ("0," then "1000") is still accepted. -events is optional but needs a path when it is
// given.
TEST(RenderOptions, CommandLinesAndWhatIsWrongWithThem) {
  struct TCase {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
  };
  const TCase cases[] = {
      {{"show.zol", "-render", "out", "-frames", "0,1000"}, ""},
      {{"show.zol", "-render", "out", "-frames", "0,", "1000"}, ""},  // a list typed with a blank
      {{"show.zol", "-render", "out", "-fps", "10", "-duration", "1000", "-size", "320x240"}, ""},
      {{"show.zol", "-render"}, "-render needs the folder"},
      {{"show.zol", "-render", "out"}, "-render needs the frames"},
      {{"show.zol", "-render", "out", "-frames"}, "-frames needs a list"},
      {{"show.zol", "-render", "out", "-frames", "0", "-fps", "5"}, "not both"},
      {{"show.zol", "-render", "out", "-fps", "5"}, "both -fps N and -duration MS"},
      {{"show.zol", "-render", "out", "-duration", "5"}, "both -fps N and -duration MS"},
      {{"show.zol", "-render", "out", "-frames", "soon"}, "-frames: \"soon\""},
      {{"show.zol", "-render", "out", "-frames", "0", "-size", "big"}, "-size: \"big\""},
      {{"show.zol", "-render", "out", "-frames", "0", "-size"}, "-size needs"},
      {{"show.zol", "-render", "out", "-frames", "0", "-events", "inputs.txt"}, ""},
      {{"show.zol", "-render", "out", "-frames", "0", "-events"}, "-events needs the file of timed inputs"},
  };
  for (const TCase& c : cases) {
    TCommandLine commandLine;
    // The program path comes first, as argv[0] would.
    std::vector<std::string> tokens{"/opt/zol/zolviewer"};
    tokens.insert(tokens.end(), c.arguments.begin(), c.arguments.end());
    commandLine.Parse(tokens);
    std::string message;
    auto options = ParseRenderOptions(commandLine, message);
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    if (c.error.empty()) {
      ASSERT_TRUE(options) << line << ": " << message;
      EXPECT_EQ(options->folder, "out");
      // eventsPath is "inputs.txt" only when -events was given, and empty otherwise.
      const bool scripted = std::find(c.arguments.begin(), c.arguments.end(), "-events") != c.arguments.end();
      EXPECT_EQ(options->eventsPath, scripted ? "inputs.txt" : "") << line;
    } else {
      EXPECT_FALSE(options) << line;
      EXPECT_NE(message.find(c.error), std::string::npos) << line << ": " << message;
    }
  }
}

// For a frame list the sound spans from the smallest time to the largest, whatever their order.
// For a rate it spans from 0 to the duration, beyond the last frame (750 ms for -fps 4 over 1000
// ms). A duration with blanks around it is accepted.
TEST(RenderOptions, TheSoundSpansFromTheEarliestFrameToTheLatestOrTheDuration) {
  struct TCase {
    std::vector<std::string> arguments;
    int64_t from, to;
  };
  const TCase cases[] = {
      {{"-frames", "0,1000"}, 0, 1000},
      {{"-frames", "3500,2000,2500"}, 2000, 3500},
      {{"-frames", "700"}, 700, 700},
      {{"-frames", "9,", "4"}, 4, 9},
      {{"-fps", "4", "-duration", "1000"}, 0, 1000},  // the frames stop at 750, the sound at 1000
      {{"-fps", "3", "-duration", " 1001 "}, 0, 1001},
  };
  for (const TCase& c : cases) {
    TCommandLine commandLine;
    std::vector<std::string> tokens{"/opt/zol/zolviewer", "show.zol", "-render", "out"};
    tokens.insert(tokens.end(), c.arguments.begin(), c.arguments.end());
    commandLine.Parse(tokens);
    std::string message, line;
    for (const std::string& a : c.arguments) line += a + " ";
    auto options = ParseRenderOptions(commandLine, message);
    ASSERT_TRUE(options) << line << ": " << message;
    EXPECT_EQ(options->soundFrom, c.from) << line;
    EXPECT_EQ(options->soundTo, c.to) << line;
  }
}

// The zero padding to eight digits makes name order equal time order, and it matches the
// eight-digit limit on frame times.
TEST(RenderOptions, FramesAreNamedByTheirTimeInEightDigits) {
  EXPECT_EQ(FrameFileName(0), "frame_00000000.png");
  EXPECT_EQ(FrameFileName(1500), "frame_00001500.png");
  EXPECT_EQ(FrameFileName(99999999), "frame_99999999.png");
}

}  // namespace
}  // namespace zol
