// TMusicOptionsReader: turns the music objects of a project text into
// composite descriptions: the main music of all tracks, items linked to
// slides, cross-fades, pauses, fades and volumes; and a slide's own sound
// (its sound comment and the sound of its video objects). Used while the
// music source is built, on one thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/composite_params.h"
#include "audio/slide_music_info.h"

namespace zol {

class TIniObject;
class TIniList;

class TMusicOptionsReader {
 public:
  // SLIDESTARTS: S[i], where slide i+1 begins; LINKS: "LinkedAudio" tokens
  // to slide indices.
  TMusicOptionsReader(std::vector<int32_t> slideStarts, std::map<std::string, int> links)
      : starts_(std::move(slideStarts)), links_(std::move(links)) {}

  struct TResult {
    std::string description;  // empty when nothing sounds
    int32_t duration = 0;
    bool repeat = false;
  };

  TResult BuildMainMusic(const TIniObject& music) const;
  // MUSIC: the slide's Music object or none; LIMIT (<= 0: none) cuts the comment.
  TResult BuildSlideSound(const TIniObject* music, const std::vector<TExtraMusicItem>& videos,
                          int32_t limit) const;

  // The "object ...:TYPE" children of LIST (type compared without regard to case).
  static const TIniObject* ObjectOfType(const TIniList& list, std::string_view type);

 private:
  struct TEntry;
  void Collect(const TIniList& list, std::vector<TEntry>& entries, bool& repeat) const;

  std::vector<int32_t> starts_;
  std::map<std::string, int> links_;
};

}  // namespace zol
