// TNavBar: the grid-style navigation bar: a grid of background cells cut
// from the skin's pictures, and in one cell a row of buttons, one per
// action the show names and the skin offers, with normal, hover and pressed
// faces and backgrounds (and play faces shown while the show is paused).
// It redraws only the changed rectangle and reports it. Engine thread.
#pragma once

#include <string>
#include <vector>

#include "overlay/bmp_cache.h"
#include "overlay/custom_nav_bar.h"

namespace zol {

struct TNavCell {
  TRef<TPixelImage> texture;
  TRect bounds;  // in its source picture
  int left = 0, top = 0, width = 0, height = 0;
};

struct TNavFace {
  TRef<TPixelImage> button, background;
};

struct TNavObject {
  int state = 0;  // 0 normal, 1 hover, 2 pressed
  int action = -1;  // index into the bar's action names
  TNavFace faces[3];
  TRef<TPixelImage> play[3];
  bool hasPlay = false;
  int left = 0, top = 0, width = 0, height = 0;
  int space = 0;
  int shift = 0;  // pixels the face moves right and down while pressed
  bool grayNormal = false;
  TRect Rect() const { return {left, top, left + width, top + height}; }
};

class TNavBar : public TCustomNavBar {
 public:
  // The action names a grid skin may offer, in their fixed order.
  static const std::vector<std::string>& KnownActions();

  void Load(TRef<TIniFile> skin, const std::string& folder) override;
  void SetButtons(const std::vector<int>& indices) override;
  void Mouse(int button, uint8_t modifiers, TMouseEventKind kind, int y, int x) override;
  void Tick(double time) override;

  const std::vector<TNavObject>& Objects() const { return objects_; }
  TSize TotalSize() const { return total_; }
  // Draws what changed and reports it (the panel calls it after changes).
  void Redraw();

  // Grid sides a skin may ask for.
  static constexpr int kMaxCells = 64;

 private:
  void Layout();
  void MarkChanged(const TRect& r);
  int ObjectAt(int x, int y) const;
  void SetState(int index, int state);
  TRef<TPixelImage> Cut(const std::string& name, const TRect& bounds, bool gray);

  TRef<TIniFile> skin_;
  std::string folder_;
  int cols_ = 0, rows_ = 0;
  int cellCol_ = 1, cellRow_ = 1;
  int offLeft_ = 0, offTop_ = 0, offRight_ = 0, offBottom_ = 0;
  std::vector<TNavCell> cells_;  // column-major: (c - 1) * rows + (r - 1)
  std::vector<TNavObject> objects_;
  TRef<TBmpCache> cache_;
  TSize total_;
  TRect changed_;
  bool pressed_ = false;
  int pressedIndex_ = -1;
  bool hovering_ = false;
  bool lastRunning_ = false;
  bool firstTick_ = true;
};

}  // namespace zol
