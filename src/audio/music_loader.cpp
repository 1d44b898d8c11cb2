/*
 * Runs the loader thread's event queue. Preload and Release post events, and HandleEvent creates
 * the channel's mixer channel, trims its end to the file's length and passes the channel to the
 * player with event type 2. The constructor routes the mixer's stream opening through the file
 * accessor.
 */
#include "audio/music_loader.h"

#include <algorithm>

#include "foundation/log.h"
#include "platform/clock.h"

namespace zol {
namespace {
constexpr std::string_view kFromDisk = "LoadFromDisk:";
}  // namespace

TMusicLoader::TMusicLoader(TRef<TMusicPlayerClass> mixer, TRef<TFileAccessor> accessor,
                           TRef<TThreadEventList> player)
    : mixer_(std::move(mixer)), accessor_(std::move(accessor)), player_(std::move(player)) {
  if (!mixer_) return;
  TFileAccessor* files = accessor_.get();
  mixer_->SetOpenStream([files](std::string_view name) -> TRef<TStream> {
    // Names with the prefix open from disk with the prefix stripped; all others go through the
    // accessor's own streams.
    if (name.starts_with(kFromDisk)) return files->OpenDiskFile(name.substr(kFromDisk.size()));
    return files->OpenStream(name);
  });
  // The free callback does nothing with the stream it receives.
  mixer_->SetFreeStream([](TRef<TStream>) {});
}

void TMusicLoader::Preload(TRef<TZolChannel> channel) {
  Events().Post(kCreate, MakeRef<TChannelContainer>(channel));
}

void TMusicLoader::Release(TRef<TZolChannel> channel) {
  Events().Post(kRelease, MakeRef<TChannelContainer>(std::move(channel)));
}

void TMusicLoader::HandleEvent(int32_t type, TRefObject* payload) {
  auto* container = static_cast<TChannelContainer*>(payload);
  if (!container || !container->channel) return;
  TZolChannel& channel = *container->channel;
  if (type == kCreate) {
    if (channel.itemId >= 0 && mixer_) {
      channel.mixerChannel = mixer_->CreateChannel(channel.name, channel.filePosition);
      if (!channel.mixerChannel) {
        LogText("+++++++++++++++++++ Channel Create ERROR");
      } else {
        // For example, a length of 60000 from file position 10000 with start 5000 gives 55000, so
        // an end of 70000 is trimmed to 55000.
        const double fileEnd = channel.mixerChannel->Length() - channel.filePosition + channel.start;
        if (fileEnd < channel.end) channel.end = fileEnd;
      }
    }
    // The player is told even when creation failed, with mixerChannel left empty.
    player_->Post(2, MakeRef<TChannelContainer>(container->channel));
  } else if (type == kRelease) {
    container->channel.reset();
  }
}

void TMusicLoader::Step() {
  Events().Process();
  // Sleeping 10 ms between batches keeps the loop from spinning while the queue is empty.
  platform::SleepMs(10);
}

void TMusicLoader::Dispose() {
  mixer_.reset();
  accessor_.reset();
  player_.reset();
  TZolThread::Dispose();
}

}  // namespace zol
