// Test support for the transition frame tests: a headless GL output with a
// screen, pictures of known content turned into capture targets, frames of
// a filter drawn over a known outgoing picture, and comparison with a
// picture the test computes from the geometry. Every frame is also written
// as PNG (folder "transition_frames" under the working directory) so it can
// be looked at.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/png_writer.h"
#include "model/catalog/draw_filter.h"
#include "model/catalog/zol_effect.h"
#include "render/color.h"
#include "render/custom_texture.h"
#include "render/device_drawer.h"
#include "render/draw_item.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/image_texture.h"
#include "render/screen_3d.h"
#include "transitions/d3d_tri_controller.h"

namespace zol::test {

// A render target without alpha, as the effect renderer's own pool lends.
class TCaptureTarget : public TCustomTexture {
 public:
  TCaptureTarget(T3DScreen& screen, TSize size) : TCustomTexture(screen) {
    SetKind(TTextureKind::TargetRGB);
    SetSize(size);
  }
  void FillLevel0(TPixelImage&) override {}
  void FillAllLevels(T3DTexture&) override {}
};

inline uint32_t Blend(uint32_t under, uint32_t over, double alpha) {
  auto mix = [&](int shift) {
    const double a = double((under >> shift) & 0xFF), b = double((over >> shift) & 0xFF);
    return uint32_t(std::lround(a + (b - a) * alpha)) << shift;
  };
  return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

inline int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0})
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

inline std::filesystem::path FrameFolder() {
  std::filesystem::path folder = std::filesystem::current_path() / "transition_frames";
  std::filesystem::create_directories(folder);
  return folder;
}

inline void SaveFrame(const TPixelImage& image, const std::string& name) {
  std::string error;
  WritePngFile(image, (FrameFolder() / (name + ".png")).string(), error);
}

// An effect of TYPE with one fixed variant and the given parameters.
inline TZolEffect MakeEffect(TEffectType type, std::vector<uint8_t> flags, std::vector<int32_t> ints = {},
                             std::vector<float> reals = {}) {
  TZolEffect effect;
  effect.type = type;
  effect.flags = std::move(flags);
  effect.ints = std::move(ints);
  effect.reals = std::move(reals);
  effect.variantCount = 1;
  return effect;
}

// A frame's root as the engine makes it in a transition: clears, then hands
// the drawer the two slides and the transition.
class TTransitionFrameRoot : public TDrawItem {
 public:
  TDrawItem* outgoing = nullptr;
  TDrawItem* incoming = nullptr;
  TFilterParams* params = nullptr;
  void Draw(TDeviceDrawer& drawer) override {
    drawer.ClearAll(kOpaqueBlack, true);
    drawer.DrawTransition(outgoing, incoming, params);
  }
};

class FrameFixture : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    InstallGLEngine();
    width_ = width, height_ = height;
    device_ = MakeRef<THeadlessDrawDevice>(width, height);
    screen_ = MakeRef<T3DScreen>();
    screen_->Bind(device_.get());
    ASSERT_TRUE(screen_->Renderer()) << "no GL context could be made";
    controller_ = MakeRef<TD3DTriController>(*screen_);
  }
  void TearDown() override {
    controller_ = nullptr;
    capture_ = nullptr;
    screen_ = nullptr;
    device_ = nullptr;
  }

  // A picture of the output's size: PIXEL(x, y) for each pixel.
  TRef<TPixelImage> Picture(const std::function<uint32_t(int, int)>& pixel) const {
    auto image = MakeRef<TPixelImage>(width_, height_, TPixelFormat::kARGB32);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) image->SetPixel(x, y, pixel(x, y));
    return image;
  }
  // PICTURE drawn into a fresh capture target at 1:1.
  void SetIncoming(TRef<TPixelImage> picture) {
    incoming_ = picture;
    capture_ = MakeRef<TCaptureTarget>(*screen_, TSize{width_, height_});
    auto source = MakeRef<TImageTexture>(*screen_, picture);
    source->SetPointFilter(true);
    ASSERT_TRUE(screen_->BeginScene());
    ASSERT_TRUE(screen_->PushTarget(*capture_, 0, 0));
    screen_->ClearAll(0x00808080u, true);
    const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
    TCustomTexture* list[] = {source.get()};
    const TRectF uv{0, 0, float(width_), float(height_)};
    screen_->DrawTexturedQuad(list, white, &uv, {float(width_), 0, 0}, {0, float(height_), 0}, {0, 0},
                              {0, 0, 0}, 1);
    screen_->PopTarget();
    screen_->EndScene(false);
  }
  // FILTER (set up over the whole output with SOFT pixels of soft edge)
  // at progress P over a plain OUTGOING colour.
  TRef<TPixelImage> Render(TDrawFilter& filter, double p, uint32_t outgoing) {
    if (filter.Duration() <= 0) filter.Setup({0, 0, width_, height_}, soft_, 1000);
    filter.SetTime(p * filter.Duration());
    EXPECT_TRUE(screen_->BeginScene());
    screen_->ClearAll(outgoing, true);
    controller_->SetSingleCell({0, 0, float(width_), float(height_)});
    controller_->SetCapture(capture_.get(), {0, 0});
    filter.DrawWith(*controller_);
    controller_->SetCapture(nullptr, {});
    screen_->EndScene(false);
    TRef<TPixelImage> image = MakeRef<TPixelImage>(width_, height_, TPixelFormat::kARGB32);
    TRef<T3DSurface> back = screen_->Renderer()->GetBackBuffer();
    EXPECT_TRUE(back && back->ReadInto(*image));
    return image;
  }
  // Pixels farther than TOLERANCE from EXPECTED (pixels where EXPECTED
  // answers nothing are not compared); the frame is saved as NAME either way.
  int Mismatches(const TPixelImage& image, const std::function<std::optional<uint32_t>(int, int)>& expected,
                 int tolerance, const std::string& name) const {
    int bad = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (const std::optional<uint32_t> want = expected(x, y))
          bad += ChannelDistance(image.GetPixel(x, y), *want) > tolerance;
    SaveFrame(image, name);
    return bad;
  }

  int width_ = 0, height_ = 0;
  float soft_ = 0;
  TRef<TDrawDevice> device_;
  TRef<T3DScreen> screen_;
  TRef<TD3DTriController> controller_;
  TRef<TCaptureTarget> capture_;
  TRef<TPixelImage> incoming_;
};

}  // namespace zol::test
