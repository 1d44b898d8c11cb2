// The parts of the device abstraction that need no device: draw-device
// bounds, adapter choice, shader levels, frame pacing, the drawer's base
// behaviour, vertex formats, mip reduction and lookup-table identities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "foundation/assertion.h"
#include "render/color.h"
#include "render/custom_color_grade_texture.h"
#include "render/custom_texture.h"
#include "render/device_drawer.h"
#include "render/draw_item.h"
#include "render/engine_3d.h"
#include "render/frame_pacing.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/lookup_cube.h"
#include "render/renderer_3d.h"
#include "render/shader_3d.h"
#include "render/surface_3d.h"
#include "render/texture_3d.h"
#include "render/vertex_format.h"
#include "render/vertex_list_3d.h"
#include "render/volume_texture.h"
#include "support/quiet_drawer.h"

namespace zol::test {
namespace {

// A renderer that only counts UpdateBounds: enough for the device's side.
class TCountingRenderer : public T3DRenderer {
 public:
  // Every drawing method fails or returns null; only UpdateBounds does work. Passing the device to
  // the base constructor enters the renderer in the device's Renderers list, as the size check in
  // the test shows.
  explicit TCountingRenderer(TDrawDevice* device) : T3DRenderer(device) {}
  int updates = 0;
  void UpdateBounds() override { ++updates; }
  bool BeginFrame() override { return false; }
  bool EndFrame() override { return false; }
  bool Present(const TRect*, int, const TRect*) override { return false; }
  bool Clear(const TRect*, int, TClearFlags, uint32_t, float) override { return false; }
  bool Validate() override { return false; }
  bool SetRenderTarget(T3DSurface*) override { return false; }
  TRef<T3DSurface> GetRenderTarget() override { return nullptr; }
  TRef<T3DSurface> GetBackBuffer() override { return nullptr; }
  bool SetViewport(const TRect&, float, float) override { return false; }
  bool DrawList(std::span<T3DTexture* const>, TDrawFlags, T3DVertexList&, int) override { return false; }
  bool SetTexture(int, TBaseTexture*) override { return false; }
  TRef<T3DTexture> CreateTexture(TTextureKind, int, int, bool) override { return nullptr; }
  TRef<TVolumeTexture> CreateVolumeTexture(int, int, int) override { return nullptr; }
  TRef<T3DVertexList> CreateVertexList(int, TVertexFormat, int) override { return nullptr; }
  bool CopyRects(T3DSurface&, T3DSurface&, int, const TRect*, const TRect*) override { return false; }
  void SetBlendMode(TBlendMode) override {}
  bool SetTransform(TTransformSlot, const TMatrix4&) override { return false; }
  bool SetCullNone(bool) override { return false; }
  TPointF GetPixelCenter() override { return {0.5f, 0.5f}; }
  TRef<T3DShader> CreateShader(std::string_view, bool) override { return nullptr; }
  bool SetShader(T3DShader*) override { return false; }
  bool SetShaderConstants(int, const float*, int, bool) override { return false; }

