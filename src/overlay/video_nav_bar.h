// TVideoNavBar: the player-style navigation bar: play/pause, extra
// "backward"/"forward" buttons, a seek track with a draggable knob, the time
// digits (with hours for shows of an hour or more), a sound button that
// mutes and restores, a volume track, and a separate exit picture. Sizes
// come from the skin's design pixels times the bar's scale; a bar too small
// for its parts draws nothing and ignores input. Engine thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "overlay/custom_nav_bar.h"

namespace zol {

class TVideoNavBar : public TCustomNavBar {
 public:
  TVideoNavBar();

  void Load(TRef<TIniFile> skin, const std::string& folder) override;
  void SetButtons(const std::vector<int>& indices) override;
  void Mouse(int button, uint8_t modifiers, TMouseEventKind kind, int y, int x) override;
  void Tick(double time) override;
  void SetVolume(double volume) override;
  void SetWidth(int pixels) override { width_ = std::clamp(pixels, 0, kMaxNavBarSide); }
  int SetHeight(int pixels) override;
  int SetScale(float scale) override;

  // Where the parts lie, bar pixels (for the tests and the panel).
  struct TGeometry {
    int height = 0, button = 0, buttonHeight = 0, digit = 0, digitHeight = 0, knob = 0, knobHeight = 0;
    int trackStart = 0, trackEnd = 0, digitsLeft = 0, digitsRight = 0, sound = 0, volumeStart = 0, volumeEnd = 0;
    int trackLine = 0;
  };
  TGeometry Geometry() const;
  bool TooSmall() const { return tooSmall_; }
  bool HoursShown() const { return hours_; }
  double Volume() const { return volume_; }
  bool PausedShown() const { return paused_; }
  bool DraggingTrack() const { return dragTrack_; }
  // The digit line as shown, "mm:ss / mm:ss" or "hh:mm:ss / hh:mm:ss".
  std::string DigitText() const;
  int KnobCentre() const;

 private:
  int Scaled(double v) const;
  int Fit();
  void Draw();
  void DrawExit();
  TRef<TPixelImage> Glyph(int strip, int glyph, int w, int h);
  void DrawGlyph(int strip, int glyph, int x, const TGeometry& g);
  double ShownTime() const;
  bool InBand(int y, int height) const;
  void MoveKnob(int x);
  void MoveVolume(int x);
  void ClearMarks();

  TRef<TIniFile> skin_;
  int width_ = 0;
  int barHeight_ = 0, trackHeight_ = 0, btnW_ = 0, btnH_ = 0, digitW_ = 0, digitH_ = 0, volumeLength_ = 0;
  int leftSpace_ = 0, buttonsTrack_ = 0, trackDigits_ = 0, digitsSound_ = 0, soundVolume_ = 0, rightSpace_ = 0;
  int bgLeft_ = 0, bgRight_ = 0, lineLeft_ = 0, lineRight_ = 0;
  TRef<TPixelImage> back_, line_, knob_;
  std::array<TRef<TPixelImage>, 3> strips_;
  std::vector<uint8_t> marks_;  // play, sound, exit, then one per button
  double time_ = -1, length_ = 0;
  bool hours_ = false;
  double volume_ = -1, savedVolume_ = 1;
  bool paused_ = false, savedPaused_ = false;
  bool dragTrack_ = false, dragVolume_ = false;
  int grabTrack_ = 0, grabVolume_ = 0;
  bool tooSmall_ = false;
  bool loaded_ = false;
  std::array<TRef<TPixelImage>, 12> digits_;
  TRef<TPixelImage> backCache_;
  int lastSecond_ = -1;
  int lastKnob_ = -1;
};

}  // namespace zol
