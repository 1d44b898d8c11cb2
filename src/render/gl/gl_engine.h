// The OpenGL back end's engine: adapters are the desktop's monitors (one
// virtual monitor without a display), capabilities come from the GL driver,
// renderers get a context on their output's window or a headless one.
// InstallGLEngine makes it the engine Get3DEngine creates. Calls hold the
// device lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "render/engine_3d.h"
#include "render/gl/gl_state_cache.h"
#include "render/vertical_sync.h"

namespace zol {

class T3DRenderer;
class T3DVertexList;

void InstallGLEngine();
// The program's vertical-sync setting, for window renderers created from now on.
void SetVerticalSync(TVerticalSync sync);

// Test hooks on a renderer of this back end (false for any other): the next
// call finds the context reset, as after a driver reset; the device memory
// available to new textures (< 0: no limit).
bool SimulateDeviceLoss(T3DRenderer& renderer);
bool SetVideoMemoryLimit(T3DRenderer& renderer, int64_t bytes);
// Bytes of device memory the renderer's textures use now; -1 for another back end.
int64_t VideoMemoryUsed(T3DRenderer& renderer);
// Milliseconds Present has slept to pace frames; -1 for another back end.
int64_t PacingSleptMs(T3DRenderer& renderer);
// The GL state changes the renderer's context let through and skipped.
TGLStateCounts StateCounts(T3DRenderer& renderer);
// The swap interval the renderer asked of its window (0 headless); -1 for
// another back end.
int SwapIntervalOf(T3DRenderer& renderer);
// Times the renderer's context was made current on a thread; -1 for
// another back end.
int64_t ContextBinds(T3DRenderer& renderer);
// Bytes a vertex list has sent to the device; -1 for another back end.
int64_t VertexBytesSent(T3DVertexList& list);

class T3DEngineGL : public T3DEngine {
 public:
  int AdapterForRect(const TRect& rect) override;
  int GetCapsInt(std::string_view name, int adapter) override;
  std::string GetCapsString(std::string_view name, int adapter) override;
  bool GetAdapterInfo(TAdapterInfo& info, int adapter) override;
  TRef<T3DRenderer> CreateRenderer(TDrawDevice& device, const TAdapterInfo& info) override;
  bool CheckDevice() override;

 private:
  // The capabilities of one adapter, read once.
  struct TCapsWrapper {
    int pixelShaderVersion = 0;
    int maxTexWidth = 0;
    int maxTexHeight = 0;
    int maxAnisotropy = 0;
    int raster = 0;
    int vendor = 0;
    std::string description;
  };
  const TCapsWrapper& Caps(int adapter);

  std::map<int, TCapsWrapper> caps_;
};

// The PCI vendor id a driver's vendor and renderer texts stand for; 0 unknown.
int VendorIdFromDriverText(std::string_view vendor, std::string_view renderer);

}  // namespace zol