 protected:
  // HasDevice follows DrawDevice(), which the device clears when it is freed; the test expects
  // IsUsable to be false then.
  bool HasDevice() const override { return DrawDevice() != nullptr; }
};

TEST(DrawDevice, SetBoundsTellsRenderersOnlyAboutChanges) {
  auto device = MakeRef<THeadlessDrawDevice>(100, 100);
  auto renderer = MakeRef<TCountingRenderer>(device.get());
  ASSERT_EQ(device->Renderers().size(), 1u);
  struct Step {
    TRect rect;
    TSize size;
    bool exclusive;
    int updatesAfter;
  };
  // Each step is compared with the bounds the previous one left, and the device starts at 100 by
  // 100, so the first step changes nothing. {5,5,5,9} has zero width and {7,1,3,1} runs right to
  // left with zero height; empty rectangles compare equal, so the last step adds no update.
  const Step steps[] = {
      {{0, 0, 100, 100}, {100, 100}, false, 0},  // unchanged
      {{0, 0, 200, 100}, {100, 100}, false, 1},  // rectangle
      {{0, 0, 200, 100}, {200, 100}, false, 2},  // size
      {{0, 0, 200, 100}, {200, 100}, true, 3},   // exclusive
      {{5, 5, 5, 9}, {200, 100}, true, 4},       // to an empty rectangle
      {{7, 1, 3, 1}, {200, 100}, true, 4},       // another empty one counts as the same
  };
  for (const Step& s : steps) {
    device->SetBounds(s.rect, s.size, s.exclusive);
    EXPECT_EQ(renderer->updates, s.updatesAfter);
  }
  // Freeing the device detaches its renderers; freeing a renderer leaves the list.
  auto second = MakeRef<TCountingRenderer>(device.get());
  second = nullptr;
  EXPECT_EQ(device->Renderers().size(), 1u);
  // Dropping the device's last reference detaches the renderer that is still alive.
  device = nullptr;
  EXPECT_EQ(renderer->DrawDevice(), nullptr);
  EXPECT_FALSE(renderer->IsUsable());
}

TEST(Engine, AdapterForRectPicksTheLargestOverlap) {
  const TRect two[] = {{0, 0, 100, 100}, {100, 0, 200, 100}};
  struct Case {
    TRect rect;
    int adapter;
  };
  // The left adapter spans x 0 to 100, the right 100 to 200. {90,0,130,10} overlaps them by 10 and
  // 30 columns, giving 1; {50,0,150,10} overlaps each by 50, a tie; a rectangle touching neither
  // falls back to 0.
  for (const Case& c : {Case{{10, 10, 20, 20}, 0}, Case{{150, 10, 160, 20}, 1}, Case{{90, 0, 130, 10}, 1},
                        Case{{50, 0, 150, 10}, 0},  // a tie keeps the lower index
                        Case{{500, 500, 600, 600}, 0}})
    EXPECT_EQ(AdapterIndexForRect(two, c.rect), c.adapter);
}

TEST(Engine, ShaderLevelFollowsModelAndVendor) {
  struct Case {
    int version, vendor, level;
  };
  // Version 0x0104 gives level 0; 0x0200 gives 1 with Intel's id 0x8086 but 2 with AMD's 0x1002;
  // 0x0300 gives 2 even with vendor 0.
  for (const Case& c : {Case{0x0104, 0x10DE, 0}, Case{0x0200, 0x8086, 1}, Case{0x0300, 0x8086, 2},
                        Case{0x0200, 0x1002, 2}, Case{0x0300, 0, 2}})
    EXPECT_EQ(ShaderLevelFor(c.version, c.vendor), c.level) << std::hex << c.version << " " << c.vendor;
  // Vendor ids come from the driver's vendor and renderer texts; a software renderer's text
  // matches neither and yields 0.
  EXPECT_EQ(VendorIdFromDriverText("Intel", "Mesa Intel(R) UHD Graphics 620"), 0x8086);
  EXPECT_EQ(VendorIdFromDriverText("AMD", "AMD Radeon RX 580"), 0x1002);
  EXPECT_EQ(VendorIdFromDriverText("Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)"), 0);
}

TEST(Engine, CapabilitiesComeFromTheDriver) {
  // Needs the GL engine and a working driver. The driver reports pixel shader version 0x0300, so
  // ShaderLevel must agree with ShaderLevelFor for that version and the driver's vendor id.
  InstallGLEngine();
  TRef<T3DEngine> engine = Get3DEngine();
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->GetCapsInt("PixelShaderVersion", 0), 0x0300);
  EXPECT_GE(engine->GetCapsInt("maxtexwidth", 0), 2048);
  // An unknown integer capability reads as 0; raster reads as an empty string.
  EXPECT_EQ(engine->GetCapsInt("no such capability", 0), 0);
  EXPECT_FALSE(engine->GetCapsString("vendor", 0).empty());
  EXPECT_EQ(engine->GetCapsString("raster", 0), "");
  EXPECT_EQ(engine->ShaderLevel(0), ShaderLevelFor(0x0300, engine->GetCapsInt("vendor", 0)));
  TAdapterInfo info;
  ASSERT_TRUE(engine->GetAdapterInfo(info, 0));
  EXPECT_GT(info.refreshRate, 0);
  // Adapter 99 does not exist, so GetAdapterInfo reports failure.
  EXPECT_FALSE(engine->GetAdapterInfo(info, 99));
}

TEST(FramePacing, SleepsBetweenOneMsAndThreeShortOfAFrame) {
  struct Case {
    int refresh;
    int32_t last, now;
    int sleep;
  };
  // With T = 1000 / refresh in whole ms (60 gives 16), the sleep is T minus the time since the
  // last present minus 3, kept between 1 and T - 3. At 1010 that is 16 - 10 - 3 = 3; at 1015, 1 -
  // 3 is raised to 1; a clock behind is capped at 13. At 100 Hz T is 10, sleep 7; at 30 Hz T is
  // 33, sleep 30.
  for (const Case& c : {Case{60, 1000, 1000, 13},  // just presented: T - 3
                        Case{60, 1000, 1010, 3},   // 6 ms left: 6 - 3
                        Case{60, 1000, 1015, 1},   // 1 ms left: at least 1
                        Case{60, 1000, 1100, 1},   // late: at least 1
                        Case{60, 1000, 900, 13},   // clock behind: never more than T - 3
                        Case{100, 0, 0, 7}, Case{30, 0, 0, 30}})
    EXPECT_EQ(FramePacingSleepMs(c.refresh, c.last, c.now), c.sleep) << c.refresh << " " << c.now;
}

// A drawer whose frame is a log of calls.
class TLoggingDrawer : public TQuietDrawer {
 public:
  // Each call leaves a mark: B for BeginDraw, E for EndDraw, and for ClearRect its colour in hex
  // and its rectangle in brackets, so a test reads a frame back as one string.
  std::string log;
  // IsReady's answer; cleared to see what DrawItem skips when the drawer is not ready.
  bool ready = true;
  void BeginDraw() override { log += "B"; }
  // The comma operator appends E, then returns true.
  bool EndDraw() override { return log += "E", true; }
  bool IsReady() override { return ready; }
  void ClearRect(uint32_t colour, const TRect& r) override {
    char text[96];
    std::snprintf(text, sizeof text, "[%08X %d,%d,%d,%d]", colour, r.left, r.top, r.right, r.bottom);
    log += text;
  }
  // Succeeds only for an image of positive width; the test relies on this to see Capture fail once
  // the device rectangle is empty.
  bool CaptureInto(TPixelImage& image) override { return image.Width() > 0; }
  // Writes the base's protected device rectangle, which the clip and view follow until set
  // themselves.
  void SetDeviceRect(const TRect& r) { deviceRect_ = r; }
};

// An item that draws a nested child, or throws.
class TItem : public TDrawItem {
 public:
  TItem* child = nullptr;
  bool raise = false;
  bool nestedResult = false;
  // Logs D, draws the child through the same drawer and keeps its result, then throws if asked.
  // The cast assumes the drawer is a TLoggingDrawer.
  void Draw(TDeviceDrawer& drawer) override {
    auto& d = static_cast<TLoggingDrawer&>(drawer);
    d.log += "D";
    if (child) nestedResult = drawer.DrawItem(*child);
    if (raise) throw std::runtime_error("draw failed");
  }
  // Logs A; the expected logs show it once per outermost DrawItem.
  void AfterDraw(TDeviceDrawer& drawer) override { static_cast<TLoggingDrawer&>(drawer).log += "A"; }
};

TEST(DeviceDrawer, DrawItemBracketsAFrameAndNestsInsideIt) {
  auto drawer = MakeRef<TLoggingDrawer>();
  auto parent = MakeRef<TItem>(), child = MakeRef<TItem>();
  parent->child = child.get();
  // The log must read one frame opened, parent then child drawn, frame closed, then the parent's
  // AfterDraw.
  EXPECT_TRUE(drawer->DrawItem(*parent));
  EXPECT_TRUE(parent->nestedResult);
  // The child draws inside the parent's frame, without a frame or AfterDraw of its own.
  EXPECT_EQ(drawer->log, "BDDEA");

  drawer->log.clear();
  // Not ready: Draw is skipped, but the frame is still opened and closed and DrawItem returns
  // EndDraw's true.
  drawer->ready = false;
  EXPECT_TRUE(drawer->DrawItem(*parent)) << "EndDraw's answer";
  EXPECT_EQ(drawer->log, "BEA") << "nothing drawn when not ready";

  drawer->log.clear();
  drawer->ready = true;
  parent->child = nullptr;
  parent->raise = true;
  // A throwing Draw still gets AfterDraw but no EndDraw, and the exception reaches the caller.
  EXPECT_THROW(drawer->DrawItem(*parent), std::runtime_error);
  EXPECT_EQ(drawer->log, "BDA") << "AfterDraw runs when Draw raised";
  // The counter and the drawing lock were given back: another thread can draw.
  parent->raise = false;
  drawer->log.clear();
  // Had the exception left the drawing lock held, this thread could not draw and join would not
  // return.
  std::thread other([&] { EXPECT_TRUE(drawer->DrawItem(*parent)); });
  other.join();
  EXPECT_EQ(drawer->log, "BDEA");
}

TEST(DeviceDrawer, ClipViewAndFrameFill) {
  auto drawer = MakeRef<TLoggingDrawer>();
  drawer->SetDeviceRect({0, 0, 100, 50});
  // Before any clip or view is set, all three follow the device rectangle.
  EXPECT_EQ(drawer->EffectiveClipRect(), (TRect{0, 0, 100, 50}));
  EXPECT_EQ(drawer->EffectiveViewRect(), (TRectF{0, 0, 100, 50}));
  EXPECT_EQ(drawer->EffectiveViewSize(), (TSizeF{100, 50}));
  // SetView replaces the view rectangle and the view size passed with it.
  drawer->SetView({1, 2, 3, 4}, {640, 480}, {0, 0, -480}, false);
  EXPECT_EQ(drawer->EffectiveViewRect(), (TRectF{1, 2, 3, 4}));
  EXPECT_EQ(drawer->EffectiveViewSize(), (TSizeF{640, 480}));
  // A non-zero shift returns true and marks the drawer shifted; a zero shift clears the mark.
  EXPECT_TRUE(drawer->SetShift({0, 3}));
  EXPECT_TRUE(drawer->Shifted());
  drawer->SetShift({0, 0});
  EXPECT_FALSE(drawer->Shifted());

  drawer->SetClipRect({10, 0, 90, 50});
  EXPECT_EQ(drawer->EffectiveClipRect(), (TRect{10, 0, 90, 50}));
  // Four bars cover the device rectangle grown by one pixel, minus the clip: row -1, row 50, then
  // x -1 to 10 and x 90 to 101 between rows 0 and 50. PackColor(1,2,3,0) is logged as FF010203,
  // alpha forced opaque.
  drawer->FillFrame(PackColor(1, 2, 3, 0));
  // The bars reach one pixel past the device rectangle; colour made opaque.
  EXPECT_EQ(drawer->log,
            "[FF010203 -1,-1,101,0][FF010203 -1,50,101,51][FF010203 -1,0,10,50][FF010203 90,0,101,50]");
  drawer->log.clear();
  // An empty clip acts as the whole device rectangle: the side bars shrink to one pixel wide, at
  // -1 and at 100.
  drawer->SetClipRect({0, 0, 0, 0});
  drawer->FillFrame(kOpaqueBlack);
  EXPECT_EQ(drawer->log,
            "[FF000000 -1,-1,101,0][FF000000 -1,50,101,51][FF000000 -1,0,0,50][FF000000 100,0,101,50]");

  // The captured image is as wide as the device rectangle; once that rectangle is empty, Capture
  // returns null.
  TRef<TPixelImage> captured = drawer->Capture();
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->Width(), 100);
  drawer->SetDeviceRect({});
  EXPECT_FALSE(drawer->Capture());
}

