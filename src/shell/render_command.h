// The -render command: draws frames of the command line's show without a
// window and writes them as PNG files, one per show time asked for. Main
// thread; the frames are drawn on it too.
#pragma once

namespace zol {

class TCommandLine;

// Exit codes of the -render command besides 0 (every frame written).
enum class TRenderExit : int {
  BadRequest = 1,     // the options are incomplete or wrong
  ShowNotOpened = 2,  // the show cannot be opened (as for -info)
  OutputFailed = 3,   // the folder cannot be made, a frame or the sound not written
  DrawingFailed = 4,  // no headless graphics device, or a frame not drawn
};

// `SHOW -render DIR (-frames T1,T2,... | -fps N -duration MS) [-size WxH]`:
// writes DIR/frame_<ms, 8 digits>.png for every time; the size defaults to
// the show's design size. Then DIR/audio.wav: the show's music over the
// span from the earliest frame to the latest (-frames) or from 0 to the
// duration (-fps), silence where there is none. Prints a line naming the
// folder when done; messages go to standard error. Gives the process's
// exit code.
int RunRenderCommand(TCommandLine& commandLine);

}  // namespace zol
