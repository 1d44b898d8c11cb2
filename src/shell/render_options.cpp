/*
 * Turns the -render command line into options. ParseRenderOptions reads the folder, then either
 * the frame list or the rate and duration pair, then an optional size and events file. It stops at
 * the first mistake, leaving a message that names the option. The helpers trim only spaces and
 * tabs, take only unsigned decimal numbers that fill the whole text, and hold every value to the
 * limits in TRenderOptions.
 */
#include "shell/render_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/command_line.h"

namespace zol {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// TEXT as a whole decimal number without sign, or none.
std::optional<int64_t> WholeNumber(std::string_view text) {
  // The first-digit check rejects "-5", "+5" and a leading blank. A number too large for int64_t,
  // or trailing text such as "12a", also gives none.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> PlainNumber(std::string_view text) {
  // A leading '.' is allowed, so ".5" reads as 0.5, and an exponent such as "1e3" reads as 1000. A
  // sign, "inf" and "nan" fail the first-character check.
  if (text.empty() || ((text.front() < '0' || text.front() > '9') && text.front() != '.'))
    return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Every value the command line holds for OPTION joined by blanks: a list
// typed with blanks after its commas arrives as several values.
std::optional<std::string> JoinedValues(TCommandLine& commandLine, std::string_view option) {
  std::optional<std::string> joined;
  for (size_t i = 0;; ++i) {
    std::optional<std::string> value = commandLine.OptionValue(option, i);
    if (!value) break;
    joined = joined ? *joined + " " + *value : *value;
  }
  return joined;
}

}  // namespace

std::optional<std::vector<int64_t>> ParseFrameList(std::string_view text, std::string& message) {
  std::vector<int64_t> times;
  std::string_view rest = text;
  for (;;) {
    const size_t comma = rest.find(',');
    // Without a comma, substr takes the whole rest. An empty entry, as in "0,,40" or a trailing
    // comma, fails WholeNumber and is quoted as "" in the message.
    const std::string_view entry = Trimmed(rest.substr(0, comma));
    const std::optional<int64_t> time = WholeNumber(entry);
    if (!time || *time > TRenderOptions::kMaxTime) {
      message = "-frames: " + Quoted(entry) + " is not a show time in whole milliseconds from 0 to " +
                std::to_string(TRenderOptions::kMaxTime);
      return std::nullopt;
    }
    // Checked before the push, so the list holds at most kMaxFrames times. Duplicates and times
    // out of order are kept as given.
    if (int64_t(times.size()) == TRenderOptions::kMaxFrames) {
      message = "-frames: more than " + std::to_string(TRenderOptions::kMaxFrames) + " frames in one run";
      return std::nullopt;
    }
    times.push_back(*time);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return times;
}

std::optional<std::vector<int64_t>> FrameTimesForRate(std::string_view fpsText, std::string_view durationText,
                                                      std::string& message) {
  const std::optional<double> fps = PlainNumber(Trimmed(fpsText));
  // !(*fps > 0) rejects 0. Negative and non-finite rates never get past PlainNumber.
  if (!fps || !(*fps > 0) || *fps > TRenderOptions::kMaxFps) {
    message = "-fps: " + Quoted(fpsText) + " is not a frame rate above 0 and up to 1000";
    return std::nullopt;
  }
  const std::optional<int64_t> duration = WholeNumber(Trimmed(durationText));
  // Duration may reach kMaxTime + 1, so the last frame can fall on kMaxTime itself.
  if (!duration || *duration < 1 || *duration > TRenderOptions::kMaxTime + 1) {
    message = "-duration: " + Quoted(durationText) + " is not a length in whole milliseconds from 1 to " +
              std::to_string(TRenderOptions::kMaxTime + 1);
    return std::nullopt;
  }
  // Frame k stands at k × 1000 ÷ fps, named and drawn at its whole millisecond.
  const double step = 1000.0 / *fps;
  // Counts k with k × step below the duration. For -fps 30 -duration 1000, step is 33.33 and count
  // is ceil(30) = 30: k = 0 to 29, since k = 30 lands exactly on 1000.
  const double count = std::ceil(double(*duration) / step);
  if (count > double(TRenderOptions::kMaxFrames)) {
    char text[160];
    std::snprintf(text, sizeof text, "-fps %g -duration %lld makes %.0f frames; at most %lld in one run",
                  *fps, static_cast<long long>(*duration), count,
                  static_cast<long long>(TRenderOptions::kMaxFrames));
    message = text;
    return std::nullopt;
  }
  std::vector<int64_t> times;
  for (int64_t k = 0;; ++k) {
    const double exact = double(k) * step;
    if (!(exact < double(*duration))) break;
    // The clamp keeps a time that rounds up past kMaxTime (possible when the duration is kMaxTime
    // + 1) within the 8 digits of a frame name.
    const int64_t time = std::min<int64_t>(std::llround(exact), TRenderOptions::kMaxTime);
    // A rate near 1000 may round two frames onto one millisecond: one frame.
    if (!times.empty() && times.back() == time) continue;
    times.push_back(time);
  }
  return times;
}

std::optional<TSize> ParseFrameSize(std::string_view text, std::string& message) {
  const std::string_view trimmed = Trimmed(text);
  // The first 'x', 'X' or '*' splits the text: "640x480" gives 640 and 480. With no separator, or
  // with "1920x", a side stays none and the size is rejected.
  const size_t cross = trimmed.find_first_of("xX*");
  std::optional<int64_t> width, height;
  if (cross != std::string_view::npos) {
    width = WholeNumber(trimmed.substr(0, cross));
    height = WholeNumber(trimmed.substr(cross + 1));
  }
  auto good = [](const std::optional<int64_t>& side) {
    return side && *side >= 1 && *side <= TRenderOptions::kMaxSide;
  };
  if (!good(width) || !good(height)) {
    message = "-size: " + Quoted(text) + " is not WIDTHxHEIGHT with sides from 1 to " +
              std::to_string(TRenderOptions::kMaxSide);
    return std::nullopt;
  }
  return TSize{int32_t(*width), int32_t(*height)};
}

std::optional<TRenderOptions> ParseRenderOptions(TCommandLine& commandLine, std::string& message) {
  TRenderOptions options;
  const std::optional<std::string> folder = commandLine.OptionValue("render");
  // A -render given with an empty value is rejected like a missing one.
  if (!folder || folder->empty()) {
    message = "-render needs the folder the frames go to: -render DIR";
    return std::nullopt;
  }
  options.folder = *folder;

  const std::optional<std::string> frames = JoinedValues(commandLine, "frames");
  const bool byRate = commandLine.HasOption("fps") || commandLine.HasOption("duration");
  // Both tests use HasOption, so an option given without a value still counts as chosen. That
  // value-less case is reported below as a missing list or number.
  if (commandLine.HasOption("frames") && byRate) {
    message = "-render takes either -frames T1,T2,... or -fps N -duration MS, not both";
    return std::nullopt;
  }
  std::optional<std::vector<int64_t>> times;
  if (commandLine.HasOption("frames")) {
    if (!frames) {
      message = "-frames needs a list of show times in milliseconds: -frames T1,T2,...";
      return std::nullopt;
    }
    times = ParseFrameList(*frames, message);
    if (times) {
      // ParseFrameList either fails or returns at least one time, so minmax_element has a range to
      // read. The sound spans the earliest to the latest time even when the list is unsorted.
      const auto [earliest, latest] = std::minmax_element(times->begin(), times->end());
      options.soundFrom = *earliest;
      options.soundTo = *latest;
    }
  } else if (byRate) {
    const std::optional<std::string> fps = commandLine.OptionValue("fps");
    const std::optional<std::string> duration = commandLine.OptionValue("duration");
    if (!fps || !duration) {
      message = "-render needs both -fps N and -duration MS";
      return std::nullopt;
    }
    times = FrameTimesForRate(*fps, *duration, message);
    // The frames stop before the duration; the sound runs up to it.
    if (times) options.soundTo = WholeNumber(Trimmed(*duration)).value_or(0);
  } else {
    message = "-render needs the frames to draw: -frames T1,T2,... or -fps N -duration MS";
    return std::nullopt;
  }
  // The parser that failed has already written the message.
  if (!times) return std::nullopt;
  options.times = std::move(*times);

  // Without -size, options.size stays none.
  if (commandLine.HasOption("size")) {
    const std::optional<std::string> size = commandLine.OptionValue("size");
    if (!size) {
      message = "-size needs WIDTHxHEIGHT";
      return std::nullopt;
    }
    options.size = ParseFrameSize(*size, message);
    if (!options.size) return std::nullopt;
  }
  if (commandLine.HasOption("events")) {
    const std::optional<std::string> events = commandLine.OptionValue("events");
    if (!events || events->empty()) {
      message = "-events needs the file of timed inputs: -events FILE";
      return std::nullopt;
    }
    options.eventsPath = *events;
  }
  return options;
}

std::string FrameFileName(int64_t time) {
  char name[32];
  // %08lld pads to eight digits, so 40 becomes frame_00000040.png and names sort by time. kMaxTime
  // keeps every time within eight digits.
  std::snprintf(name, sizeof name, "frame_%08lld.png", static_cast<long long>(time));
  return name;
}

}  // namespace zol