TEST(DeviceDrawer, FitRoutinesKeepTheAspect) {
  struct Case {
    TSize a, b, inside, fit;
  };
  // FitInside only shrinks: 100 by 50 stays put in 400 by 400, 400 by 300 becomes 200 by 150. Fit
  // also enlarges: 100 by 50 becomes 400 by 200, and 3 by 2 gives 100 by 66.7, rounded to 67. A
  // zero side yields 0 by 0 from both.
  for (const Case& c : {Case{{100, 50}, {400, 400}, {100, 50}, {400, 200}},
                        Case{{400, 300}, {200, 200}, {200, 150}, {200, 150}},
                        Case{{3, 2}, {100, 100}, {3, 2}, {100, 67}},  // rounded to nearest
                        Case{{0, 10}, {100, 100}, {0, 0}, {0, 0}}}) {
    EXPECT_EQ(TDeviceDrawer::FitInside(c.a, c.b), c.inside);
    EXPECT_EQ(TDeviceDrawer::Fit(c.a, c.b), c.fit);
  }
}

TEST(VertexFormat, FieldsFollowInTheDocumentedOrder) {
  // The position's three floats come first, 12 bytes; then diffuse and specular at 4 bytes each,
  // the normal at 12, and each texture coordinate pair at 8: 12 + 4 + 4 + 12 = 32 for the first
  // pair, 40 for the second, stride 48. Diffuse with 8 pairs is 12 + 4 + 64 = 80; 9 pairs assert.
  TVertexLayout all =
      ComposeVertexLayout(TVertexFormat::Diffuse | TVertexFormat::Specular | TVertexFormat::Normal, 2);
  EXPECT_EQ(all.diffuse, 12);
  EXPECT_EQ(all.specular, 16);
  EXPECT_EQ(all.normal, 20);
  EXPECT_EQ(all.texCoords[0], 32);
  EXPECT_EQ(all.texCoords[1], 40);
  EXPECT_EQ(all.stride, 48);
  EXPECT_EQ(ComposeVertexLayout(TVertexFormat::Position, 0).stride, 12);
  EXPECT_EQ(ComposeVertexLayout(TVertexFormat::Diffuse, 8).stride, 80);
  EXPECT_THROW(ComposeVertexLayout(TVertexFormat::Position, 9), EAssertion);
  // For 5 primitives, type indices 0 to 5 need n, 2n, n + 1, 3n, n + 2 and n + 2 vertices; index 6
  // asserts.
  const int counts[6] = {5, 10, 6, 15, 7, 7};
  for (uint8_t type = 0; type < 6; ++type)
    EXPECT_EQ(PrimitiveVertexCount(TPrimitiveType(type), 5), counts[type]);
  EXPECT_THROW(PrimitiveVertexCount(TPrimitiveType(6), 1), EAssertion);
}

