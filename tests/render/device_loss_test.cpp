// Device loss: a context reset (here the back end's test hook, which the
// renderer finds exactly like a reset reported by the driver) releases the
// device holder, tells every owner, and leaves nothing that a later call can
// trip over. Run under ASan these also prove no freed object is touched.
#include <gtest/gtest.h>

#include "render/color.h"
#include "render/engine_3d.h"
#include "render/gl/gl_engine.h"
#include "render/image_texture.h"
#include "render/screen_3d.h"
#include "render/screen_shader.h"
#include "render/shader_3d.h"
#include "render/volume_texture.h"
#include "render_output.h"
#include "support/captured_log.h"

namespace zol::test {
namespace {

// Counts matches of part in text, resuming each search one character after the last hit, so
// overlapping matches all count: "aaa" with "aa" gives 2.
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Counts owner notices and drops the owner's reference, as real owners do.
struct Owner {
  // The reference this owner holds; Notice clears it, so a test can tell that the owner side let
  // go when the device went.
  TRef<T3DDeviceObject> object;
  int notices = 0;
  // Static callback: context is the Owner that registered it. It checks the sender is the object
  // that owner holds, counts one notice and drops the reference.
  static void Notice(void* context, T3DDeviceObject* sender) {
    auto* owner = static_cast<Owner*>(context);
    EXPECT_EQ(owner->object.get(), sender);
    ++owner->notices;
    owner->object = nullptr;
  }
  // ASSERT_TRUE here returns only from Own, so a failed creation leaves no notice registered. The
  // test goes on, and its later notices check fails for that owner.
  void Own(TRef<T3DDeviceObject> o) {
    object = std::move(o);
    ASSERT_TRUE(object);
    // this is passed as a raw context pointer, so each Owner must stay at one address, as the
    // test's locals do, for as long as the notice can fire.
    object->SetOwnerNotice({&Owner::Notice, this});
  }
};

// Opens a 32 x 32 output before each test, which supplies renderer_, output_ and quad_.
class DeviceLoss : public RendererTest {
 protected:
  void SetUp() override { Open(32, 32); }
};

// One loss must reach each owner exactly once. After it, every entry point refuses at once,
// including calls on objects kept past the loss.
TEST_F(DeviceLoss, ReleasesEverythingOnceAndLaterCallsFailFast) {
  CapturedLog log;
  // Five owners hold device objects. The sixth watches the renderer itself.
  Owner texture, target, volume, list, shader, renderer;
  texture.Own(MakeTexture(TTextureKind::ARGB, 8, 8, kOpaqueWhite));
  target.Own(renderer_->CreateTexture(TTextureKind::TargetARGB, 8, 8, false));
  volume.Own(renderer_->CreateVolumeTexture(4, 4, 4));
  list.Own(renderer_->CreateVertexList(6, TVertexFormat::Diffuse, 1));
  shader.Own(
      renderer_->CreateShader(std::string(4, '\0') + "out vec4 o; void main() { o = v_diffuse; }", false));
  // Objects the test keeps holding although the device goes.
  TRef<T3DTexture> kept = MakeTexture(TTextureKind::ARGB, 8, 8, kOpaqueWhite);
  // kept, keptSurface and back are held outside any Owner, so they get no notice and stay alive.
  // The checks below prove calls on them fail rather than reach the released device.
  TRef<T3DSurface> keptSurface = kept->GetSurface(0);
  TRef<T3DSurface> back = renderer_->GetBackBuffer();
  // Kept so the renderer owner's notice, which clears renderer.object, can be shown to leave the
  // fixture's own renderer_ in place.
  T3DRenderer* raw = renderer_.get();
  // The renderer owner shares renderer_ rather than taking it over, so the fixture still holds a
  // reference after Notice clears this one.
  renderer.object = renderer_;
  renderer_->SetOwnerNotice({&Owner::Notice, &renderer});

  ASSERT_TRUE(SimulateDeviceLoss(*renderer_));
  EXPECT_FALSE(renderer_->Clear(nullptr, 0, TClearFlags::Target, kOpaqueBlack, 1));
  EXPECT_EQ(renderer_->DeviceState(), TDeviceState::Lost);
  EXPECT_EQ(renderer_->LastError(), TDeviceError::Other);
  // One notice each and a cleared reference each; a count of 2 would mean a holder was released
  // twice.
  for (Owner* o : {&texture, &target, &volume, &list, &shader, &renderer}) {
    EXPECT_EQ(o->notices, 1);
    EXPECT_FALSE(o->object);
  }
  ASSERT_EQ(raw, renderer_.get()) << "the fixture still holds the renderer";

  // Every later call fails at once, with nothing touched.
  EXPECT_FALSE(renderer_->BeginFrame());
  EXPECT_FALSE(renderer_->Present(nullptr, 0, nullptr));
  EXPECT_FALSE(renderer_->CreateTexture(TTextureKind::ARGB, 8, 8, false));
  EXPECT_FALSE(renderer_->CreateVertexList(3, TVertexFormat::Position, 0));
  EXPECT_FALSE(renderer_->GetBackBuffer());
  EXPECT_FALSE(renderer_->SetTransform(TTransformSlot::World, TMatrix4::Identity()));
  T3DTexture* textures[] = {kept.get()};
  EXPECT_FALSE(renderer_->DrawList(textures, TDrawFlags::Textured, *quad_, 1));
  EXPECT_FALSE(renderer_->SetTexture(0, kept.get()));
  EXPECT_EQ(renderer_->DeviceState(), TDeviceState::Lost);
  // The surface of a texture made before the loss refuses to lock and records the error on itself,
  // not only on the renderer.
  EXPECT_FALSE(keptSurface->Lock(nullptr, true));
  EXPECT_EQ(keptSurface->LastError(), TDeviceError::Other);
  auto image = MakeRef<TPixelImage>(8, 8, TPixelFormat::kARGB32);
  EXPECT_FALSE(keptSurface->ReadInto(*image));
  EXPECT_FALSE(back->ReadInto(*image));
  TVertexRecord v[3];
  // quad_ is the fixture's vertex list, created before the loss.
  EXPECT_FALSE(quad_->Upload(0, v, 3, 0));
  // Many calls failed after the loss, but the loss message is logged only once.
  EXPECT_EQ(CountOf(log.Text(), "T3DRenderer9: DEVICE LOST!"), 1);
}

// CheckDevice is true before the loss and false at the first check after it. It is true again once
// the lost holder is gone, so a new renderer can be made.
TEST_F(DeviceLoss, EngineCheckFindsTheLossAndANewRendererWorks) {
  CapturedLog log;
  ASSERT_TRUE(Get3DEngine()->CheckDevice());
  SimulateDeviceLoss(*renderer_);
  EXPECT_FALSE(Get3DEngine()->CheckDevice());
  EXPECT_EQ(renderer_->DeviceState(), TDeviceState::Lost);
  EXPECT_TRUE(Get3DEngine()->CheckDevice()) << "the lost holder is gone";
  // A new renderer on the same output gets a new context.
  TAdapterInfo info;
  ASSERT_TRUE(Get3DEngine()->GetAdapterInfo(info, 0));
  // Adapter 0's info and the same output device give a second renderer with a new context.
  TRef<T3DRenderer> fresh = Get3DEngine()->CreateRenderer(*output_->Device(), info);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->BeginFrame());
  EXPECT_TRUE(fresh->Clear(nullptr, 0, TClearFlags::Target, PackColor(1, 2, 3, 255), 1));
  EXPECT_TRUE(fresh->EndFrame());
  // Only one loss happened here, and the new renderer's frame logs none.
  EXPECT_EQ(CountOf(log.Text(), "T3DRenderer9: DEVICE LOST!"), 1);
}

TEST_F(DeviceLoss, FreeingTheDrawDeviceDetachesItsRenderers) {
  TRef<T3DTexture> kept = MakeTexture(TTextureKind::ARGB, 8, 8, kOpaqueWhite);
  // EndFrame must succeed here, so the device is freed with no frame open.
  ASSERT_TRUE(renderer_->EndFrame());
  output_->FreeDevice();
  // Freeing the device on the output clears each renderer's draw device, and the renderer then
  // reports Lost as if the context had reset.
  EXPECT_EQ(renderer_->DrawDevice(), nullptr);
  EXPECT_FALSE(renderer_->BeginFrame());
  EXPECT_EQ(renderer_->DeviceState(), TDeviceState::Lost);
  EXPECT_FALSE(kept->GetSurface(0)->Lock(nullptr, true));
}

class ScreenLoss : public ::testing::Test {
 protected:
  // Counts renderer-lost calls through the int that is passed as context.
  static void RendererLost(void* context, T3DScreen*) { ++*static_cast<int*>(context); }
};

TEST_F(ScreenLoss, MidFrameLossRecoversWithEveryTextureRestored) {
  RenderOutput output(96, 64);
  ASSERT_TRUE(output.Device()) << output.Error();
  auto screen = MakeRef<T3DScreen>();
  int lost = 0;
  // The counter is registered before Bind, so any loss from the first renderer on is counted.
  screen->SetRendererLost({&ScreenLoss::RendererLost, &lost});
  screen->Bind(output.Device());
  ASSERT_TRUE(screen->Renderer());

  // Two pictures and a shader, registered with the screen.
  auto make = [](uint8_t tone) {
    // A 32 x 32 gradient with red x * 8, blue y * 8 and green the tone. Pixel (3, 5) with tone 40
    // is (24, 40, 40, 255). make is called again later to build the expected pictures.
    auto p = MakeRef<TPixelImage>(32, 32, TPixelFormat::kARGB32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) p->SetPixel(x, y, PackColor(uint8_t(x * 8), tone, uint8_t(y * 8), 255));
    return p;
  };
  auto a = MakeRef<TImageTexture>(*screen, make(40));
  auto b = MakeRef<TImageTexture>(*screen, make(200));
  auto shader =
      MakeRef<TShader>(*screen, std::string(4, '\0') + "out vec4 o; void main() { o = v_diffuse; }", false);
  ASSERT_TRUE(shader->DeviceShader());
  const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  const TRectF uv{0, 0, 32, 32};
  // Draws T's whole picture as a 32 x 32 quad, white at each corner, with its left edge at x.
  auto draw = [&](TImageTexture& t, float x) {
    TCustomTexture* list[] = {&t};
    screen->DrawTexturedQuad(list, white, &uv, {32, 0, 0}, {0, 32, 0}, {0, 0}, {x, 0, 0}, 1);
  };

  // The log is captured only from here, so the count below covers just this loss.
  CapturedLog log;
  ASSERT_TRUE(screen->BeginScene());
  screen->ClearAll(kOpaqueBlack, false);
  draw(*a, 0);
  screen->Flush();
  // a has its device texture once the flushed draw has used it; the loss must clear it.
  ASSERT_TRUE(a->DeviceTexture());
  // The device goes in the middle of the frame.
  SimulateDeviceLoss(*screen->Renderer());
  // Drawn after the loss in the same frame; EndScene must still fail cleanly.
  draw(*b, 32);
  EXPECT_FALSE(screen->EndScene(true));
  EXPECT_EQ(lost, 1);
  // The screen drops the lost renderer, leaves the scene and releases every device texture and the
  // shader.
  EXPECT_EQ(screen->Renderer(), nullptr);
  EXPECT_FALSE(screen->InScene());
  EXPECT_EQ(a->DeviceTexture(), nullptr);
  EXPECT_EQ(b->DeviceTexture(), nullptr);
  EXPECT_EQ(shader->DeviceShader(), nullptr);
  EXPECT_EQ(CountOf(log.Text(), "T3DRenderer9: DEVICE LOST!"), 1);

  // The next frame runs on a new renderer; textures come back from memory.
  ASSERT_TRUE(screen->BeginScene());
  // Recreated at BeginScene, while textures are uploaded again from their pixel images when drawn.
  EXPECT_TRUE(shader->DeviceShader()) << "shaders are recreated when the scene begins";
  screen->ClearAll(kOpaqueBlack, false);
  draw(*a, 0);
  draw(*b, 32);
  ASSERT_TRUE(screen->EndScene(true));
  TRef<T3DSurface> back = screen->Renderer()->GetBackBuffer();
  auto image = MakeRef<TPixelImage>(96, 64, TPixelFormat::kARGB32);
  ASSERT_TRUE(back->ReadInto(*image));
  TRef<TPixelImage> pa = make(40), pb = make(200);
  // Each pixel must match exactly: a at columns 0 to 31, b at 32 to 63, both rebuilt by make.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(image->GetPixel(x, y), pa->GetPixel(x, y)) << x << "," << y;
      ASSERT_EQ(image->GetPixel(32 + x, y), pb->GetPixel(x, y)) << x << "," << y;
    }
  // Recovery does not fire the renderer-lost callback again.
  EXPECT_EQ(lost, 1);
}

