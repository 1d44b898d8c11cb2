// TWindowDialogHost: runs dialogs of the kit as modal windows on the
// desktop (platform::DialogWindow), placed by their placement mode. While a
// dialog waits for input, IDLE runs every few ms (the main window keeps
// dispatching the engine's reports). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/dialog_host.h"

namespace zol {
namespace platform {
class DialogWindow;
}

class TWindowDialogHost : public TDialogHost {
 public:
  explicit TWindowDialogHost(std::function<void()> idle = {});
  ~TWindowDialogHost() override;

  TDialogDpi Dpi() override;
  bool Open(const TDialogWindowSetup& setup, std::string& error) override;
  TDialogEvent NextEvent() override;
  void Present(const TPixelImage& picture) override;
  void Close() override;

 private:
  std::function<void()> idle_;
  std::optional<TDialogDpi> dpi_;
  std::vector<std::unique_ptr<platform::DialogWindow>> windows_;
};

}  // namespace zol