TEST(MipLevels, ExactHalvingAveragesTwoByTwoBlocksWithTruncation) {
  TPixelImage upper(2, 2, TPixelFormat::kARGB32), lower(1, 1, TPixelFormat::kARGB32);
  upper.SetPixel(0, 0, PackColor(0, 10, 255, 1));
  upper.SetPixel(1, 0, PackColor(1, 10, 255, 2));
  upper.SetPixel(0, 1, PackColor(1, 10, 255, 2));
  upper.SetPixel(1, 1, PackColor(1, 11, 254, 2));
  MakeNextMipLevel(upper, lower);
  // Sums 3, 41, 1019, 7, each shifted right by 2.
  EXPECT_EQ(lower.GetPixel(0, 0), PackColor(0, 10, 254, 1));
  // A non-halving step averages the block each pixel covers.
  TPixelImage wide(4, 1, TPixelFormat::kARGB32), narrow(2, 1, TPixelFormat::kARGB32);
  // Width halves but height stays 1, so each output pixel averages the two source pixels it
  // covers: red (0 + 20) / 2 = 10 and (40 + 60) / 2 = 50.
  for (int x = 0; x < 4; ++x) wide.SetPixel(x, 0, PackColor(uint8_t(x * 20), 0, 0, 255));
  MakeNextMipLevel(wide, narrow);
  EXPECT_EQ(narrow.GetPixel(0, 0), PackColor(10, 0, 0, 255));
  EXPECT_EQ(narrow.GetPixel(1, 0), PackColor(50, 0, 0, 255));
}

