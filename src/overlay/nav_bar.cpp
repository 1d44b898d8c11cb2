/*
 * Builds a grid-style navigation bar from a parsed skin description and keeps its picture up to
 * date. Load reads the grid's size, the cell that holds the buttons, each cell's texture and the
 * skin's action sections, then calls Layout. SetButtons then builds one object per chosen action,
 * lays everything out again and redraws. Layout, SetState and Tick add rectangles to changed_
 * through MarkChanged. Redraw paints only that area into bar_, reports it through
 * routines.barReady and empties changed_. Mouse turns pointer events in bar pixels into button
 * states and button presses.
 */
#include "overlay/nav_bar.h"

#include <algorithm>

#include "foundation/assertion.h"
#include "foundation/case_fold.h"
#include "overlay/nav_pixels.h"
#include "overlay/skin_values.h"
#include "package/load_yield.h"

namespace zol {
namespace {

// An empty side gives way to the other one, so starting from an empty changed_ the first rectangle
// is taken as it is.
TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Meets(const TRect& a, const TRect& b) {
  return !a.Intersect(b).IsEmpty();
}

// A rectangle a skin may use: no side beyond the largest bar.
TRect Bounded(const TRect& r) {
  // Fails the internal check for a negative side, or for a side wider than kMaxNavBarSide or
  // taller than kMaxNavBarHeight.
  if (r.Width() > kMaxNavBarSide || r.Height() > kMaxNavBarHeight || r.Width() < 0 || r.Height() < 0)
    ZOL_CHECK_FAILED("Bounds too large: " + std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
  return r;
}

}  // namespace

const std::vector<std::string>& TNavBar::KnownActions() {
  // Action indices stored in buttons_ point into actionNames_, not into this list, so this order
  // only limits which names are accepted.
  static const std::vector<std::string> names = {"home", "backward", "forward", "pause", "print", "help", "exit"};
  return names;
}

TRef<TPixelImage> TNavBar::Cut(const std::string& name, const TRect& bounds, bool gray) {
  // Picture names are taken relative to the skin's folder, and the bounds must pass Bounded first.
  return cache_->Cut(folder_ + name, Bounded(bounds), gray);
}

void TNavBar::Load(TRef<TIniFile> tree, const std::string& folder) {
  skin_ = std::move(tree);
  const TIniFile& skin = *skin_;
  folder_ = folder;
  // Pictures are fetched through LoadPicture by name, and the cache is rebuilt on every Load.
  cache_ = MakeRef<TBmpCache>([this](const std::string& name) { return LoadPicture(name); });
  actionNames_.clear();
  for (int i = 0; i < skin.SectionCount(); ++i) {
    const TIniSection* section = skin.SectionAt(i);
    if (!section) continue;
    const std::string& name = section->Name();
    // Only sections named "ACTION-" plus at least one more character, in any case, are considered.
    // Their names enter actionNames_ in the order the sections appear in the skin.
    if (name.size() <= 7 || !EqualNoCase(name.substr(0, 7), "ACTION-")) continue;
    for (const std::string& known : KnownActions())
      if (EqualNoCase(name.substr(7), known)) actionNames_.push_back(known);
  }
  cols_ = skin.ReadInt("Common", "ColsCount", 0);
  rows_ = skin.ReadInt("Common", "RowsCount", 0);
  // Either count may be zero, which gives an empty grid. Either one above kMaxCells fails the
  // check.
  if (cols_ < 0 || rows_ < 0 || cols_ > kMaxCells || rows_ > kMaxCells)
    ZOL_CHECK_FAILED("Too many cells: " + std::to_string(cols_) + "x" + std::to_string(rows_));
  const std::vector<std::string> cell = SplitSkinList(skin.ReadString("CellWithObjects", "Cell", ""));
  if (cell.size() != 2) ZOL_CHECK_FAILED("Incorrect number of parameters in field \"Cell\"");
  // These are 1-based column and row numbers. Layout uses them only when they fall inside the
  // grid.
  cellCol_ = SkinInt(cell[0], 1);
  cellRow_ = SkinInt(cell[1], 1);
  offLeft_ = skin.ReadInt("CellWithObjects", "LeftOffset", 0);
  offTop_ = skin.ReadInt("CellWithObjects", "TopOffset", 0);
  offRight_ = skin.ReadInt("CellWithObjects", "RightOffset", 0);
  offBottom_ = skin.ReadInt("CellWithObjects", "BottomOffset", 0);
  // Clamping keeps the offset sums in Layout and the object positions within the bar's size range.
  for (int* v : {&offLeft_, &offTop_, &offRight_, &offBottom_}) *v = std::clamp(*v, -kMaxNavBarSide, kMaxNavBarSide);
  // Cells are stored column by column, cols_ times rows_ of them. This is empty when either count
  // is zero.
  cells_.assign(size_t(cols_) * size_t(rows_), {});
  for (int c = 1; c <= cols_; ++c)
    for (int r = 1; r <= rows_; ++r) {
      const std::string section = "Cell(" + std::to_string(c) + ":" + std::to_string(r) + ")";
      const std::vector<std::string> b = SplitSkinList(skin.ReadString(section, "Bounds", ""));
      if (b.size() != 4) ZOL_CHECK_FAILED("Incorrect number of parameters in field \"Bounds\" in [" + section + "]");
      const int x = SkinInt(b[0]), y = SkinInt(b[1]), w = SkinInt(b[2]), h = SkinInt(b[3]);
      // For example, with 2 rows, section Cell(2:1) goes to index 1 * 2 + 0 = 2.
      TNavCell& target = cells_[size_t(c - 1) * size_t(rows_) + size_t(r - 1)];
      // Bounds is read as "x, y, width, height" and becomes the rectangle from (x, y) to (x +
      // width, y + height).
      target.bounds = Bounded({x, y, x + w, y + h});
      target.texture = Cut(skin.ReadString(section, "flnm_Texture", ""), target.bounds, false);
      // This is the cell's own size. Layout takes column widths from the cells of row 1 and row
      // heights from the cells of column 1.
      target.width = w;
      target.height = h;
      LoadYield();
    }
  // Objects from a previous SetButtons are dropped, because their action indices refer to the old
  // action list.
  objects_.clear();
  Layout();
}

void TNavBar::SetButtons(const std::vector<int>& indices) {
  if (!skin_) return;
  // At most Objects/Count buttons are used, and a negative count is read as zero.
  const int count = std::min<int>(int(indices.size()), std::max(skin_->ReadInt("Objects", "Count", 0), 0));
  buttons_.assign(indices.begin(), indices.begin() + count);
  objects_.clear();
  for (int n = 1; n <= count; ++n) {
    const int action = buttons_[size_t(n - 1)];
    // An out-of-range action index is skipped, so objects_ can be shorter than buttons_.
    if (action < 0 || size_t(action) >= actionNames_.size()) continue;
    const std::string object = "Object" + std::to_string(n);
    const std::string section = "Action-" + actionNames_[size_t(action)];
    TNavObject o;
    o.action = action;
    o.shift = std::clamp(skin_->ReadInt(object, "ShiftPressed", 0), -256, 256);
    o.grayNormal = skin_->ReadBool(object, "GrayNormal", false);
    o.space = std::clamp(skin_->ReadInt(object, "Space", 0), -kMaxNavBarSide, kMaxNavBarSide);
    const std::string normalBounds = skin_->ReadString(section, "BtnTextureNormalBounds", "");
    const std::string normalName = skin_->ReadString(section, "flnm_BtnTextureNormal", "");
    const std::string bgBounds = skin_->ReadString(section, "BgTextureNormalBounds", "");
    const std::string bgName = skin_->ReadString(section, "flnm_BgTextureNormal", "");
    static const char* kStates[3] = {"Normal", "Hover", "Pressed"};
    const std::string normalPlay = skin_->ReadString(section, "flnm_BtnTextureNormalPlay", "");
    o.hasPlay = !normalPlay.empty();
    // For Hover and Pressed, every key that is missing falls back to its Normal value.
    for (int s = 0; s < 3; ++s) {
      const std::string state = kStates[s];
      const TRect faceBounds = SkinButtonBounds(
          s == 0 ? normalBounds : skin_->ReadString(section, "BtnTexture" + state + "Bounds", normalBounds));
      const std::string faceName =
          s == 0 ? normalName : skin_->ReadString(section, "flnm_BtnTexture" + state, normalName);
      const TRect backBounds =
          SkinButtonBounds(s == 0 ? bgBounds : skin_->ReadString(section, "BgTexture" + state + "Bounds", bgBounds));
      const std::string backName = s == 0 ? bgName : skin_->ReadString(section, "flnm_BgTexture" + state, bgName);
      // Only the normal face, and the normal play face, are turned grey, and only when GrayNormal
      // is set.
      o.faces[s].button = Cut(faceName, faceBounds, s == 0 && o.grayNormal);
      o.faces[s].background = Cut(backName, backBounds, false);
      if (o.hasPlay) {
        const std::string playName =
            s == 0 ? normalPlay : skin_->ReadString(section, "flnm_BtnTexture" + state + "Play", normalPlay);
        o.play[s] = Cut(playName, faceBounds, s == 0 && o.grayNormal);
      }
      if (s == 0) {
        // The object's size comes from its normal background's bounds, not from its face.
        o.width = backBounds.Width();
        o.height = backBounds.Height();
      }
      LoadYield();
    }
    objects_.push_back(std::move(o));
  }
  Layout();
  Redraw();
}

void TNavBar::Layout() {
  std::vector<int> widths(size_t(cols_), 0), heights(size_t(rows_), 0);
  // A grid without rows (or columns) has no cells to take sizes from.
  if (!cells_.empty()) {
    // Row-1 cells supply the column widths and column-1 cells supply the row heights.
    for (int c = 1; c <= cols_; ++c) widths[size_t(c - 1)] = cells_[size_t(c - 1) * size_t(rows_)].width;
    for (int r = 1; r <= rows_; ++r) heights[size_t(r - 1)] = cells_[size_t(r - 1)].height;
  }
  const bool cellKnown = cellCol_ >= 1 && cellCol_ <= cols_ && cellRow_ >= 1 && cellRow_ <= rows_;
  // The button cell's column width becomes the offsets plus each object's width and space, and its
  // row height becomes the offsets plus the first object's height. For example, offsets 4 and 4
  // with two objects of width 20 and space 2 give 52.
  if (!objects_.empty() && cellKnown) {
    int64_t width = int64_t(offLeft_) + offRight_;
    for (const TNavObject& o : objects_) width += int64_t(o.width) + o.space;
    const int64_t height = int64_t(offTop_) + offBottom_ + objects_.front().height;
    widths[size_t(cellCol_ - 1)] = int(std::clamp<int64_t>(width, 0, kMaxNavBarSide));
    heights[size_t(cellRow_ - 1)] = int(std::clamp<int64_t>(height, 0, kMaxNavBarSide));
  }
  int64_t x = 0;
  std::vector<int> colLeft(static_cast<size_t>(cols_)), rowTop(static_cast<size_t>(rows_));
  // Column lefts are running sums. Widths of 10, 52 and 10 give lefts 0, 10 and 62 and a total of
  // 72.
  for (int c = 0; c < cols_; ++c) colLeft[size_t(c)] = int(x), x += widths[size_t(c)];
  int64_t y = 0;
  for (int r = 0; r < rows_; ++r) rowTop[size_t(r)] = int(y), y += heights[size_t(r)];
  // The sums are kept in 64 bits so that the size check sees the true total before it is narrowed
  // to int.
  if (x > kMaxNavBarSide || y > kMaxNavBarHeight || x < 0 || y < 0)
    ZOL_CHECK_FAILED("Navigation bar too large: " + std::to_string(x) + "x" + std::to_string(y));
  total_ = {int(x), int(y)};
  for (int c = 0; c < cols_; ++c)
    for (int r = 0; r < rows_; ++r) {
      TNavCell& cell = cells_[size_t(c) * size_t(rows_) + size_t(r)];
      cell.left = colLeft[size_t(c)];
      cell.top = rowTop[size_t(r)];
      cell.width = widths[size_t(c)];
      cell.height = heights[size_t(r)];
    }
  if (cellKnown) {
    // Objects sit in a row from the cell's left offset, each one width plus space after the one
    // before, all at the same top.
    int bx = colLeft[size_t(cellCol_ - 1)] + offLeft_;
    const int by = rowTop[size_t(cellRow_ - 1)] + offTop_;
    for (TNavObject& o : objects_) {
      o.left = bx;
      o.top = by;
      bx += o.width + o.space;
    }
  }
  // Any layout change repaints the whole bar.
  MarkChanged({0, 0, total_.width, total_.height});
}

void TNavBar::MarkChanged(const TRect& r) {
  changed_ = Union(changed_, r);
}

void TNavBar::Redraw() {
  // A new or resized picture makes the whole bar dirty, whatever changed_ held before.
  if (!bar_ || bar_->Width() != total_.width || bar_->Height() != total_.height) {
    bar_ = MakeRef<TPixelImage>(total_.width, total_.height, TPixelFormat::kARGB32);
    changed_ = {0, 0, total_.width, total_.height};
  }
  // Clipping to the bar drops any part of changed_ that lies outside it. An empty result just
  // clears it.
  const TRect r = changed_.Intersect({0, 0, total_.width, total_.height});
  if (r.IsEmpty()) {
    changed_ = {};
    return;
  }
  // The area is cleared to transparent first, because textures and faces are blended over it
  // rather than copied.
  bar_->FillRect(r, 0);
  if (showBackground)
    for (const TNavCell& cell : cells_) {
      const TRect area{cell.left, cell.top, cell.left + cell.width, cell.top + cell.height};
      if (cell.texture && Meets(area, r)) TilePicture(*bar_, *cell.texture, area, r);
    }
  LoadYield();
  // With no running routine the show counts as running, so play faces appear only while the
  // routine reports it stopped.
  const bool running = routines.running ? routines.running() : true;
  for (const TNavObject& o : objects_) {
    if (!Meets(o.Rect(), r)) continue;
    // Clamping keeps any state value within the three faces.
    const int s = std::clamp(o.state, 0, 2);
    if (o.faces[s].background) BlendPicture(*bar_, *o.faces[s].background, o.left, o.top, r);
    const TPixelImage* face = o.hasPlay && !running ? o.play[s].get() : o.faces[s].button.get();
    const TPixelImage* normal = o.faces[0].button.get();
    if (face && normal) {
      const int shift = s == 2 ? o.shift : 0;
      // Every state is centred by the normal face's size, so faces do not jump between states. An
      // object 40 wide with a 30-wide normal face puts the face at 5, or at 7 when pressed with
      // shift 2.
      const int x = o.left + (o.width - normal->Width()) / 2 + shift;
      const int y = o.top + (o.height - normal->Height()) / 2 + shift;
      BlendPicture(*bar_, *face, x, y, r);
    }
  }
  if (hue != 0) RotateHue(*bar_, r, hue);
  LoadYield();
  if (routines.barReady) routines.barReady(r);
  changed_ = {};
}

// Returns the first object whose rectangle holds the point, or -1 when none does.
int TNavBar::ObjectAt(int x, int y) const {
  for (size_t i = 0; i < objects_.size(); ++i) {
    const TRect r = objects_[i].Rect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return int(i);
  }
  return -1;
}

void TNavBar::SetState(int index, int state) {
  TNavObject& o = objects_[size_t(index)];
  if (o.state == state) return;
  // A pressed face moves: the area it moves into changes too.
  TRect area = o.Rect();
  // A positive shift widens the dirty area on entering or leaving the pressed state, so the moved
  // face's old and new pixels both repaint.
  if (o.state == 2 || state == 2) area.right += std::max(o.shift, 0), area.bottom += std::max(o.shift, 0);
  o.state = state;
  MarkChanged(area);
}

// Coordinates arrive as y before x. Only button 1 presses.
void TNavBar::Mouse(int button, uint8_t, TMouseEventKind kind, int y, int x) {
  const bool inside = bar_ && x >= 0 && y >= 0 && x < total_.width && y < total_.height;
  const int under = ObjectAt(x, y);
  switch (kind) {
    case TMouseEventKind::ButtonDown:
      if (button != 1 || !inside) return;
      pressed_ = true;
      pressedIndex_ = under;
      // The object under the pointer becomes pressed and every other one normal. A press on no
      // object leaves them all normal.
      for (size_t i = 0; i < objects_.size(); ++i) SetState(int(i), int(i) == under ? 2 : 0);
      break;
    case TMouseEventKind::ButtonUp: {
      if (button != 1) return;
      // A release outside the bar is ignored unless the bar was hovered.
      if (!inside && !hovering_) return;
      hovering_ = false;
      const int was = pressedIndex_;
      pressed_ = false;
      pressedIndex_ = -1;
      // The press counts only when the button is released over the same object it went down on.
      if (was >= 0 && was == under && routines.buttonPressed) routines.buttonPressed(was);
      // After a release the hover states are brought up to date like any move.
      [[fallthrough]];
    }
    case TMouseEventKind::Move:
      if (pressed_ || inside) {
        hovering_ = true;
        for (size_t i = 0; i < objects_.size(); ++i)
          SetState(int(i), int(i) != under ? 0 : (pressed_ && pressedIndex_ == under ? 2 : pressed_ ? 0 : 1));
      } else if (hovering_) {
        hovering_ = false;
        for (size_t i = 0; i < objects_.size(); ++i) SetState(int(i), 0);
      }
      break;
    case TMouseEventKind::DoubleClick:
      return;
  }
  Redraw();
}

void TNavBar::Tick(double) {
  const bool running = routines.running ? routines.running() : true;
  // The first tick always passes. After that, a tick does work only when the running state flips.
  if (!firstTick_ && running == lastRunning_) return;
  firstTick_ = false;
  lastRunning_ = running;
  for (const TNavObject& o : objects_)
    if (o.hasPlay) {
      MarkChanged(o.Rect());
      Redraw();
      return;
    }
}

}  // namespace zol