TEST_F(ScreenLoss, FreeingTheDeviceUnderAScreenLeavesItWithoutOutput) {
  auto output = std::make_unique<RenderOutput>(32, 32);
  ASSERT_TRUE(output->Device()) << output->Error();
  auto screen = MakeRef<T3DScreen>();
  screen->Bind(output->Device());
  auto texture = MakeRef<TImageTexture>(*screen, MakeRef<TPixelImage>(8, 8, TPixelFormat::kARGB32));
  ASSERT_TRUE(screen->BeginScene());
  // GetTexture creates the device texture during the scene; FreeDevice must release it.
  ASSERT_TRUE(texture->GetTexture());
  ASSERT_TRUE(screen->EndScene(false));
  output->FreeDevice();
  EXPECT_EQ(screen->Device(), nullptr);
  EXPECT_EQ(screen->Renderer(), nullptr);
  EXPECT_EQ(texture->DeviceTexture(), nullptr);
  // With no device, neither a scene nor a device texture can be had, and GetTexture does not
  // recreate one.
  EXPECT_FALSE(screen->BeginScene());
  EXPECT_FALSE(texture->GetTexture());
  screen = nullptr;  // resources outliving the screen carry on alone
  // With the screen gone, the texture still returns nothing instead of reaching for a device.
  EXPECT_FALSE(texture->GetTexture());
}

}  // namespace
}  // namespace zol::test
