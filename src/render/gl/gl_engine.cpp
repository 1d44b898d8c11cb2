/*
 * Connects the GL back end to the engine. InstallGLEngine registers a factory for T3DEngineGL.
 * Free functions reach GL-only counters and test hooks through dynamic_cast, answering -1, empty
 * counts or false for renderers of other back ends. The engine answers capability queries, lists
 * monitors as adapters, makes renderers on a device's GL holder and polls live contexts for
 * resets. Capabilities are read in whichever GL context can be made current here and are cached
 * per adapter. Capability, renderer and device checks run under the device lock.
 */
#include "render/gl/gl_engine.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>

#include "foundation/log.h"
#include "platform/egl_headless_context.h"
#include "platform/gl_context.h"
#include "platform/window_monitors.h"
#include "render/device_lock.h"
#include "render/draw_device.h"
#include "render/gl/gl_call.h"
#include "render/gl/gl_dev_store.h"
#include "render/gl/gl_renderer.h"
#include "render/gl/gl_vertex_list.h"

namespace zol {
namespace {

// Each char goes through unsigned char, because tolower is undefined for negative values.
std::string Lower(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Kept in monitor-list order, so a rect's index is the adapter number GetAdapterInfo uses.
std::vector<TRect> MonitorRects(const std::vector<platform::MonitorInfo>& monitors) {
  std::vector<TRect> rects;
  for (const auto& m : monitors)
    rects.push_back({m.bounds.left, m.bounds.top, m.bounds.right, m.bounds.bottom});
  return rects;
}

}  // namespace

void InstallGLEngine() {
  Set3DEngineFactory([]() -> TRef<T3DEngine> { return MakeRef<T3DEngineGL>(); });
}

void SetVerticalSync(TVerticalSync sync) {
  T3DRendererGL::SetVerticalSync(sync);
}

// -1 when the renderer is not a GL one; the other query helpers below follow the same rule.
int64_t PacingSleptMs(T3DRenderer& renderer) {
  auto* gl = dynamic_cast<T3DRendererGL*>(&renderer);
  return gl ? gl->PacingSleptMs() : -1;
}

TGLStateCounts StateCounts(T3DRenderer& renderer) {
  auto* gl = dynamic_cast<T3DRendererGL*>(&renderer);
  return gl ? gl->StateCounts() : TGLStateCounts{};
}

int SwapIntervalOf(T3DRenderer& renderer) {
  auto* gl = dynamic_cast<T3DRendererGL*>(&renderer);
  return gl ? gl->SwapInterval() : -1;
}

int64_t ContextBinds(T3DRenderer& renderer) {
  auto* gl = dynamic_cast<T3DRendererGL*>(&renderer);
  return gl ? gl->ContextBinds() : -1;
}

// Unlike the renderer helpers, this one takes the device lock before reading the list's count.
int64_t VertexBytesSent(T3DVertexList& list) {
  TDeviceLockGuard lock(DeviceLock());
  auto* gl = dynamic_cast<T3DVertexListGL*>(&list);
  return gl ? gl->BytesSent() : -1;
}

bool SimulateDeviceLoss(T3DRenderer& renderer) {
  auto* gl = dynamic_cast<T3DRendererGL*>(&renderer);
  if (gl) gl->SimulateDeviceLoss();
  return gl != nullptr;
}

bool SetVideoMemoryLimit(T3DRenderer& renderer, int64_t bytes) {
  auto* gl = dynamic_cast<T3DRendererGL*>(&renderer);
  if (gl) gl->SetVideoMemoryLimit(bytes);
  return gl != nullptr;
}

int64_t VideoMemoryUsed(T3DRenderer& renderer) {
  auto* gl = dynamic_cast<T3DRendererGL*>(&renderer);
  return gl ? gl->VideoMemoryUsed() : -1;
}

// Searches the lowercased vendor and renderer text together; the first match wins, in the order
// checked. For example, vendor "Mesa" with renderer "AMD Radeon" yields 0x1002 through "amd". With
// no match the result is 0.
int VendorIdFromDriverText(std::string_view vendor, std::string_view renderer) {
  std::string text = Lower(vendor) + " " + Lower(renderer);
  if (text.find("intel") != std::string::npos) return 0x8086;
  if (text.find("nvidia") != std::string::npos || text.find("nouveau") != std::string::npos) return 0x10DE;
  if (text.find("amd") != std::string::npos || text.find("radeon") != std::string::npos ||
      text.find("ati technologies") != std::string::npos)
    return 0x1002;
  return 0;
}

int T3DEngineGL::AdapterForRect(const TRect& rect) {
  TDeviceLockGuard lock(DeviceLock());
  auto rects = MonitorRects(platform::ListMonitors());
  return AdapterIndexForRect(rects, rect);
}

// The adapter number only keys the cache; what is read does not depend on it.
const T3DEngineGL::TCapsWrapper& T3DEngineGL::Caps(int adapter) {
  if (auto it = caps_.find(adapter); it != caps_.end()) return it->second;
  TCapsWrapper caps;
  auto read = [&caps] {
    // Every adapter is driven by the same GL driver, so one context tells.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    caps.maxTexWidth = caps.maxTexHeight = maxSize;
    // The higher version is reported at GL 3.3 or above.
    caps.pixelShaderVersion = epoxy_gl_version() >= 33 ? 0x0300 : 0x0200;
    caps.raster = kRasterMipLodBias;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
      GLfloat aniso = 1;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
      // The float limit is truncated, so 16.0 becomes 16. The anisotropy raster bit is set only
      // above 1.
      caps.maxAnisotropy = int(aniso);
      if (aniso > 1) caps.raster |= kRasterAnisotropy;
    } else {
      caps.maxAnisotropy = 1;
    }
    auto text = [](GLenum name) {
      const GLubyte* s = glGetString(name);
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    std::string vendor = text(GL_VENDOR), renderer = text(GL_RENDERER);
    caps.vendor = VendorIdFromDriverText(vendor, renderer);
    // The description is the renderer string, cut to 512 characters.
    caps.description = renderer.substr(0, 512);
  };
  bool done = false;
  // A context already alive and free on this thread serves (one a drawing
  // thread keeps is left alone); else a short-lived headless one.
  for (TGLDevStore* store : TGLDevStore::LiveStores()) {
    // Contexts current on another thread are skipped rather than asked to hand over.
    if (store->BoundElsewhere()) continue;
    TGLCall call(store);
    if (call.Bound()) {
      read();
      done = true;
      break;
    }
  }
  if (!done) {
    std::string error;
    // The headless context is released after reading and destroyed at the end of this statement.
    if (auto context = platform::CreateHeadlessGLContext(error); context && context->MakeCurrent()) {
      read();
      context->ReleaseCurrent();
      done = true;
    } else {
      LogText("Capabilities unknown: " + error);
    }
  }
  if (!done) return caps_[-1];  // all zero, not cached under the adapter: asked again next time
  return caps_[adapter] = caps;
}

// Names match case-insensitively, so "MaxTexWidth" works. Unknown names return 0, as do the
// all-zero capabilities of a failed read.
int T3DEngineGL::GetCapsInt(std::string_view name, int adapter) {
  TDeviceLockGuard lock(DeviceLock());
  const TCapsWrapper& caps = Caps(adapter);
  std::string key = Lower(name);
  if (key == "pixelshaderversion") return caps.pixelShaderVersion;
  if (key == "maxtexwidth") return caps.maxTexWidth;
  if (key == "maxtexheight") return caps.maxTexHeight;
  if (key == "maxanisotropy") return caps.maxAnisotropy;
  if (key == "raster") return caps.raster;
  if (key == "vendor") return caps.vendor;
  return 0;
}

std::string T3DEngineGL::GetCapsString(std::string_view name, int adapter) {
  TDeviceLockGuard lock(DeviceLock());
  // "vendor" is the only string capability: the renderer description.
  if (Lower(name) != "vendor") return {};
  return Caps(adapter).description;
}

bool T3DEngineGL::GetAdapterInfo(TAdapterInfo& info, int adapter) {
  auto monitors = platform::ListMonitors();
  // Adapters are positions in the monitor list. Out of range returns false with INFO unchanged.
  if (adapter < 0 || adapter >= int(monitors.size())) return false;
  const auto& m = monitors[size_t(adapter)];
  info.monitor = {m.bounds.left, m.bounds.top, m.bounds.right, m.bounds.bottom};
  info.refreshRate = m.refreshHz;
  // 16-bit monitors report the 5-6-5 format; all others report X8R8G8B8.
  info.format = m.bitsPerPixel == 16 ? kDisplayFormatR5G6B5 : kDisplayFormatX8R8G8B8;
  info.adapter = adapter;
  return true;
}

TRef<T3DRenderer> T3DEngineGL::CreateRenderer(TDrawDevice& device, const TAdapterInfo& info) {
  // GL contexts may be made on any thread, so nothing needs to be handed to
  // the main thread.
  TDeviceLockGuard lock(DeviceLock());
  std::string error;
  TRef<TGLDevStore> store = TGLDevStore::Acquire(device, error);
  // Logs 0 when a holder was found or made, 1 when not.
  LogInt("T3DEngine9.InternalCreateRenderer: create device res= ", store ? 0 : 1);
  if (!store) {
    LogText("Can't create an OpenGL context: " + error);
    return nullptr;
  }
  auto renderer = MakeRef<T3DRendererGL>(device, *store, info);
  {
    TGLCall call(store.get());
    // Init runs with the context current. If binding or Init fails, the new renderer is dropped
    // and the caller gets none.
    if (!call.Bound() || !renderer->Init(error)) {
      LogText("Can't set up the renderer: " + error);
      return nullptr;
    }
  }
  // Raised only after set-up succeeded, and after the context has been handed back at the end of
  // the call scope.
  device.RaiseRendererCreated(renderer.get());
  return renderer;
}

bool T3DEngineGL::CheckDevice() {
  TDeviceLockGuard lock(DeviceLock());
  bool ok = true;
  // Contexts a drawing thread keeps are polled there, at its frames.
  for (TGLDevStore* store : TGLDevStore::LiveStores()) {
    if (store->BoundElsewhere()) continue;
    TGLCall call(store);
    // A reset context is released as lost, which detaches and notifies its objects. Any loss makes
    // the check return false; if no context could be polled, the result stays true.
    if (call.Bound() && store->PollLost(true)) {
      store->Release(true);
      ok = false;
    }
  }
  return ok;
}

}  // namespace zol
