// TZolBox: a filled rectangle ("Box"), a frame that only holds other objects
// ("Frame", the same filled rectangle), and a splitter ("Splitter", never
// drawn): its size, fill mode, two colours with their alphas, and smoothed
// edges, handed to the drawer as a box record. Owned and threaded like any
// TZolObject: read on the slide loader's thread, drawn on the engine's.
#pragma once

#include <cstdint>

#include "model/kinds/box_fill_mode.h"
#include "model/objects/zol_object.h"
#include "render/box_params.h"

namespace zol {

class TZolBox : public TZolObject {
 public:
  // At or below this opacity (percent) a box is not drawn: it would not
  // change a single 8-bit pixel.
  static constexpr float kMinOpacity = 0.00196f;

  using TZolObject::TZolObject;

  // "Size", "FillMode", "Color1", "Color2", "Alpha1", "Alpha2",
  // "Antialiased", then the common parameters.
  void ReadParams(TZolObjectProps& node) override;
  // The shadow (when on and a painter is installed), then the box.
  void DrawSelf(TDeviceDrawer& drawer) override;
  void PrepareDevice(TDeviceDrawer& drawer) override;
  void ReleaseDevice(TDeviceDrawer& drawer) override;

  bool IsSplitter() const { return splitter_; }
  TBoxFillMode FillMode() const { return fillMode_; }
  uint32_t Color1() const { return color1_; }  // 0xRRGGBB as stored
  uint32_t Color2() const { return color2_; }
  uint32_t DisplayColor1() const { return displayColor1_; }  // in the display's colour space
  uint32_t DisplayColor2() const { return displayColor2_; }
  uint8_t Alpha1() const { return alpha1_; }
  uint8_t Alpha2() const { return alpha2_; }
  bool Antialiased() const { return antialiased_; }

  // Whether the box is drawn at OPACITY (percent): a splitter never is, a
  // box too faint or with transparent colours neither.
  bool DrawnAt(float opacity) const;
  // The record DrawBox gets now.
  TBoxParams BoxParams();
  // What the shadow painter keeps for this box.
  TRef<TRefObject>& ShadowState() { return shadowState_; }

 protected:
  void Dispose() override;

 private:
  bool splitter_ = false;
  TBoxFillMode fillMode_ = TBoxFillMode::Solid;
  uint32_t color1_ = 0;
  uint32_t color2_ = 0;
  uint32_t displayColor1_ = 0;
  uint32_t displayColor2_ = 0;
  uint8_t alpha1_ = 255;
  uint8_t alpha2_ = 255;
  bool antialiased_ = false;
  TRef<TRefObject> shadowState_;
};

}  // namespace zol
