// TCustomNavBar: what the navigation panel needs of a bar drawn from a skin:
// load it from the skin description, give it its buttons (indices into the
// action names the skin offers), its size, the show time and the volume,
// and mouse events in its own pixels. It draws into its bar picture (and
// the video style's exit picture) and reports the changed area through the
// panel's routines, which also load its pictures and take its button
// presses, seeks and volume changes. Engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ini_file.h"
#include "foundation/ref.h"
#include "model/objects/slide_mouse_event.h"
#include "render/geometry.h"
#include "render/pixel_image.h"

namespace zol {

struct TNavBarRoutines {
  std::function<void(const TRect& changed)> barReady;
  std::function<void(const TRect& changed)> exitReady;
  // Button INDEX was pressed: its slot, or -1 play/pause and -2 exit on the video bar.
  std::function<void(int index)> buttonPressed;
  std::function<bool()> running;
  // The picture NAME (relative to nothing: the bar adds its folder); a
  // placeholder when it cannot be read, never none.
  std::function<TRef<TPixelImage>(const std::string& name)> loadPicture;
  std::function<double()> showLength;
  std::function<void(double time)> seek;
  std::function<void(double volume)> setVolume;
  std::function<bool()> overExitHalf;
  // TEXT drawn opaque white on transparent, HEIGHT pixels high (the video
  // bar's time digits); unset: the program's text renderer in the default font.
  std::function<TRef<TPixelImage>(const std::string& text, int height)> textPicture;
};

class TCustomNavBar : public TRefObject {
 public:
  TNavBarRoutines routines;
  bool showBackground = false;
  int hue = 0;

  // The skin's actions usable on buttons (fixed names, lower case).
  const std::vector<std::string>& ActionNames() const { return actionNames_; }
  const std::vector<int>& Buttons() const { return buttons_; }
  TPixelImage* BarPicture() const { return bar_.get(); }
  TPixelImage* ExitPicture() const { return exit_.get(); }
  float Scale() const { return scale_; }

  virtual void Load(TRef<TIniFile> skin, const std::string& folder) = 0;
  virtual void SetButtons(const std::vector<int>& indices) = 0;
  // BUTTON 1 is the left one; X, Y in bar pixels.
  virtual void Mouse(int button, uint8_t modifiers, TMouseEventKind kind, int y, int x) = 0;
  virtual void Tick(double time) = 0;
  virtual void SetVolume(double) {}
  virtual void SetWidth(int) {}
  // Both return the track's end (video style); 0 for the grid style.
  virtual int SetHeight(int) { return 0; }
  virtual int SetScale(float scale) {
    scale_ = scale;
    return 0;
  }

 protected:
  TRef<TPixelImage> LoadPicture(const std::string& name) const;
  std::vector<std::string> actionNames_;
  std::vector<int> buttons_;
  TRef<TPixelImage> bar_;
  TRef<TPixelImage> exit_;
  float scale_ = 1;
};

// Largest bar picture a skin may ask for, pixels: a bar is wide and low.
inline constexpr int kMaxNavBarSide = 8192;
inline constexpr int kMaxNavBarHeight = 1024;

}  // namespace zol
