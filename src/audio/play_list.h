// TMusicItemInfo and TPlayList: the show's main playlist, items placed one
// after the other on the playlist's own time line, optionally repeating.
// Built with the music source; read by the player thread afterwards.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace zol {

struct TMusicItemInfo {
  std::string fileName;   // a file or a composite description
  double start = 0;       // ms on the playlist's time line
  double fileOffset = 0;  // ms into the file
  double duration = 0;    // ms
};

class TPlayList {
 public:
  // Placed at the current total length, from the file's start.
  void AddItem(std::string fileName, double duration) {
    items_.push_back({std::move(fileName), totalLength_, 0, duration});
    totalLength_ = std::max(totalLength_, items_.back().start + duration);
  }
  const std::vector<TMusicItemInfo>& Items() const { return items_; }
  int Count() const { return int(items_.size()); }
  double TotalLength() const { return totalLength_; }
  bool Repeat() const { return repeat_; }
  void SetRepeat(bool repeat) { repeat_ = repeat; }

 private:
  std::vector<TMusicItemInfo> items_;
  double totalLength_ = 0;
  bool repeat_ = false;
};

}  // namespace zol
