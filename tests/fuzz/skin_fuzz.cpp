// libFuzzer target for navigation skin descriptions: any bytes, read as a
// project text, loaded by the grid or the video-style bar (as the text's
// Common/VideoStyle says), given buttons, a size, times and mouse events.
// Faults of the description end in the skin's internal-check failures;
// nothing else may escape, crash, hang or take unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/assertion.h"
#include "overlay/nav_bar.h"
#include "overlay/video_nav_bar.h"

namespace zol {
namespace {

// A small picture per name, its size and colours taken from the name.
TRef<TPixelImage> Picture(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  auto p = MakeRef<TPixelImage>(int(h % 61) + 1, int((h >> 8) % 41) + 1, TPixelFormat::kARGB32);
  p->Fill(h | 0x40000000u);
  return p;
}

void Exercise(TCustomNavBar& bar, const TRef<TIniFile>& skin, bool turnHue) {
  bar.routines.loadPicture = Picture;
  bar.routines.running = [] { return true; };
  bar.routines.showLength = [] { return 3700000.0; };
  bar.routines.buttonPressed = [](int) {};
  bar.routines.seek = [](double) {};
  bar.routines.setVolume = [](double) {};
  bar.routines.overExitHalf = [] { return false; };
  bar.routines.barReady = [](const TRect&) {};
  bar.routines.exitReady = [](const TRect&) {};
  // Digits of the digit height without the font machinery, which has its own target.
  bar.routines.textPicture = [](const std::string& text, int height) {
    return MakeRef<TPixelImage>(int(text.size()) * (height / 2 + 1), height, TPixelFormat::kARGB32);
  };
  bar.hue = turnHue ? 40 : 0;
  bar.showBackground = true;
  bar.Load(skin, "skin\\");
  bar.SetWidth(320);
  bar.SetScale(1);
  bar.SetButtons({0, 1, 2, 3, 4, 5, 6, 1, 0});
  bar.Tick(1000);
  bar.SetVolume(0.5);
  for (int i = 0; i < 2; ++i) {
    const int x = 7 + i * 37, y = 3 + i * 5;
    bar.Mouse(1, 0, TMouseEventKind::Move, y, x);
    bar.Mouse(1, 0, TMouseEventKind::ButtonDown, y, x);
    bar.Mouse(1, 0, TMouseEventKind::Move, y, x + 20);
    bar.Mouse(1, 0, TMouseEventKind::ButtonUp, y, x + 20);
  }
  bar.Tick(5000);
}

}  // namespace
}  // namespace zol

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zol;
  if (size > 1 << 16) return 0;
  // Numbers of more than three digits only make the pictures larger (their
  // limits are checked by the bars): they cost time and find nothing new.
  int digits = 0;
  for (size_t i = 0; i < size; ++i) {
    digits = data[i] >= '0' && data[i] <= '9' ? digits + 1 : 0;
    if (digits > 3) return 0;
  }
  auto skin = MakeRef<TIniFile>();
  skin->Load(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    TRef<TCustomNavBar> bar;
    if (skin->ReadBool("Common", "VideoStyle", false))
      bar = MakeRef<TVideoNavBar>();
    else
      bar = MakeRef<TNavBar>();
    Exercise(*bar, skin, size > 0 && (data[0] & 1));
  } catch (const EAssertion&) {
    // The skin's own fault texts.
  }
  return 0;
}
