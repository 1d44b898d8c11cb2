// Test helpers for the engine: shows written as project texts (slides of
// plain colours with their transitions and end actions), played headless
// on the virtual clock, the events the engine posted, and frames written as
// PNG under "engine_frames" in the working folder so they can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_engine.h"
#include "foundation/ini_file.h"
#include "image/png_writer.h"
#include "render/pixel_image.h"

namespace zol::test {

// One slide: the transition into it starts at the previous slide's
// NEXTBEGIN; it ends (its next begin) at NEXTBEGIN.
struct TSlideSpec {
  int nextBegin = 0;
  uint32_t colour = 0;    // 0xRRGGBB background
  std::string items;      // more items of the slide's section
  std::string root;       // objects below its root
  int transition = 1000;  // ms of the transition into it (0: none)
  std::string effect = "ref=push\ndirection=0100\n";
};

inline TSlideSpec Slide(int nextBegin, uint32_t colour, int transition = 1000, std::string items = {},
                        std::string root = {}) {
  TSlideSpec slide;
  slide.nextBegin = nextBegin;
  slide.colour = colour;
  slide.transition = transition;
  slide.items = std::move(items);
  slide.root = std::move(root);
  return slide;
}

// HEAD: root objects before the sections (the show's music).
inline std::string ShowText(const std::vector<TSlideSpec>& slides, const std::string& mainItems = "",
                            const std::string& extra = "", const std::string& head = "") {
  std::string text = head + "[Main]\nopt_scr_width=320\nopt_scr_height=180\n" + mainItems +
                     "[Times]\nopt_slidescount=" + std::to_string(slides.size()) + "\n";
  for (size_t k = 0; k < slides.size(); ++k)
    text += "opt_synchpos" + std::to_string(k + 1) + "=" + std::to_string(slides[k].nextBegin) + "\n";
  for (size_t k = 0; k < slides.size(); ++k) {
    const TSlideSpec& slide = slides[k];
    text += "[Slide" + std::to_string(k + 1) + "]\nbstyle=1\nbcolor=" + std::to_string(slide.colour) + "\n" +
            slide.items + "object TheEffect:AnEffect\n" + slide.effect +
            "time=" + std::to_string(slide.transition) + "\nend\nobject Container:Root\n" + slide.root +
            "end\n";
  }
  return text + extra;
}

inline TRef<TIniFile> TreeOf(const std::string& text) {
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  EXPECT_TRUE(tree->Load(text));
  return tree;
}

// TEXT played headless at SIZE (the show designed at 320 x 180).
inline std::unique_ptr<THeadlessEngine> Headless(const std::string& text, THeadlessSetup setup = {},
                                                 TRef<TFileAccessor> accessor = nullptr) {
  if (setup.size.width <= 0) setup.size = {160, 90};
  if (!setup.sourceSetup.randomSeed) setup.sourceSetup = {"/opt/zol/zolviewer", 7};
  std::string message;
  std::unique_ptr<THeadlessEngine> run =
      THeadlessEngine::Open(std::move(accessor), TreeOf(text), setup, message);
  EXPECT_TRUE(run) << message;
  return run;
}

inline int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0})
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

// Whether IMAGE's pixel (X, Y) is RGB within TOLERANCE per channel.
inline ::testing::AssertionResult PixelIs(const TPixelImage* image, int x, int y, uint32_t rgb,
                                          int tolerance = 2) {
  if (!image) return ::testing::AssertionFailure() << "no frame";
  const uint32_t pixel = image->GetPixel(x, y);
  if (ChannelDistance(pixel, rgb) <= tolerance) return ::testing::AssertionSuccess();
  char text[64];
  snprintf(text, sizeof text, "pixel (%d, %d) is %06X, not %06X", x, y, pixel & 0xFFFFFFu, rgb & 0xFFFFFFu);
  return ::testing::AssertionFailure() << text;
}

// Pixels of the two images that differ by more than a few levels.
inline int DifferingPixels(const TPixelImage& a, const TPixelImage& b) {
  int n = 0;
  for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
    for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
      n += ChannelDistance(a.GetPixel(x, y), b.GetPixel(x, y)) > 3;
  return n;
}

inline void SaveFrame(const TPixelImage* image, const std::string& name) {
  if (!image) return;
  const std::filesystem::path folder = std::filesystem::current_path() / "engine_frames";
  std::filesystem::create_directories(folder);
  std::string error;
  WritePngFile(*image, (folder / (name + ".png")).string(), error);
}

// The events the engine posted to the main thread since the last call, of TYPE.
inline std::vector<TZolEventData> Take(TZolEngine& engine, TEngineEventType type,
                                       std::vector<TZolEventData>* others = nullptr) {
  std::vector<TZolEventData> found;
  for (TZolEventData& event : engine.Outlet().Drain()) {
    if (event.type == type)
      found.push_back(std::move(event));
    else if (others)
      others->push_back(std::move(event));
  }
  return found;
}

}  // namespace zol::test
