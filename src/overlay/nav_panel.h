// TNavPanel: the navigation panel of a show: it builds its bar from the
// skin description the package carries (grid or video style), places the
// bar picture (and the video style's exit picture) in its area, hands both
// to the overlay whenever they change, and turns mouse events over them into
// action records (a button's action, seeks, or "taken"). Owned by the
// overlay; engine thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/objects/zol_action_info.h"
#include "overlay/custom_nav_bar.h"
#include "overlay/overlay_placement.h"
#include "package/file_accessor.h"

namespace zol {

struct TNavPanelSetup {
  TRef<TFileAccessor> accessor;
  std::function<bool()> running;
  std::function<void(double time)> seek;
  std::function<void(double volume)> setVolume;
  // A new picture of the bar or the exit button at its place, output pixels.
  std::function<void(TRef<TPixelImage> picture, const TRect& place)> barPlaced;
  std::function<void(TRef<TPixelImage> picture, const TRect& place)> exitPlaced;
};

struct TNavPanelOptions {
  std::string skin;  // name of the skin description in the package
  bool videoExit = true;
  bool useVideoScale = false;
  double volume = 1;
  double showLength = 0;
  std::vector<std::string> buttons;  // action names, in order
  bool showBackground = false;
  int hue = 0;
  int verticalDpi = 96;
};

class TNavPanel : public TRefObject {
 public:
  explicit TNavPanel(TNavPanelSetup setup) : setup_(std::move(setup)) {}

  void SetPlacement(const TPlacementAnchor& at, const TRect& area, double scale);
  // Builds the bar; false (no bar) when the skin cannot be opened. Faults
  // of the skin pass as internal-check failures.
  bool Build(const TNavPanelOptions& options);
  void Tick(double time);
  void SetVolume(double volume);

  TZolActionInfo MouseDown(uint8_t modifiers, int x, int y, TMouseButton button);
  TZolActionInfo MouseMove(uint8_t modifiers, int x, int y);
  TZolActionInfo MouseUp(uint8_t modifiers, int x, int y, TMouseButton button);
  bool Inside(int x, int y) const;
  bool PointerInside() const { return inside_; }
  bool HasBar() const { return bool(bar_); }
  TCustomNavBar* Bar() const { return bar_.get(); }
  const TRect& BarRect() const { return barRect_; }
  const TRect& ExitRect() const { return exitRect_; }
  bool VideoStyle() const { return video_; }

 private:
  TZolActionInfo Mouse(uint8_t modifiers, int x, int y, TMouseEventKind kind, int button);
  void PlaceBar();
  void PlaceExit();
  void ButtonPressed(int index);

  TNavPanelSetup setup_;
  TRef<TCustomNavBar> bar_;
  TRect barRect_, exitRect_;
  TPlacementAnchor at_;
  TRect area_;
  double scale_ = 10;
  bool video_ = false;
  bool exitShown_ = false;
  bool pressedInside_ = false;
  bool inside_ = false;
  bool overExitHalf_ = false;
  TZolActionInfo pending_;
  double showLength_ = 0;
};

}  // namespace zol
