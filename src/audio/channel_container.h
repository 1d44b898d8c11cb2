// TChannelContainer: one reference to a channel while it travels inside an
// event between the player and its loader; releasing the container releases
// that reference. Any thread.
#pragma once

#include "audio/zol_channel.h"

namespace zol {

class TChannelContainer : public TRefObject {
 public:
  explicit TChannelContainer(TRef<TZolChannel> channel) : channel(std::move(channel)) {}
  TRef<TZolChannel> channel;

 protected:
  void Dispose() override {
    channel.reset();
    TRefObject::Dispose();
  }
};

}  // namespace zol
