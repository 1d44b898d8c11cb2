// Test helpers for slides, boxes and viewports: a drawer that records every
// scene call the slide layer makes (FillQuad, DrawBox, DrawImage,
// DrawMasked, PrepareImage, ReleaseImage) with its arguments, in order.
#pragma once

#include <string>
#include <vector>

#include "render/box_params.h"
#include "render/image_draw_params.h"
#include "support/quiet_drawer.h"

namespace zol::test {

struct TFillCall {
  TPointF p1;
  TPointF p2;
  uint32_t colour;
};

struct TBoxCall {
  TPoint3F position;
  TPointF viewOffset;
  TBoxParams params;
  TPoint3F xAxis;
  TPoint3F yAxis;

  // The box's top-left corner, as the drawer places it.
  TPoint3F TopLeft() const { return position - xAxis * viewOffset.x - yAxis * viewOffset.y; }
};

struct TTileCall {
  TZolImage* image;
  TPoint3F position;
  TImageDrawParams params;
  TPoint3F xAxis;
  TPoint3F yAxis;
  TPointF viewOffset;
};

struct TMaskCall {
  TDrawItem* mask;
  TDrawItem* content;
  float opacity;
  TZolImage* pattern;
};

class TSceneRecorder : public TQuietDrawer {
 public:
  std::vector<TFillCall> fills;
  std::vector<TBoxCall> boxes;
  std::vector<TTileCall> images;
  std::vector<TMaskCall> masks;
  std::vector<std::pair<TZolImage*, int>> prepared;  // image, texture level
  std::vector<TZolImage*> released;
  std::string order;  // Q fill, B box, I image, M masked, one letter per call
  bool capture = false;

  bool InSlideCapture() override { return capture; }
  void FillQuad(const TPointF& p1, const TPointF& p2, uint32_t colour) override {
    fills.push_back({p1, p2, colour});
    order += "Q";
  }
  void DrawBox(const TPoint3F& position, const TPointF& viewOffset, const TBoxParams& params,
               const TPoint3F& xAxis, const TPoint3F& yAxis) override {
    boxes.push_back({position, viewOffset, params, xAxis, yAxis});
    order += "B";
  }
  void DrawImage(TDrawerPicture& image, const TPoint3F& position, const TImageDrawParams& params,
                 const TPoint3F& xAxis, const TPoint3F& yAxis, const TPointF& viewOffset) override {
    images.push_back({dynamic_cast<TZolImage*>(&image), position, params, xAxis, yAxis, viewOffset});
    order += "I";
  }
  void DrawMasked(TDrawItem* mask, TDrawItem* content, float opacity, TDrawerPicture* pattern) override {
    masks.push_back({mask, content, opacity, dynamic_cast<TZolImage*>(pattern)});
    order += "M";
    // The drawer draws both parts into its own targets.
    if (content) DrawItem(*content);
    if (mask) DrawItem(*mask);
  }
  void PrepareImage(TDrawerPicture& image, const TImageDrawParams& params) override {
    prepared.emplace_back(dynamic_cast<TZolImage*>(&image), params.level);
  }
  void ReleaseImage(TDrawerPicture& image) override { released.push_back(dynamic_cast<TZolImage*>(&image)); }

  void Clear() {
    fills.clear();
    boxes.clear();
    images.clear();
    masks.clear();
    order.clear();
  }
};

}  // namespace zol::test