TEST(LookupTables, IdentitiesSpanTheFullRange) {
  TPixelImage cube(32, 32 * 32, TPixelFormat::kARGB32);
  // Identity entries scale 0..31 to 0..255, rounded: red 2 gives 16, green 5 gives 41, blue 4
  // gives 33, and 31 gives 255.
  FillIdentityCube(cube);
  EXPECT_EQ(cube.GetPixel(0, 0), PackColor(0, 0, 0, 255));
  EXPECT_EQ(cube.GetPixel(31, 31 * 32 + 31), kOpaqueWhite);
  // The program's cube layout: row red * 32 + green, column blue.
  EXPECT_EQ(cube.GetPixel(4, 2 * 32 + 5), PackColor(16, 41, 33, 255));
  // The device volume the other way round: slice blue, row green, column red.
  TPixelImage volume(32, 32 * 32, TPixelFormat::kARGB32);
  CopyCubeToVolume(cube, volume);
  // Column 4, row 2 * 32 + 5 of the volume holds red 4, green 5, blue 2, the entry the cube keeps
  // at column 2, row 4 * 32 + 5.
  EXPECT_EQ(volume.GetPixel(4, 2 * 32 + 5), PackColor(33, 41, 16, 255));
  EXPECT_EQ(volume.GetPixel(31, 31 * 32 + 31), kOpaqueWhite);
  // Any cube moves as a whole: entry (r, g, b) lands on texel (r, g, b).
  for (int r = 0; r < 32; r += 7)
    for (int g = 0; g < 32; g += 5)
      for (int b = 0; b < 32; b += 3)
        cube.SetPixel(b, CubeRow(r, g), PackColor(uint8_t(r), uint8_t(g), uint8_t(b), 255));
  // Only the sampled entries hold their own unscaled indices, the rest stay identity; each sampled
  // entry must reach column r, row b * 32 + g.
  CopyCubeToVolume(cube, volume);
  for (int r = 0; r < 32; r += 7)
    for (int g = 0; g < 32; g += 5)
      for (int b = 0; b < 32; b += 3)
        ASSERT_EQ(volume.GetPixel(r, b * 32 + g), PackColor(uint8_t(r), uint8_t(g), uint8_t(b), 255));
  // A 16 by 16 image is not shaped as a 32-entry cube, so it is rejected, and copying it asserts.
  TPixelImage wrong(16, 16, TPixelFormat::kARGB32);
  EXPECT_FALSE(IsCubeTable(wrong));
  EXPECT_THROW(CopyCubeToVolume(wrong, volume), EAssertion);
  TPixelImage ramp(256, 1, TPixelFormat::kARGB32);
  // The ramp maps column x to grey x.
  TCustomColorGradeTexture::FillIdentityRamp(ramp);
  EXPECT_EQ(ramp.GetPixel(200, 0), PackColor(200, 200, 200, 255));
}

