/*
 * Parses the -render command's input script. Each line holds a time in milliseconds, an input word
 * and its arguments, split on spaces and tabs. ReadRenderEvents reads the whole file, bounded by
 * kMaxEventsFileBytes, and hands the text to ParseRenderEvents. That function skips blank lines
 * and lines starting with '#', parses the rest through ParseLine, and stops at the first bad line
 * with a message naming the file and the line. The events come back stably sorted by time.
 */
#include "shell/render_events.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/file.h"
#include "platform/virtual_key.h"
#include "shell/render_options.h"

namespace zol {
namespace {

namespace vk = platform::vk;

// A key name the script may use and its virtual-key code; several names may share one code, as esc
// and escape do.
struct TKeyName {
  std::string_view name;  // lower case
  uint16_t key;
};

// Consulted only after the number, letter and function-key forms; the names are matched against
// the lowered input, so the script's case does not matter.
constexpr TKeyName kKeyNames[] = {
    {"left", vk::kLeft},
    {"right", vk::kRight},
    {"up", vk::kUp},
    {"down", vk::kDown},
    {"home", vk::kHome},
    {"end", vk::kEnd},
    {"space", vk::kSpace},
    {"escape", vk::kEscape},
    {"esc", vk::kEscape},
    {"return", vk::kReturn},
    {"enter", vk::kReturn},
    {"pageup", vk::kPrior},
    {"pagedown", vk::kNext},
    {"tab", vk::kTab},
    {"backspace", vk::kBack},
    {"insert", vk::kInsert},
    {"delete", vk::kDelete},
    {"pause", vk::kPause},
    {"browserback", vk::kBrowserBack},
    {"browserforward", vk::kBrowserForward},
    {"medianext", vk::kMediaNext},
    {"mediaprevious", vk::kMediaPrevious},
    {"mediastop", vk::kMediaStop},
    {"mediaplaypause", vk::kMediaPlayPause},
};

struct TModifierName {
  std::string_view name;
  uint8_t bit;
};

// Modifier words OR their bits into the event, so "shift ctrl" sets both and a repeated word
// changes nothing.
constexpr TModifierName kModifierNames[] = {
    {"shift", platform::modifier::kShift},
    {"ctrl", platform::modifier::kCtrl},
    {"alt", platform::modifier::kAlt},
    {"win", platform::modifier::kWindows},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return lower;
}

// TEXT in double quotes for a message, cut short when it is long and with
// control characters written as \xNN (a script is untrusted text: one line
// may be a megabyte of anything).
std::string Quoted(std::string_view text) {
  // Only the first 40 bytes are shown; a longer text ends in ... before the closing quote.
  constexpr size_t kShown = 40;
  std::string quoted = "\"";
  for (const char c : text.substr(0, kShown)) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + (text.size() > kShown ? "...\"" : "\"");
}

// TEXT as a whole decimal number (a leading '-' allowed), or none.
std::optional<int64_t> Whole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading '+' or blanks, and a trailing byte, as in "12ms", fails the end
  // check.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits on runs of spaces and tabs. The words are views into LINE, which must outlive them, and
// ParseLine's type text relies on their being views of one line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// One line of the script; the problem's text in PROBLEM when it does not parse.
std::optional<TRenderEvent> ParseLine(const std::vector<std::string_view>& words, std::string& problem) {
  TRenderEvent event;
  // words[0] exists because ParseRenderEvents passes only lines with at least one word.
  const std::optional<int64_t> time = Whole(words[0]);
  // A negative time such as -5 parses as a number and is rejected here, with the range given in
  // the message.
  if (!time || *time < 0 || *time > TRenderOptions::kMaxTime) {
    problem = Quoted(words[0]) + " is not a time in whole milliseconds from 0 to " +
              std::to_string(TRenderOptions::kMaxTime);
    return std::nullopt;
  }
  event.time = *time;
  if (words.size() < 2) {
    problem = "an input is missing after the time: key, click, wheel or move";
    return std::nullopt;
  }
  // The input word is matched in any case: KEY, Key and key are the same.
  const std::string input = Lower(words[1]);
  auto coordinate = [&](size_t index, int32_t& out) {
    const std::optional<int64_t> value = Whole(words[index]);
    if (!value || *value < -kMaxEventCoordinate || *value > kMaxEventCoordinate) {
      problem = Quoted(words[index]) + " is not a coordinate from " + std::to_string(-kMaxEventCoordinate) +
                " to " + std::to_string(kMaxEventCoordinate);
      return false;
    }
    out = int32_t(*value);
    return true;
  };
  // Modifier names after the value of a key or a wheel line.
  auto modifiers = [&](size_t from) {
    for (size_t i = from; i < words.size(); ++i) {
      const std::string word = Lower(words[i]);
      const auto found = std::find_if(std::begin(kModifierNames), std::end(kModifierNames),
                                      [&](const TModifierName& m) { return m.name == word; });
      if (found == std::end(kModifierNames)) {
        problem = "unknown modifier " + Quoted(words[i]) + " (shift, ctrl, alt or win)";
        return false;
      }
      event.modifiers |= found->bit;
    }
    return true;
  };
  if (input == "key") {
    event.input = TRenderInput::Key;
    if (words.size() < 3) {
      problem = "key needs a key: <ms> key <vk>";
      return std::nullopt;
    }
    // The key may be a code, a letter, F1 to F24 or a name from kKeyNames; for example "key a
    // shift" gives code 65 with the shift bit set.
    const std::optional<uint16_t> key = VirtualKeyByName(words[2]);
    if (!key) {
      problem = "unknown key " + Quoted(words[2]) + " (a virtual-key code from 1 to 255 or a key's name)";
      return std::nullopt;
    }
    event.key = *key;
    if (!modifiers(3)) return std::nullopt;
    return event;
  }
  if (input == "wheel") {
    event.input = TRenderInput::Wheel;
    if (words.size() < 3) {
      problem = "wheel needs its steps: <ms> wheel <steps>";
      return std::nullopt;
    }
    const std::optional<int64_t> steps = Whole(words[2]);
    if (!steps || *steps < -kMaxWheelSteps || *steps > kMaxWheelSteps) {
      problem = Quoted(words[2]) + " is not a number of wheel steps from " + std::to_string(-kMaxWheelSteps) +
                " to " + std::to_string(kMaxWheelSteps);
      return std::nullopt;
    }
    event.steps = int32_t(*steps);
    if (!modifiers(3)) return std::nullopt;
    return event;
  }
  if (input == "click" || input == "move") {
    event.input = input == "click" ? TRenderInput::Click : TRenderInput::Move;
    if (words.size() < 4) {
      problem = input + " needs x and y: <ms> " + input + " <x> <y>";
      return std::nullopt;
    }
    // Click and move take no modifiers, so any fifth word is an error.
    if (words.size() > 4) {
      problem = "unexpected " + Quoted(words[4]) + " after " + input + " <x> <y>";
      return std::nullopt;
    }
    if (!coordinate(2, event.x) || !coordinate(3, event.y)) return std::nullopt;
    return event;
  }
  if (input == "type") {
    event.input = TRenderInput::Type;
    if (words.size() < 3) {
      problem = "type needs its text: <ms> type <text>";
      return std::nullopt;
    }
    // The words are views of one line: the text runs from the third word's
    // start to the last word's end.
    event.text = std::string(words[2].data(), size_t(words.back().data() + words.back().size() - words[2].data()));
    return event;
  }
  problem = "unknown input " + Quoted(words[1]) + " (key, click, wheel or move)";
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> VirtualKeyByName(std::string_view name) {
  // A leading digit means a numeric code: "13" gives 13, "0" and "256" are refused, and "1x" fails
  // as a whole number.
  if (!name.empty() && name.front() >= '0' && name.front() <= '9') {
    const std::optional<int64_t> code = Whole(name);
    if (!code || *code < 1 || *code > 255) return std::nullopt;
    return uint16_t(*code);
  }
  const std::string lower = Lower(name);
  // A letter: its upper-case character code, as the keyboard model names
  // letter keys (digit keys are written as their codes, 48 to 57).
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return uint16_t(lower[0] - 'a' + 'A');
  if (lower.size() >= 2 && lower[0] == 'f') {
    const std::optional<int64_t> n = Whole(std::string_view(lower).substr(1));
    // "f12" gives kF1 + 11, while "f0", "f25", "f01" and "f-1" are refused; the digit checks
    // reject the leading zero or sign that Whole would accept. Any name of two or more characters
    // starting with f is decided here and never reaches kKeyNames.
    if (n && *n >= 1 && *n <= 24 && lower[1] != '0' && lower[1] != '-') return uint16_t(vk::kF1 + *n - 1);
    return std::nullopt;
  }
  for (const TKeyName& key : kKeyNames)
    if (key.name == lower) return key.key;
  return std::nullopt;
}

std::optional<std::vector<TRenderEvent>> ParseRenderEvents(std::string_view text, std::string_view name,
                                                           std::string& message) {
  std::vector<TRenderEvent> events;
  // A byte order mark of an editor that writes one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // When the last line has no line end, find gives npos, substr takes the rest and the whole
    // text is consumed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The carriage return of a CRLF line end is dropped here, so those lines parse like plain LF
    // ones.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    // A '#' counts only at the start of a line's first word; a '#' later in a line is an ordinary
    // word.
    if (words.empty() || words.front().front() == '#') continue;
    std::string problem;
    std::optional<TRenderEvent> event = ParseLine(words, problem);
    if (!event) {
      // For a bad third line of events.txt, the message starts "events.txt:3: " and then gives the
      // problem.
      message = std::string(name) + ":" + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
    event->line = lineNumber;
    events.push_back(*event);
  }
  // A stable sort keeps file order among equal times, so two inputs at 100 ms are fed in the order
  // they were written.
  std::stable_sort(events.begin(), events.end(),
                   [](const TRenderEvent& a, const TRenderEvent& b) { return a.time < b.time; });
  return events;
}

std::optional<std::vector<TRenderEvent>> ReadRenderEvents(const std::string& path, std::string& message) {
  platform::File file;
  if (!file.Open(path, platform::File::Mode::Read)) {
    message = "-events: cannot read \"" + path + "\"";
    return std::nullopt;
  }
  const int64_t size = file.Size();
  // The size is checked before the buffer is allocated, so an oversized file is refused without
  // being read; a negative size is refused too.
  if (size < 0 || size > kMaxEventsFileBytes) {
    message = "-events: \"" + path + "\" is larger than " + std::to_string(kMaxEventsFileBytes) +
              " bytes; a script of inputs is not";
    return std::nullopt;
  }
  std::string text(size_t(size), '\0');
  size_t read = 0;
  // Read may return fewer bytes than asked, so the loop goes on until the buffer is full or a read
  // returns 0.
  while (read < text.size()) {
    const size_t n = file.Read(text.data() + read, text.size() - read);
    if (n == 0) break;
    read += n;
  }
  // A file that shrank after Size leaves the text short, and that counts as unreadable.
  if (read != text.size()) {
    message = "-events: cannot read \"" + path + "\"";
    return std::nullopt;
  }
  return ParseRenderEvents(text, path, message);
}

}  // namespace zol
