// TGLDevStore: the device holder of one draw device: its GL context, the
// per-context pipeline and state cache, and the list of every object created
// on it. Lives in the draw device's listener list. Releasing it (device loss,
// device freed) detaches every object and calls its owner notice, then
// destroys the context. All calls under the device lock.
//
// A context is current on one thread at a time. The thread that draws
// frames (BeginFrame) keeps it current from then on, across EndFrame,
// Present and the time between frames, so drawing never pays for switching
// contexts. Any other thread makes it current for the length of its
// outermost call and gives it back at the end. A call from another thread
// that finds the context kept by the drawing thread fails (last error 3)
// instead of waiting, and asks the drawing thread to let go at the end of its
// next call; the drawing thread takes the context back with its next call. A
// thread that ends gives back what it keeps. Names freed on a thread without
// the context are deleted later on a thread that has it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "render/draw_device_listener.h"
#include "render/gl/gl_name.h"
#include "render/gl/gl_pipeline.h"
#include "render/gl/gl_state_cache.h"

namespace zol {

namespace platform {
class GLContext;
}

class TDrawDevice;
class TGLDeviceMember;

class TGLDevStore : public TDrawDeviceListener {
 public:
  // The holder of DEVICE: the one already in its listener list, or a new one
  // with a new context; none with ERROR filled when no context can be made.
  static TRef<TGLDevStore> Acquire(TDrawDevice& device, std::string& error);

  TGLDevStore(TDrawDevice& device, std::unique_ptr<platform::GLContext> context);

  bool IsAlive() const { return context_ != nullptr; }
  // Alive and not lost: GL calls do something.
  bool ContextUsable() const { return context_ != nullptr && !lost_; }
  platform::GLContext* Context() const { return context_.get(); }
  TDrawDevice* Device() const { return device_; }
  TGLPipeline& Pipeline() { return pipeline_; }
  TGLStateCache& Cache() { return cache_; }

  // Makes the context current on the calling thread. False when it cannot
  // be; when another thread keeps it, that thread is asked to let go.
  bool Bind();
  // Whether the context is current on another thread now.
  bool BoundElsewhere() const;
  // Times the context was made current on a thread.
  int64_t Binds() const { return binds_; }
  // The calling thread draws frames: it keeps the context current between
  // its calls from now on.
  void KeepOnThisThread();
  // The calling thread stops keeping the context (it is given back at the
  // end of the thread's outermost call).
  void StopKeeping();
  // At the end of a thread's outermost call: gives back the context current
  // on the thread unless the thread keeps it.
  static void EndOuterCall();

  // Deletes NAME now when the context is current on this thread, later when
  // it is alive elsewhere, or forgets it when the context has gone.
  void Discard(TGLName& name);

  void Register(TGLDeviceMember* member);
  void Unregister(TGLDeviceMember* member);

  // Polls for a context reset: the test hook always, the driver's reset
  // status when QUERYDRIVER (once per frame; every call in debug builds).
  // Needs the context current.
  bool PollLost(bool queryDriver);
  // Test hook: the next poll reports a reset, as a driver would.
  void SimulateLoss() { simulatedLoss_ = true; }
  // Detaches and notifies every object and destroys the context. LOST: the
  // context had a reset and must not be used any more.
  void Release(bool lost);

  // Video memory accounting; a limit (< 0: none) lets tests run out of it.
  bool ReserveMemory(int64_t bytes);
  void FreeMemory(int64_t bytes);
  void SetMemoryLimit(int64_t bytes) { memoryLimit_ = bytes; }
  int64_t MemoryUsed() const { return memoryUsed_; }

  int MaxTextureSize() const { return maxTextureSize_; }
  bool Anisotropy() const { return maxAnisotropy_ > 1; }
  float MaxAnisotropy() const { return maxAnisotropy_; }

  // A number never handed out before on this holder: renderers stamp the
  // uniform values they set, programs remember the stamp they last saw.
  uint64_t NextStamp() { return ++stamp_; }

  // Every holder with a live context (for the engine's device check).
  static std::vector<TGLDevStore*> LiveStores();

  void DeviceGone(TDrawDevice& device) override;

 protected:
  void Dispose() override;

 private:
  friend struct TGLThreadExit;

  bool InitContext(std::string& error);
  void ReleaseHolder(bool lost);
  void DeleteDiscarded();
  static void ThreadEnds();

  TDrawDevice* device_;
  std::unique_ptr<platform::GLContext> context_;
  TGLPipeline pipeline_;
  TGLStateCache cache_;
  std::vector<TGLDeviceMember*> members_;
  std::vector<TGLName> discarded_;  // to delete once the context is current here
  std::thread::id boundThread_;     // where the context is current, if anywhere
  std::thread::id keptBy_;          // the drawing thread that keeps it, if any
  bool handOver_ = false;           // another thread waits for the keeper to let go
  bool lost_ = false;
  bool simulatedLoss_ = false;
  bool released_ = false;
  int resetQuery_ = 0;  // 0 none, 1 core, 2 ARB_robustness
  int maxTextureSize_ = 0;
  float maxAnisotropy_ = 1;
  int64_t memoryUsed_ = 0;
  int64_t memoryLimit_ = -1;
  uint64_t stamp_ = 0;
  int64_t binds_ = 0;
};

}  // namespace zol
