// The -events script: every kind of line, key names and modifiers, the
// order the events are played in, and a message naming the file and the
// line for every line that does not parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_key.h"
#include "shell/render_events.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

namespace vk = platform::vk;
namespace mod = platform::modifier;

// Builds the event a key line is expected to yield. Fields not named in the initializer, such as
// x, y and steps, keep the struct's defaults, and the equality check compares them too.
TRenderEvent Key(int64_t time, uint16_t key, uint8_t modifiers, int line) {
  return {.time = time, .input = TRenderInput::Key, .key = key, .modifiers = modifiers, .line = line};
}
// Serves both click and move lines, which differ only in their input kind. Key and modifiers stay
// at their defaults.
TRenderEvent Pointer(int64_t time, TRenderInput input, int32_t x, int32_t y, int line) {
  return {.time = time, .input = input, .x = x, .y = y, .line = line};
}
// Takes modifiers like a key line, because a wheel line may end with modifier names, as in "3000
// wheel 1 ctrl".
TRenderEvent Wheel(int64_t time, int32_t steps, uint8_t modifiers, int line) {
  return {.time = time, .input = TRenderInput::Wheel, .modifiers = modifiers, .steps = steps, .line = line};
}

// Each script must parse, and its result must equal the listed events exactly, down to the line
// number (from 1) each event came from.
TEST(EventsScript, LinesAndTheirEvents) {
  struct TCase {
    std::string text;
    std::vector<TRenderEvent> events;
  };
  // The cases cover several things. Blank and comment-only scripts give no events. Input, key and
  // modifier names ignore case. A bare number is always a code, so "8" is code 8 (Back), not the
  // digit key. The cases also cover tabs, extra spaces, CRLF endings and the largest time. F12 is
  // expected as F1's code plus 11.
  const TCase cases[] = {
      {"", {}},
      {"\n\n  \t\n", {}},
      {"# only a comment\n   # and an indented one\n", {}},
      {"1000 key Right", {Key(1000, vk::kRight, 0, 1)}},
      {"1000 KEY right\n", {Key(1000, vk::kRight, 0, 1)}},
      {"0 key 39", {Key(0, 39, 0, 1)}},
      {"5 key 8", {Key(5, vk::kBack, 0, 1)}},  // a number is a code, even one digit
      {"5 key p ctrl", {Key(5, 'P', mod::kCtrl, 1)}},
      {"5 key Home Shift ALT", {Key(5, vk::kHome, mod::kShift | mod::kAlt, 1)}},
      {"7 key F1\n8 key f12\n9 key F24",
       {Key(7, vk::kF1, 0, 1), Key(8, vk::kF1 + 11, 0, 2), Key(9, vk::kF24, 0, 3)}},
      {"1 key Escape\n2 key esc\n3 key Return\n4 key Enter\n5 key Space",
       {Key(1, vk::kEscape, 0, 1), Key(2, vk::kEscape, 0, 2), Key(3, vk::kReturn, 0, 3),
        Key(4, vk::kReturn, 0, 4), Key(5, vk::kSpace, 0, 5)}},
      {"1 key PageUp\n2 key pagedown\n3 key Up\n4 key Down\n5 key End\n6 key Left",
       {Key(1, vk::kPrior, 0, 1), Key(2, vk::kNext, 0, 2), Key(3, vk::kUp, 0, 3), Key(4, vk::kDown, 0, 4),
        Key(5, vk::kEnd, 0, 5), Key(6, vk::kLeft, 0, 6)}},
      {"2500 click 160 120", {Pointer(2500, TRenderInput::Click, 160, 120, 1)}},
      {"2500 Click -5 100000", {Pointer(2500, TRenderInput::Click, -5, 100000, 1)}},
      {"10 move 0 0\r\n", {Pointer(10, TRenderInput::Move, 0, 0, 1)}},
      {"3000 wheel -2", {Wheel(3000, -2, 0, 1)}},
      {"3000 wheel 1 ctrl", {Wheel(3000, 1, mod::kCtrl, 1)}},
      {"\t 40\twheel  1000 ", {Wheel(40, 1000, 0, 1)}},
      {"99999999 key 255", {Key(99999999, 255, 0, 1)}},
      {"\xEF\xBB\xBF"
       "1 key Left",
       {Key(1, vk::kLeft, 0, 1)}},
      // Sorted by time; the same time keeps the script's order.
      {"3000 key Right\n# a comment\n1000 key Left\n3000 key Up\n1000 key Down\n",
       {Key(1000, vk::kLeft, 0, 3), Key(1000, vk::kDown, 0, 5), Key(3000, vk::kRight, 0, 1),
        Key(3000, vk::kUp, 0, 4)}},
  };
  for (const TCase& c : cases) {
    std::string message;
    const std::optional<std::vector<TRenderEvent>> events = ParseRenderEvents(c.text, "events.txt", message);
    // ASSERT stops this case before an empty optional is dereferenced, and it prints the parser's
    // message.
    ASSERT_TRUE(events) << c.text << ": " << message;
    EXPECT_EQ(*events, c.events) << c.text;
  }
}