TEST(PixelImage, FormatsConvertThroughARGB) {
  struct Case {
    TPixelFormat format;
    uint32_t in, out;
  };
  // RGB32 drops the stored alpha and reads back FF; RGB565 keeps magenta exactly, zero and full
  // channels surviving the fewer bits; 1555 reads alpha back as FF; Gray8 keeps a grey and reads
  // alpha 255.
  for (const Case& c :
       {Case{TPixelFormat::kARGB32, 0x12345678, 0x12345678},
        Case{TPixelFormat::kRGB32, 0x12345678, 0xFF345678},
        Case{TPixelFormat::kRGB565, 0xFFFF00FF, 0xFFFF00FF},
        Case{TPixelFormat::kXRGB1555, 0x80FFFFFF, 0xFFFFFFFF},
        Case{TPixelFormat::kGray8, PackColor(100, 100, 100, 7), PackColor(100, 100, 100, 255)}}) {
    TPixelImage image(2, 2, c.format);
    image.SetPixel(1, 1, c.in);
    EXPECT_EQ(image.GetPixel(1, 1), c.out) << int(c.format);
  }
  // Whole rows convert as single pixels do, between every pair of formats.
  const TPixelFormat formats[] = {TPixelFormat::kARGB32, TPixelFormat::kRGB32, TPixelFormat::kRGB565,
                                  TPixelFormat::kXRGB1555, TPixelFormat::kGray8};
  // CopyFrom must equal SetPixel of GetPixel for every pair of the five formats, on values varying
  // across rows, columns and alpha.
  for (TPixelFormat from : formats) {
    TPixelImage source(7, 3, from);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x)
        source.SetPixel(
            x, y, PackColor(uint8_t(x * 37 + y), uint8_t(200 - x * 11), uint8_t(y * 80), uint8_t(x * 30)));
    for (TPixelFormat to : formats) {
      TPixelImage copy(7, 3, to), single(7, 3, to);
      copy.CopyFrom(source);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
          single.SetPixel(x, y, source.GetPixel(x, y));
          ASSERT_EQ(copy.GetPixel(x, y), single.GetPixel(x, y)) << int(from) << " to " << int(to);
        }
    }
  }
  // Filling a rectangle touches it alone and stays inside the image.
  TPixelImage canvas(6, 4, TPixelFormat::kRGB565);
  // The rectangle runs past the 6 by 4 image, so only columns 4 and 5 of rows 2 and 3 change;
  // untouched pixels read as opaque black, RGB565 holding no alpha.
  canvas.FillRect({4, 2, 10, 10}, PackColor(255, 0, 255, 255));
  EXPECT_EQ(canvas.GetPixel(5, 3), PackColor(255, 0, 255, 255));
  EXPECT_EQ(canvas.GetPixel(3, 3), PackColor(0, 0, 0, 255));
  EXPECT_EQ(canvas.GetPixel(5, 1), PackColor(0, 0, 0, 255));
  // A bottom-up view: row 0 is the last in memory.
  uint8_t memory[2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The view starts at the second 4-byte row with a stride of -4, so row 0 is bytes 5, 6, 7, 8,
  // read as blue, green, red, alpha.
  TPixelImage view(1, 2, TPixelFormat::kARGB32, memory + 4, -4);
  EXPECT_EQ(view.GetPixel(0, 0), PackColor(7, 6, 5, 8));
}

}  // namespace
}  // namespace zol::test
