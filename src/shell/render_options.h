// What the -render command is asked for: the folder the frames go to, the
// times of the virtual clock they show, the span the sound covers, the size
// they are drawn at and the script of inputs played meanwhile. Read from the command line on the main thread
// before anything is opened, so that a mistake is reported before a show is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/geometry.h"

namespace zol {

class TCommandLine;

struct TRenderOptions {
  // Frame times are whole milliseconds that fit the 8 digits of a frame's name.
  static constexpr int64_t kMaxTime = 99999999;
  // One run writes at most this many frames (-fps 1000 over a day is a mistake).
  static constexpr int64_t kMaxFrames = 1000000;
  static constexpr double kMaxFps = 1000;
  // Sides beyond what a GL 3.3 device must offer as a render target.
  static constexpr int kMaxSide = 8192;

  std::string folder;
  // Times of the frames in the order asked for: milliseconds of the
  // virtual clock since the show started (show times while nothing pauses
  // or seeks).
  std::vector<int64_t> times;
  // The span of that clock the sound file covers, [soundFrom, soundTo) in
  // milliseconds: from the earliest frame to the latest (-frames), or from
  // 0 to the duration (-fps N -duration MS).
  int64_t soundFrom = 0;
  int64_t soundTo = 0;
  // None: the show's design size.
  std::optional<TSize> size;
  // -events FILE: the script of timed inputs ("": none).
  std::string eventsPath;
};

// "-frames T1,T2,...": whole milliseconds from 0 to kMaxTime, separated by
// commas (blanks around them allowed). None, with MESSAGE, for a bad list.
std::optional<std::vector<int64_t>> ParseFrameList(std::string_view text, std::string& message);
// "-fps N -duration MS": the frames at k × 1000 ÷ N ms (rounded to whole
// milliseconds) for every k with a time below MS.
std::optional<std::vector<int64_t>> FrameTimesForRate(std::string_view fps, std::string_view duration,
                                                      std::string& message);
// "WxH" (also "W*H" or "WXH"), sides from 1 to kMaxSide.
std::optional<TSize> ParseFrameSize(std::string_view text, std::string& message);

// The -render request of COMMANDLINE; none, with MESSAGE, when it is incomplete or wrong.
std::optional<TRenderOptions> ParseRenderOptions(TCommandLine& commandLine, std::string& message);

// "frame_" + the time in 8 digits + ".png".
std::string FrameFileName(int64_t time);
// The sound of the rendered span, beside the frames.
inline constexpr std::string_view kSoundFileName = "audio.wav";

}  // namespace zol
