/*
 * Draws and drives a video-player style bar from a skin: pause/play, custom buttons, a seek track
 * with time digits, a sound button and a volume line. Load reads design sizes and pictures, and
 * SetHeight or SetScale fixes the scale through Fit. SetButtons prepares the digit glyphs and the
 * stretched background, then draws the bar and a separate square exit picture. Before SetButtons,
 * Mouse ignores events and Tick only records the time. marks_ holds per-part states that pick a
 * strip: 0 normal, 1 hover, 2 pressed.
 */
#include "overlay/video_nav_bar.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/assertion.h"
#include "foundation/log.h"
#include "overlay/nav_pixels.h"
#include "overlay/overlay_placement.h"
#include "overlay/skin_values.h"
#include "text/text_renderer.h"

namespace zol {
namespace {

// Cells of the button strips: play, pause, sound on and sound off. Custom buttons use cell 4 plus
// their index, and the exit glyph is cell 6.
constexpr int kPlay = 0, kPause = 1, kSoundOn = 2, kSoundOff = 3, kExit = 6;
constexpr const char* kPixels = "Pixel positions";

// Missing parts read as 0.
void Pair(const TIniFile& skin, const char* key, int& a, int& b) {
  const std::vector<std::string> parts = SplitSkinList(skin.ReadString(kPixels, key, ""));
  a = parts.size() > 0 ? SkinInt(parts[0]) : 0;
  b = parts.size() > 1 ? SkinInt(parts[1]) : 0;
}

// Design sizes a skin may give.
int Design(int v) {
  return std::clamp(v, 0, kMaxNavBarHeight);
}

// Pads to two digits: 7 gives "07", and values from 10 up print as they are.
std::string TwoDigits(int64_t v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

// Only two actions exist, so SetButtons keeps indices 0 and 1 only.
TVideoNavBar::TVideoNavBar() {
  actionNames_ = {"backward", "forward"};
}

void TVideoNavBar::Load(TRef<TIniFile> tree, const std::string& folder) {
  skin_ = std::move(tree);
  const TIniFile& skin = *skin_;
  // A skin at the package's top has no folder at all; any other folder ends
  // with its separator.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') ZOL_CHECK_FAILED("Path delimiter nof found!");
  int ignored = 0;
  // Only the second BarSize value, the height, is used.
  Pair(skin, "BarSize", ignored, barHeight_);
  trackHeight_ = Design(SkinInt(skin.ReadString(kPixels, "TrackHeight", "")));
  Pair(skin, "BtnSize", btnW_, btnH_);
  Pair(skin, "DigitSize", digitW_, digitH_);
  volumeLength_ = Design(SkinInt(skin.ReadString(kPixels, "VolumeControlLength", "")));
  // Every design size is clamped after reading, so a negative value becomes 0.
  barHeight_ = Design(barHeight_), btnW_ = Design(btnW_), btnH_ = Design(btnH_);
  digitW_ = Design(digitW_), digitH_ = Design(digitH_);
  // The spaces between parts stay in design pixels; Geometry adds them unscaled.
  const auto space = [&](const char* key) { return Design(SkinInt(skin.ReadString(kPixels, key, ""))); };
  leftSpace_ = space("LeftSpace");
  buttonsTrack_ = space("ButtonsTrackSpace");
  trackDigits_ = space("TrackDigitsSpace");
  digitsSound_ = space("DigitsSoundBtnSpace");
  soundVolume_ = space("SoundBtnTrackSpace");
  rightSpace_ = space("RightSpace");
  bgLeft_ = Design(skin.ReadInt("Common", "BgLeft", 0));
  bgRight_ = Design(skin.ReadInt("Common", "BgRight", 0));
  lineLeft_ = Design(skin.ReadInt("Common", "TrackLineLeft", 0));
  lineRight_ = Design(skin.ReadInt("Common", "TrackLineRight", 0));
  // Picture names are relative to FOLDER, which is why FOLDER must end in a separator.
  back_ = LoadPicture(folder + skin.ReadString("Common", "flnm_back", ""));
  line_ = LoadPicture(folder + skin.ReadString("Trackbar", "flnm_Line", ""));
  knob_ = LoadPicture(folder + skin.ReadString("Trackbar", "flnm_Polzun", ""));
  strips_[0] = LoadPicture(folder + skin.ReadString("Buttons", "flnm_Normal", ""));
  strips_[1] = LoadPicture(folder + skin.ReadString("Buttons", "flnm_Hover", ""));
  strips_[2] = LoadPicture(folder + skin.ReadString("Buttons", "flnm_Click", ""));
  loaded_ = true;
}

int TVideoNavBar::Scaled(double v) const {
  // No part of a bar is higher or wider than a bar may be.
  const double scaled = v * scale_;
  // This test also catches NaN, which gives 0. Example: a 30-pixel design at scale 0.5 gives 15.
  if (!(scaled > 0)) return 0;
  return RoundEven(std::min(scaled, double(kMaxNavBarHeight)));
}

// Lays the parts out left to right: LeftSpace, the pause/play button and N custom buttons,
// ButtonsTrackSpace, the track, then room for 12 digit widths (18 once the length reaches an
// hour). After that come DigitsSoundBtnSpace, the sound button, SoundBtnTrackSpace, the volume
// line and RightSpace. Example: 2 custom buttons of width 20, with LeftSpace 5 and
// ButtonsTrackSpace 10, start the track at 75.
TVideoNavBar::TGeometry TVideoNavBar::Geometry() const {
  TGeometry g;
  const int n = int(buttons_.size());
  g.height = Scaled(barHeight_);
  g.button = Scaled(btnW_);
  g.buttonHeight = Scaled(btnH_);
  g.digit = Scaled(digitW_);
  g.digitHeight = Scaled(digitH_);
  g.knob = knob_ ? Scaled(knob_->Width()) : 0;
  g.knobHeight = knob_ ? Scaled(knob_->Height()) : 0;
  g.trackLine = Scaled(trackHeight_);
  const int volume = Scaled(volumeLength_);
  g.trackStart = g.button * (n + 1) + leftSpace_ + buttonsTrack_;
  g.digitsRight = width_ - rightSpace_ - volume - soundVolume_ - g.button - digitsSound_;
  g.trackEnd = g.digitsRight - g.digit * (hours_ ? 18 : 12);
  g.digitsLeft = g.trackEnd + trackDigits_;
  g.sound = g.digitsRight + digitsSound_;
  g.volumeStart = width_ - rightSpace_ - volume;
  g.volumeEnd = width_ - rightSpace_;
  return g;
}

int TVideoNavBar::Fit() {
  // The length is fetched only while still unknown. A length of 3600000 ms or more switches the
  // digits to hours.
  if (length_ <= 0 && routines.showLength) length_ = std::max(routines.showLength(), 0.0);
  hours_ = length_ >= 3600000;
  TGeometry g = Geometry();
  // When even the knob cannot fit, the bar is marked too small for good: every setter then returns
  // 0 and nothing is drawn.
  if (g.trackStart + g.knob >= g.trackEnd) {
    tooSmall_ = true;
    return g.trackEnd;
  }
  // Otherwise the scale is halved, up to 40 times, until the track has more than 100 pixels beyond
  // the knob. The spaces are unscaled, so halving shrinks only the scaled parts.
  for (int i = 0; i < 40 && !(g.trackStart + g.knob + 100 < g.trackEnd); ++i) {
    scale_ /= 2;
    g = Geometry();
  }
  return g.trackEnd;
}

int TVideoNavBar::SetHeight(int pixels) {
  if (tooSmall_) return 0;
  // Scale is the wanted height over the design height: 60 pixels on a 30-pixel design gives 2. A
  // zero design height gives scale 1.
  scale_ = barHeight_ > 0 ? float(std::clamp(pixels, 0, kMaxNavBarHeight)) / float(barHeight_) : 1.0f;
  return Fit();
}

int TVideoNavBar::SetScale(float scale) {
  if (tooSmall_) return 0;
  // A non-finite scale becomes 1; any other is clamped to 0..64.
  scale_ = std::isfinite(scale) ? std::clamp(scale, 0.0f, 64.0f) : 1.0f;
  return Fit();
}

void TVideoNavBar::SetButtons(const std::vector<int>& indices) {
  if (tooSmall_ || !loaded_) return;
  buttons_.clear();
  for (int i : indices)
    if (i >= 0 && size_t(i) < actionNames_.size()) buttons_.push_back(i);
  // marks_ order: 0 pause/play, 1 sound, 2 exit, then one per custom button.
  marks_.assign(3 + buttons_.size(), 0);
  if (routines.showLength) length_ = std::max(routines.showLength(), 0.0);
  hours_ = length_ >= 3600000;
  // Checked again because the buttons and the length change the layout.
  if (Geometry().trackStart + Geometry().knob >= Geometry().trackEnd) {
    tooSmall_ = true;
    return;
  }
  // The digit glyphs, white on transparent, at the digit height.
  static const char* kGlyphs[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", " / "};
  const TGeometry g = Geometry();
  // With a textPicture routine, the glyphs come from it. Otherwise each glyph is rendered once at
  // scale 1 to measure, then again scaled to the digit height: a 16-pixel line for a 12-pixel
  // height gives 0.75. A glyph that fails stays empty and Draw skips it.
  for (int i = 0; i < 12; ++i) {
    if (routines.textPicture) {
      digits_[size_t(i)] = routines.textPicture(kGlyphs[i], std::max(g.digitHeight, 1));
      continue;
    }
    TTextParams params;
    params.lines = {kGlyphs[i]};
    params.align = TTextAlign::Left;
    params.textColor = 0xFFFFFFFF;
    try {
      TRenderedText probe = RenderText(params, 1, nullptr);
      const double scale = probe.lineHeight > 0 ? std::max(g.digitHeight, 1) / probe.lineHeight : 1;
      digits_[size_t(i)] = RenderText(params, scale, nullptr).picture;
    } catch (const std::exception& e) {
      LogText(std::string("Navigation digits not drawn: ") + e.what());
    }
  }
  // The background is stretched once here to the bar size and reused by every Draw.
  backCache_ = back_ ? StretchThreePart(*back_, width_, g.height, bgLeft_, bgRight_) : nullptr;
  Draw();
  DrawExit();
}

// Wraps the time into one length: with a length of 60000, the time 150000 shows as 30000. Negative
// times show 0.
double TVideoNavBar::ShownTime() const {
  if (length_ <= 0) return 0;
  const double t = std::max(time_, 0.0);
  const double q = std::trunc(t / length_);
  return t - (q > 0 ? q : 0) * length_;
}

// Gives "01:05 / 03:00", or with hours "00:01:05 / 01:10:00". Hours are taken modulo 100.
std::string TVideoNavBar::DigitText() const {
  const auto text = [&](double ms) {
    const int64_t seconds = int64_t(ms / 1000);
    std::string s = TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
    if (hours_) s = TwoDigits(seconds / 3600 % 100) + ":" + s;
    return s;
  };
  return text(ShownTime()) + " / " + text(length_);
}

// Before a length is known, the knob rests at the track start. Example: a track of 75..475 with a
// 10-pixel knob leaves 390 pixels of travel, so halfway puts the centre at 275.
int TVideoNavBar::KnobCentre() const {
  const TGeometry g = Geometry();
  if (length_ <= 0 || time_ < 0) return g.trackStart + g.knob / 2;
  return g.trackStart + g.knob / 2 + int(std::trunc(double(g.trackEnd - g.knob - g.trackStart) * ShownTime() / length_));
}

// Strip cells are btnW_ by btnH_ design pixels, side by side. The cell is cut out and stretched to
// the scaled size, and an out-of-range strip number is clamped.
TRef<TPixelImage> TVideoNavBar::Glyph(int strip, int glyph, int w, int h) {
  const TPixelImage* source = strips_[size_t(std::clamp(strip, 0, 2))].get();
  if (!source || w <= 0 || h <= 0) return nullptr;
  TRef<TPixelImage> cut = CutOut(*source, {glyph * btnW_, 0, (glyph + 1) * btnW_, btnH_}, false);
  return StretchThreePart(*cut, w, h, 0, 0);
}

void TVideoNavBar::DrawGlyph(int strip, int glyph, int x, const TGeometry& g) {
  if (TRef<TPixelImage> picture = Glyph(strip, glyph, g.button, g.buttonHeight))
    BlendPicture(*bar_, *picture, x, (g.height - g.buttonHeight) / 2, {0, 0, bar_->Width(), bar_->Height()});
}

void TVideoNavBar::Draw() {
  if (tooSmall_ || !loaded_) return;
  const TGeometry g = Geometry();
  // bar_ is reallocated only when its size changed. It is then cleared and repainted in this
  // order: background, buttons, lines, knobs, digits, sound button.
  if (!bar_ || bar_->Width() != width_ || bar_->Height() != g.height)
    bar_ = MakeRef<TPixelImage>(width_, std::max(g.height, 0), TPixelFormat::kARGB32);
  bar_->Fill(0);
  const TRect all{0, 0, bar_->Width(), bar_->Height()};
  if (backCache_) BlendPicture(*bar_, *backCache_, 0, 0, all);
  // Shows play while paused, and pause while playing.
  DrawGlyph(marks_[0], paused_ ? kPlay : kPause, leftSpace_, g);
  for (size_t i = 0; i < buttons_.size(); ++i)
    DrawGlyph(marks_[3 + i], 4 + buttons_[i], leftSpace_ + g.button * int(i + 1), g);
  const int lineTop = (g.height - g.trackLine) / 2;
  // The track and the volume line are both stretched from the same line picture.
  if (line_) {
    if (TRef<TPixelImage> track = StretchThreePart(*line_, g.trackEnd - g.trackStart, g.trackLine, lineLeft_, lineRight_))
      BlendPicture(*bar_, *track, g.trackStart, lineTop, all);
    if (TRef<TPixelImage> volume = StretchThreePart(*line_, g.volumeEnd - g.volumeStart, g.trackLine, lineLeft_, lineRight_))
      BlendPicture(*bar_, *volume, g.volumeStart, lineTop, all);
  }
  if (knob_ && g.knob > 0 && g.knobHeight > 0) {
    TRef<TPixelImage> knob = StretchThreePart(*knob_, g.knob, g.knobHeight, 0, 0);
    BlendPicture(*bar_, *knob, KnobCentre() - g.knob / 2, (g.height - g.knobHeight) / 2, all);
    int volumeCentre = g.volumeStart + g.knob / 2;
    // A volume outside 0..1 leaves the volume knob at the line's start.
    if (volume_ >= 0 && volume_ <= 1)
      volumeCentre += RoundEven(double(g.volumeEnd - g.knob - g.volumeStart) * volume_);
    BlendPicture(*bar_, *knob, volumeCentre - g.knob / 2, (g.height - g.knobHeight) / 2, all);
  }
  // The digits, centred between the track's end and their right edge.
  const std::string text = DigitText();
  std::vector<const TPixelImage*> glyphs;
  int total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int index = -1;
    if (text[i] >= '0' && text[i] <= '9') index = text[i] - '0';
    if (text[i] == ':') index = 10;
    // " / " is a single glyph, so i skips its other two characters. Characters without a glyph are
    // skipped.
    if (text.compare(i, 3, " / ") == 0) index = 11, i += 2;
    const TPixelImage* glyph = index >= 0 ? digits_[size_t(index)].get() : nullptr;
    if (glyph) glyphs.push_back(glyph), total += glyph->Width();
  }
  // Example: a digits area of 485..545 with 50 pixels of glyphs starts drawing at 490.
  int x = g.digitsLeft + (g.digitsRight - g.digitsLeft - total) / 2;
  for (const TPixelImage* glyph : glyphs) {
    BlendPicture(*bar_, *glyph, x, (g.height - glyph->Height()) / 2, all);
    x += glyph->Width();
  }
  DrawGlyph(marks_[1], volume_ == 0 ? kSoundOff : kSoundOn, g.sound, g);
  // Remembered so that Tick can skip redraws that would change nothing.
  lastSecond_ = int(ShownTime() / 1000);
  lastKnob_ = KnobCentre();
  if (hue != 0) RotateHue(*bar_, all, hue);
  if (routines.barReady) routines.barReady(all);
}

// The exit button is a separate square picture as high as the bar, with its glyph centred,
// reported through exitReady.
void TVideoNavBar::DrawExit() {
  if (tooSmall_ || !loaded_) return;
  const TGeometry g = Geometry();
  const int side = std::max(g.height, 0);
  exit_ = MakeRef<TPixelImage>(side, side, TPixelFormat::kARGB32);
  if (TRef<TPixelImage> glyph = Glyph(marks_[2], kExit, g.button, g.buttonHeight))
    BlendPicture(*exit_, *glyph, (side - g.button) / 2, (side - g.buttonHeight) / 2, {0, 0, side, side});
  if (routines.exitReady) routines.exitReady({0, 0, side, side});
}

// A band of HEIGHT centred in the bar: a 30-pixel bar with a 6-pixel band covers y 12 to 17.
bool TVideoNavBar::InBand(int y, int height) const {
  const int h = Geometry().height;
  return y >= (h - height) / 2 && y < (h - height) / 2 + height;
}

// A grab offset beyond half the knob means the press missed the knob, so the centre jumps to the
// pointer. Otherwise the knob keeps the spot where it was grabbed. The centre maps linearly to a
// time, which is drawn first and then sent to seek.
void TVideoNavBar::MoveKnob(int x) {
  const TGeometry g = Geometry();
  int centre = grabTrack_ > g.knob / 2 ? x : x - grabTrack_;
  centre = std::clamp(centre, g.trackStart + g.knob / 2, std::max(g.trackEnd - g.knob / 2, g.trackStart + g.knob / 2));
  const int room = g.trackEnd - g.trackStart - g.knob;
  const double t = room > 0 ? length_ * double(centre - g.trackStart - g.knob / 2) / room : 0;
  time_ = t;
  Draw();
  if (routines.seek) routines.seek(t);
}

// Works like MoveKnob on the volume line and yields a volume in 0..1.
void TVideoNavBar::MoveVolume(int x) {
  const TGeometry g = Geometry();
  int centre = grabVolume_ > g.knob / 2 ? x : x - grabVolume_;
  centre = std::clamp(centre, g.volumeStart + g.knob / 2, std::max(g.volumeEnd - g.knob / 2, g.volumeStart + g.knob / 2));
  const int room = g.volumeEnd - g.volumeStart - g.knob;
  volume_ = std::clamp(room > 0 ? double(centre - g.volumeStart - g.knob / 2) / room : 0.0, 0.0, 1.0);
  Draw();
  if (routines.setVolume) routines.setVolume(volume_);
}

void TVideoNavBar::ClearMarks() {
  std::fill(marks_.begin(), marks_.end(), 0);
}

// Y comes before X. The point is tested against the exit picture's square when overExitHalf
// returns true, and against the bar otherwise.
void TVideoNavBar::Mouse(int button, uint8_t, TMouseEventKind kind, int y, int x) {
  if (tooSmall_ || !loaded_ || marks_.empty()) return;
  const TGeometry g = Geometry();
  const bool overExit = routines.overExitHalf && routines.overExitHalf();
  const int side = g.height;
  const bool onExit = x >= (side - g.button) / 2 && x < (side - g.button) / 2 + g.button &&
                      y >= (side - g.buttonHeight) / 2 && y < (side - g.buttonHeight) / 2 + g.buttonHeight;
  const bool onTrack = x >= g.trackStart && x <= g.trackEnd;
  const bool onVolume = x >= g.volumeStart && x <= g.volumeEnd;
  switch (kind) {
    case TMouseEventKind::ButtonDown: {
      // Only button 1 acts.
      if (button != 1) return;
      if (overExit) {
        if (onExit) {
          marks_[2] = 2;
          DrawExit();
          // buttonPressed gets -2 for exit, -1 for pause/play and the action index for a custom
          // button.
          if (routines.buttonPressed) routines.buttonPressed(-2);
        }
        return;
      }
      // The track band is at least one pixel high.
      if (InBand(y, std::max(g.trackLine, 1))) {
        if (onTrack) {
          // Dragging shows the bar as paused. It sends -1, as the pause/play button does, only if
          // the show was playing; ButtonUp restores the state.
          dragTrack_ = true;
          savedPaused_ = paused_;
          paused_ = true;
          grabTrack_ = x - KnobCentre();
          Draw();
          if (!savedPaused_ && routines.buttonPressed) routines.buttonPressed(-1);
          return;
        }
        if (onVolume) {
          // A press takes only the grab offset; the volume moves on the next move or release.
          dragVolume_ = true;
          int centre = g.volumeStart + g.knob / 2;
          if (volume_ >= 0 && volume_ <= 1) centre += RoundEven(double(g.volumeEnd - g.knob - g.volumeStart) * volume_);
          grabVolume_ = x - centre;
          return;
        }
      }
      if (!InBand(y, g.buttonHeight)) return;
      if (x >= leftSpace_ && x < leftSpace_ + g.button) {
        marks_[0] = 2;
        paused_ = !paused_;
        Draw();
        if (routines.buttonPressed) routines.buttonPressed(-1);
      } else if (x >= g.sound && x < g.sound + g.button) {
        marks_[1] = 2;
        // The sound button mutes, and restores the volume saved at the last mute.
        if (volume_ == 0) {
          volume_ = savedVolume_;
        } else {
          savedVolume_ = volume_;
          volume_ = 0;
        }
        Draw();
        if (routines.setVolume) routines.setVolume(volume_);
      } else if (g.button > 0 && x >= leftSpace_ && x < g.trackStart - buttonsTrack_) {
        // k counts button widths from LeftSpace, and 0 is pause/play. So custom button k-1 uses
        // mark 2+k.
        const int k = (x - leftSpace_) / g.button;
        if (k >= 1 && size_t(k - 1) < buttons_.size()) {
          marks_[2 + size_t(k)] = 2;
          Draw();
          if (routines.buttonPressed) routines.buttonPressed(k - 1);
        }
      }
      return;
    }
    case TMouseEventKind::Move: {
      // While any part is pressed, moves are ignored until release.
      if (std::any_of(marks_.begin(), marks_.end(), [](uint8_t m) { return m == 2; })) return;
      const std::vector<uint8_t> before = marks_;
      ClearMarks();
      // A track drag follows the pointer only while it is over the track's span; a volume drag
      // follows it anywhere.
      if (dragTrack_ && onTrack) MoveKnob(x);
      if (dragVolume_) MoveVolume(x);
      if (overExit) {
        if (onExit) marks_[2] = 1;
      } else if (!dragTrack_ && !dragVolume_ && InBand(y, g.buttonHeight)) {
        if (x >= leftSpace_ && x < leftSpace_ + g.button) marks_[0] = 1;
        if (x >= g.sound && x < g.sound + g.button) marks_[1] = 1;
        const int k = g.button > 0 ? (x - leftSpace_) / g.button : 0;
        if (x >= leftSpace_ && k >= 1 && size_t(k - 1) < buttons_.size() && x < g.trackStart - buttonsTrack_)
          marks_[2 + size_t(k)] = 1;
      }
      // The bar is redrawn only when a mark changed, and the exit picture only when its own mark
      // did.
      if (marks_ != before) {
        Draw();
        if (marks_[2] != before[2]) DrawExit();
      }
      return;
    }
    case TMouseEventKind::ButtonUp: {
      if (button != 1) return;
      const bool exitMarked = marks_[2] != 0;
      ClearMarks();
      if (dragTrack_) {
        // The pause state from before the drag returns, with a second -1 if the drag paused a
        // playing show.
        paused_ = savedPaused_;
        if (!savedPaused_ && routines.buttonPressed) routines.buttonPressed(-1);
      }
      // A release on the track band, or at the end of a track drag, seeks with the knob centred on
      // the pointer. The volume line works the same way. Anything else just redraws to clear the
      // pressed states.
      if (((!overExit && InBand(y, std::max(g.trackLine, 1))) || dragTrack_) && onTrack && !dragVolume_) {
        grabTrack_ = 0;
        MoveKnob(x);
      } else if (((!overExit && InBand(y, std::max(g.trackLine, 1))) || dragVolume_) && onVolume && !dragTrack_) {
        grabVolume_ = 0;
        MoveVolume(x);
      } else {
        Draw();
      }
      dragTrack_ = dragVolume_ = false;
      if (exitMarked) DrawExit();
      return;
    }
    case TMouseEventKind::DoubleClick:
      return;
  }
}

void TVideoNavBar::Tick(double time) {
  if (tooSmall_ || !loaded_) return;
  // Without a running routine, the show counts as running.
  const bool running = routines.running ? routines.running() : true;
  // Ticks are ignored during a track drag, so playback does not pull the knob from under the
  // pointer.
  if (dragTrack_) return;
  const bool pausedNow = !running;
  if (time == time_ && pausedNow == paused_) return;
  const bool pausedChanged = pausedNow != paused_;
  time_ = time;
  paused_ = pausedNow;
  // Before SetButtons, only the time and the pause state are recorded.
  if (marks_.empty()) return;
  // Redraws only for a pause change, a new shown second or a knob that moved by a pixel.
  if (pausedChanged || int(ShownTime() / 1000) != lastSecond_ || KnobCentre() != lastKnob_) Draw();
}

void TVideoNavBar::SetVolume(double volume) {
  // An update during a volume drag is ignored, so the knob stays under the pointer.
  if (dragVolume_ || volume == volume_) return;
  volume_ = volume;
  if (!marks_.empty() && !tooSmall_) Draw();
}

}  // namespace zol
