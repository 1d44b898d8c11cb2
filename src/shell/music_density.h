// How many sound channels the show music player would keep open at once for
// a show: its schedule opens every sound due within the next five seconds,
// so a show that repeats every few milliseconds, a playlist of a few
// milliseconds that repeats, or thousands of sounding slides close together
// would open thousands of decoders. A headless run checks this before it
// plays. Any thread; reads the music source only.
#pragma once

#include <cstdint>

#include "audio/zol_music_source.h"

namespace zol {

// The most channels the player's five-second window can hold for MUSIC:
// the main playlist's (one sequence per repetition of the show in sync
// mode, each preloading the playlist items due in the window) and the
// slides' own sounds beginning in any five seconds. Saturates at INT64_MAX/4.
int64_t MusicChannelsAhead(const TZolMusicSource& music);

}  // namespace zol