// A failing script gives no events and sets message to exactly "<name>:<line>: <reason>". The line
// count includes blank and comment lines.
TEST(EventsScript, ALineThatDoesNotParseIsNamedWithItsNumber) {
  struct TCase {
    std::string text;
    std::string message;
  };
  // Only the first 40 of these 5000 characters appear in the message, followed by "...".
  const std::string longWord(5000, 'x');
  // The cases pin down the limits. A time is plain digits from 0 to 99999999, so a sign, a decimal
  // point or 100000000 all fail. Key codes run from 1 to 255, and F-key names from F1 to F24 with
  // no leading zero. Coordinates lie within ±100000 and wheel steps within ±1000. A value too big
  // for any integer gets the same range message. The NUL case gives its length, 22, so the string
  // keeps the NUL and what follows. That NUL does not split the word and is shown as \x00.
  const TCase cases[] = {
      {"1000 key Right\n\n2000 jump", "events.txt:3: unknown input \"jump\" (key, click, wheel or move)"},
      {"soon key Right", "events.txt:1: \"soon\" is not a time in whole milliseconds from 0 to 99999999"},
      {"-1 key Right", "events.txt:1: \"-1\" is not a time in whole milliseconds from 0 to 99999999"},
      {"100000000 key Right",
       "events.txt:1: \"100000000\" is not a time in whole milliseconds from 0 to 99999999"},
      {"1.5 key Right", "events.txt:1: \"1.5\" is not a time in whole milliseconds from 0 to 99999999"},
      {"+5 key Right", "events.txt:1: \"+5\" is not a time in whole milliseconds from 0 to 99999999"},
      {"# fine\n1000", "events.txt:2: an input is missing after the time: key, click, wheel or move"},
      {"1000 key", "events.txt:1: key needs a key: <ms> key <vk>"},
      {"1000 key Jump",
       "events.txt:1: unknown key \"Jump\" (a virtual-key code from 1 to 255 or a key's name)"},
      {"1000 key 0", "events.txt:1: unknown key \"0\" (a virtual-key code from 1 to 255 or a key's name)"},
      {"1000 key 256",
       "events.txt:1: unknown key \"256\" (a virtual-key code from 1 to 255 or a key's name)"},
      {"1000 key F25",
       "events.txt:1: unknown key \"F25\" (a virtual-key code from 1 to 255 or a key's name)"},
      {"1000 key F01",
       "events.txt:1: unknown key \"F01\" (a virtual-key code from 1 to 255 or a key's name)"},
      {"1000 key Right meta", "events.txt:1: unknown modifier \"meta\" (shift, ctrl, alt or win)"},
      {"1000 click 5", "events.txt:1: click needs x and y: <ms> click <x> <y>"},
      {"1000 click 5 6 7", "events.txt:1: unexpected \"7\" after click <x> <y>"},
      {"1000 move 100001 0", "events.txt:1: \"100001\" is not a coordinate from -100000 to 100000"},
      {"1000 move 0 -100001", "events.txt:1: \"-100001\" is not a coordinate from -100000 to 100000"},
      {"1000 click x 5", "events.txt:1: \"x\" is not a coordinate from -100000 to 100000"},
      {"1000 wheel", "events.txt:1: wheel needs its steps: <ms> wheel <steps>"},
      {"1000 wheel 1001", "events.txt:1: \"1001\" is not a number of wheel steps from -1000 to 1000"},
      {"1000 wheel -1001", "events.txt:1: \"-1001\" is not a number of wheel steps from -1000 to 1000"},
      {"1000 wheel 99999999999999999999999",
       "events.txt:1: \"99999999999999999999999\" is not a number of wheel steps from -1000 to 1000"},
      {"1000 wheel 1 shift caps", "events.txt:1: unknown modifier \"caps\" (shift, ctrl, alt or win)"},
      // A long word is shown cut short.
      {"1000 " + longWord,
       "events.txt:1: unknown input \"" + std::string(40, 'x') + "...\" (key, click, wheel or move)"},
      {"1 key Left\r\n2 key Left\r\n3 nothing\r\n",
       "events.txt:3: unknown input \"nothing\" (key, click, wheel or move)"},
      {std::string("1 key Left\n2 key\0Left\n", 22),
       "events.txt:2: unknown input \"key\\x00Left\" (key, click, wheel or move)"},
  };
  for (const TCase& c : cases) {
    std::string message;
    // EXPECT rather than ASSERT lets every case run, and the message is checked even when the
    // result is already wrong.
    EXPECT_FALSE(ParseRenderEvents(c.text, "events.txt", message)) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
}

// ReadRenderEvents reads the file at a path and parses it with that path as the name in its
// messages.
TEST(EventsScript, FilesAreReadWhole) {
  test::TempDir dir;
  std::string message;
  // Write returns the written file's path, used both to read it and to build the expected message.
  const std::string script = dir.Write("script.txt", "100 key Space\n200 click 1 2\n");
  const std::optional<std::vector<TRenderEvent>> events = ReadRenderEvents(script, message);
  ASSERT_TRUE(events) << message;
  EXPECT_EQ(events->size(), 2u);

  // The file's name as given leads every message.
  const std::string bad = dir.Write("bad.txt", "100 key Space\n200 fly\n");
  EXPECT_FALSE(ReadRenderEvents(bad, message));
  EXPECT_EQ(message, bad + ":2: unknown input \"fly\" (key, click, wheel or move)");

  // Neither a missing file nor a folder has a line to name, so both get the same "-events:"
  // message holding the quoted path.
  EXPECT_FALSE(ReadRenderEvents(dir / "missing.txt", message));
  EXPECT_EQ(message, "-events: cannot read \"" + (dir / "missing.txt") + "\"");
  EXPECT_FALSE(ReadRenderEvents(dir.Path().string(), message)) << "a folder";
  EXPECT_EQ(message, "-events: cannot read \"" + dir.Path().string() + "\"");

  // A megabyte of script is the most a run reads.
  std::string line = "1 key Left\n";
  std::string largest;
  while (largest.size() + line.size() <= size_t(kMaxEventsFileBytes)) largest += line;
  largest.append(size_t(kMaxEventsFileBytes) - largest.size(), '\n');
  ASSERT_TRUE(ReadRenderEvents(dir.Write("largest.txt", largest), message)) << message;
  // One byte over the limit is refused, so the limit itself is allowed.
  const std::string tooLarge = dir.Write("large.txt", largest + "\n");
  EXPECT_FALSE(ReadRenderEvents(tooLarge, message));
  EXPECT_EQ(message, "-events: \"" + tooLarge + "\" is larger than 1048576 bytes; a script of inputs is not");
}

}  // namespace
}  // namespace zol
