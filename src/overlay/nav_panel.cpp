/*
 * Opens a navigation skin from the package, creates a video-style or grid-style bar for it and
 * connects the bar's routines back to this panel. SetPlacement must come before Build, because
 * Build sizes the bar from area_ and scale_. Each time the bar reports a redraw, PlaceBar or
 * PlaceExit works out a rectangle in the area and hands a copy of the picture to the setup's
 * callbacks. Mouse events are filtered, scaled into bar pixels and passed to the bar. Any action
 * the bar raises during the call lands in pending_ and is returned.
 */
#include "overlay/nav_panel.h"

#include <cmath>

#include "foundation/case_fold.h"
#include "foundation/log.h"
#include "image/picture.h"
#include "overlay/nav_bar.h"
#include "overlay/video_nav_bar.h"
#include "package/packed_image.h"

namespace zol {
namespace {

// Skin descriptions are typed texts: anything larger is not one.
constexpr int64_t kMaxSkinBytes = 1 << 20;

// Returns null when the image, its bitmap store or its first bitmap is missing. Otherwise it
// returns an ARGB copy of that first bitmap.
TRef<TPixelImage> LoadArgb(TFileAccessor& accessor, const std::string& name) {
  TRef<TPackedImage> image = accessor.LoadImage(name);
  TBitmapStore* store = image ? PictureStore(*image) : nullptr;
  TRef<TPixelImage> pixels = store ? store->GetBitmap(0) : nullptr;
  if (!pixels) return nullptr;
  auto argb = MakeRef<TPixelImage>(pixels->Width(), pixels->Height(), TPixelFormat::kARGB32);
  argb->CopyFrom(*pixels);
  return argb;
}

// The receiver gets its own pixels, separate from the bar's picture that later redraws paint into.
TRef<TPixelImage> Copy(const TPixelImage* picture) {
  if (!picture) return nullptr;
  auto copy = MakeRef<TPixelImage>(picture->Width(), picture->Height(), TPixelFormat::kARGB32);
  copy->CopyFrom(*picture);
  return copy;
}

}  // namespace

void TNavPanel::SetPlacement(const TPlacementAnchor& at, const TRect& area, double scale) {
  at_ = at;
  area_ = area;
  scale_ = scale;
}

bool TNavPanel::Build(const TNavPanelOptions& options) {
  if (!setup_.accessor) return false;
  TRef<TStream> stream = setup_.accessor->OpenStream(options.skin);
  if (!stream) {
    LogText("Navigation skin not found: " + options.skin);
    return false;
  }
  auto skin = MakeRef<TIniFile>();
  try {
    // The size is checked before parsing. Errors thrown while reading are logged and make Build
    // return false.
    if (stream->GetSize() > kMaxSkinBytes) {
      LogText("Navigation skin too large: " + options.skin);
      return false;
    }
    skin->Load(*stream);
  } catch (const std::exception& e) {
    LogText("Navigation skin not read: " + std::string(e.what()));
    return false;
  }
  video_ = skin->ReadBool("Common", "VideoStyle", false);
  exitShown_ = video_ && options.videoExit;
  showLength_ = options.showLength;
  TRef<TCustomNavBar> bar;
  if (video_)
    bar = MakeRef<TVideoNavBar>();
  else
    bar = MakeRef<TNavBar>();
  TNavBarRoutines& r = bar->routines;
  r.barReady = [this](const TRect&) { PlaceBar(); };
  if (exitShown_) r.exitReady = [this](const TRect&) { PlaceExit(); };
  r.buttonPressed = [this](int index) { ButtonPressed(index); };
  TRef<TFileAccessor> accessor = setup_.accessor;
  // The lambda holds its own reference to the accessor, so picture loading does not depend on this
  // panel.
  r.loadPicture = [accessor](const std::string& name) { return LoadArgb(*accessor, name); };
  r.showLength = [this] { return showLength_; };
  r.running = setup_.running;
  // A seek goes back to the engine as the panel's action (code 19).
  r.seek = [this](double time) { pending_ = {TActionCode::GotoTime, int32_t(std::clamp(time, 0.0, 2147483647.0)), {}}; };
  r.setVolume = setup_.setVolume;
  const bool exitShown = exitShown_;
  // The exit-half flag counts only when the exit picture is shown.
  r.overExitHalf = [this, exitShown] { return exitShown && overExitHalf_; };
  bar->showBackground = options.showBackground;
  bar->hue = options.hue;
  // The folder runs up to and including the last backslash. For "skins\\blue\\nav.ini" it is
  // "skins\\blue\\", and a name without a backslash gives an empty folder.
  const size_t slash = options.skin.find_last_of('\\');
  bar->Load(skin, slash == std::string::npos ? std::string() : options.skin.substr(0, slash + 1));
  bar_ = bar;
  bar_->SetWidth(area_.Width());
  if (video_) {
    // The height is scale_ percent of the area height, so an area 600 high at scale 10 gives 60.
    if (options.useVideoScale)
      bar_->SetHeight(int(std::nearbyint(area_.Height() * scale_ * 0.01)));
    else
      bar_->SetScale(float(options.verticalDpi / 96.0));
  }
  std::vector<int> indices;
  // Names are matched to the bar's action names regardless of case. Unknown names are dropped and
  // the order is kept.
  for (const std::string& name : options.buttons) {
    const auto& known = bar_->ActionNames();
    for (size_t i = 0; i < known.size(); ++i)
      if (EqualNoCase(known[i], name)) {
        indices.push_back(int(i));
        break;
      }
  }
  bar_->SetButtons(indices);
  // A tick at time 0 makes the bar draw its running-dependent faces once before any real tick.
  bar_->Tick(0);
  bar_->SetVolume(options.volume);
  return true;
}

void TNavPanel::PlaceBar() {
  const TPixelImage* picture = bar_ ? bar_->BarPicture() : nullptr;
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return;
  if (video_) {
    barRect_ = PlaceInArea({{0, 100}, {0, 100}}, area_, picture->Width(), picture->Height());
  } else {
    // A grid bar's height is scale_ percent of the area height, and its width keeps the picture's
    // proportions. An area 600 high at scale 10 with a 200x40 picture gives 60 high and 300 wide
    // before rounding.
    const int h = RoundEven(area_.Height() * scale_ / 100.0);
    const int w = RoundEven(double(h) * picture->Width() / picture->Height());
    barRect_ = PlaceInArea(at_, area_, w, h);
  }
  if (setup_.barPlaced) setup_.barPlaced(Copy(picture), barRect_);
}

void TNavPanel::PlaceExit() {
  const TPixelImage* picture = bar_ ? bar_->ExitPicture() : nullptr;
  if (!picture || picture->Width() <= 0) return;
  // The exit picture sits at its own size in the area's top-right corner.
  exitRect_ = {area_.right - picture->Width(), area_.top, area_.right, area_.top + picture->Height()};
  if (setup_.exitPlaced) setup_.exitPlaced(Copy(picture), exitRect_);
}

void TNavPanel::ButtonPressed(int index) {
  // In video style, index -1 means pause and -2 means exit. Other indices are button positions.
  if (video_ && index == -1) {
    pending_ = {TActionCode::Pause, 0, {}};
    return;
  }
  if (video_ && index == -2) {
    pending_ = {TActionCode::Exit, 0, {}};
    return;
  }
  const std::vector<int>& buttons = bar_->Buttons();
  if (index < 0 || size_t(index) >= buttons.size()) return;
  const int action = buttons[size_t(index)];
  if (action < 0 || size_t(action) >= bar_->ActionNames().size()) return;
  const std::string& name = bar_->ActionNames()[size_t(action)];
  // Home is sent as a jump to slide 0. A name outside this list raises no action.
  if (name == "home")
    pending_ = {TActionCode::GotoSlide, 0, {}};
  else if (name == "forward")
    pending_ = {TActionCode::NextSlide, 0, {}};
  else if (name == "backward")
    pending_ = {TActionCode::PrevSlide, 0, {}};
  else if (name == "print")
    pending_ = {TActionCode::Print, 0, {}};
  else if (name == "pause")
    pending_ = {TActionCode::Pause, 0, {}};
  else if (name == "help")
    pending_ = {TActionCode::Help, 0, {}};
  else if (name == "exit")
    pending_ = {TActionCode::Exit, 0, {}};
}

bool TNavPanel::Inside(int x, int y) const {
  // An empty rectangle never holds the pointer.
  const auto in = [&](const TRect& r) { return !r.IsEmpty() && x >= r.left && y >= r.top && x < r.right && y < r.bottom; };
  return bar_ && (in(barRect_) || (exitShown_ && in(exitRect_)));
}

void TNavPanel::Tick(double time) {
  if (bar_) bar_->Tick(time);
}

void TNavPanel::SetVolume(double volume) {
  if (bar_) bar_->SetVolume(volume);
}

TZolActionInfo TNavPanel::MouseDown(uint8_t modifiers, int x, int y, TMouseButton button) {
  return Mouse(modifiers, x, y, TMouseEventKind::ButtonDown, int(button));
}
TZolActionInfo TNavPanel::MouseMove(uint8_t modifiers, int x, int y) {
  return Mouse(modifiers, x, y, TMouseEventKind::Move, 0);
}
TZolActionInfo TNavPanel::MouseUp(uint8_t modifiers, int x, int y, TMouseButton button) {
  return Mouse(modifiers, x, y, TMouseEventKind::ButtonUp, int(button));
}

TZolActionInfo TNavPanel::Mouse(uint8_t modifiers, int x, int y, TMouseEventKind kind, int button) {
  // Clearing first means only actions raised by this event are returned.
  pending_ = {};
  if (!bar_) return {};
  const bool inside = Inside(x, y);
  const bool left = button == int(TMouseButton::Left);
  switch (kind) {
    case TMouseEventKind::ButtonDown:
      // A press counts only with the left button, and only when the pointer is inside now or was
      // inside at the last event.
      if ((!inside && !inside_) || !left) {
        inside_ = inside;
        return {};
      }
      break;
    case TMouseEventKind::Move:
      // A move outside is still passed on after a press that began inside, so dragging off a
      // button can release it.
      if (!inside && !inside_ && !pressedInside_) return {};
      break;
    case TMouseEventKind::ButtonUp:
      if ((!inside && !inside_ && !pressedInside_) || !left) return {};
      break;
    case TMouseEventKind::DoubleClick:
      return {};
  }
  // With the exit picture shown, the upper half of the area is sent to the exit picture.
  overExitHalf_ = exitShown_ && y < area_.top + area_.Height() / 2;
  const TRect& rect = overExitHalf_ ? exitRect_ : barRect_;
  const TPixelImage* picture = overExitHalf_ ? bar_->ExitPicture() : bar_->BarPicture();
  if (picture && rect.Width() > 0 && rect.Height() > 0) {
    // Area coordinates are scaled to picture pixels. A rectangle 300 wide over a 200-wide picture
    // maps 150 to 100.
    const int px = int(std::nearbyint(double(x - rect.left) / rect.Width() * picture->Width()));
    const int py = int(std::nearbyint(double(y - rect.top) / rect.Height() * picture->Height()));
    // The left button is passed as 1, the value the bar treats as its pressing button.
    bar_->Mouse(left ? 1 : button, modifiers, kind, py, px);
  }
  if (kind == TMouseEventKind::ButtonDown) pressedInside_ = true;
  if (kind == TMouseEventKind::ButtonUp) pressedInside_ = false;
  inside_ = inside;
  // A pointer inside with no action still returns PanelTookMouse.
  if (inside && !pending_) pending_ = {TActionCode::PanelTookMouse, 0, {}};
  return pending_;
}

}  // namespace zol
