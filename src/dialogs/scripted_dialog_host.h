// TScriptedDialogHost: runs dialogs without a desktop, from a queue of
// inputs given beforehand (keys, typed text, clicks, closing the window).
// It keeps what each dialog showed (caption, size, the last picture drawn)
// so that a caller can look at it. When the queue runs dry the newest
// window is closed, so a run never waits for input that cannot come.
// Main thread.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "dialogs/dialog_host.h"
#include "foundation/ref.h"

namespace zol {

class TScriptedDialogHost : public TDialogHost {
 public:
  explicit TScriptedDialogHost(TDialogDpi dpi = {}) : dpi_(dpi) {}

  void Push(TDialogEvent event) { queue_.push_back(std::move(event)); }
  // Each character of TEXT typed, then Enter when ENTER.
  void Type(const std::string& text, bool enter = false);
  void Click(int32_t x, int32_t y);

  struct TShown {
    TDialogWindowSetup setup;
    TRef<TPixelImage> lastPicture;
  };
  // Every dialog opened, in order.
  const std::vector<TShown>& Shown() const { return shown_; }
  size_t Pending() const { return queue_.size(); }

  TDialogDpi Dpi() override { return dpi_; }
  bool Open(const TDialogWindowSetup& setup, std::string& error) override;
  TDialogEvent NextEvent() override;
  void Present(const TPixelImage& picture) override;
  void Close() override;

 private:
  TDialogDpi dpi_;
  std::deque<TDialogEvent> queue_;
  std::vector<TShown> shown_;
  std::vector<size_t> open_;  // indices into shown_, newest last
};

}  // namespace zol
