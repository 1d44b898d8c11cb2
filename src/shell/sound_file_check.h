// The sound files a show's music names that cannot be played: missing from
// the show, unreadable, or in no format our decoders read. The player keeps
// such files silent without a word; a headless run reports them so that a
// quiet sound file is explained. Main thread, before the music plays.
#pragma once

#include <string>
#include <vector>

#include "audio/zol_music_source.h"
#include "package/file_accessor.h"

namespace zol {

// One message per file (each named once), in the order the music names them:
// the main playlist first, then the slides' own sounds.
std::vector<std::string> FindUnplayableSoundFiles(const TZolMusicSource& music, TFileAccessor& files);

}  // namespace zol
