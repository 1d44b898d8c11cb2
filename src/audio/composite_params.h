// TCompositeParams: a composite description: files placed on a common time
// line with their envelopes, the composite's duration and its main volume,
// and the text form (the marker followed by a project text) it travels in
// wherever a music file name is accepted. Built and read on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/composite_item.h"

namespace zol {

class TIniFile;

// Every composite description starts with this text.
inline constexpr std::string_view kCompositeDescriptionMarker = "9213AB40-17BB-458F-9C4C-1806F44BEB65";

class TCompositeParams {
 public:
  // Items beyond this count end the list: a description names a few dozen files.
  static constexpr int kMaxItems = 100000;
  static constexpr int64_t kMaxFadeCount = 1000000;

  TCompositeParams() = default;
  virtual ~TCompositeParams() = default;
  TCompositeParams(const TCompositeParams&) = delete;
  TCompositeParams& operator=(const TCompositeParams&) = delete;

  static bool IsDescription(std::string_view name) { return name.starts_with(kCompositeDescriptionMarker); }

  TCompositeItem& AddItem(std::string fileName, int32_t timeLine);
  // Creates a new envelope in the main volume list.
  TVolumeParams& MainVolume();
  void Clear();
  // The description text; empty when the tree cannot be written (a file
  // name that would break the text).
  std::string Write() const;
  // Replaces the content with TEXT (one description or several in a row,
  // which play one after the other). True when the duration is above 0 and
  // there is at least one item.
  bool Read(std::string_view text);

  int ItemCount() const { return int(items_.size()); }
  TCompositeItem& Item(int i) { return *items_[size_t(i)]; }
  const TCompositeItem& Item(int i) const { return *items_[size_t(i)]; }
  std::vector<std::unique_ptr<TCompositeItem>>& Items() { return items_; }
  void RemoveItem(int i) { items_.erase(items_.begin() + i); }
  int32_t Duration() const { return duration_; }
  void SetDuration(int32_t duration) { duration_ = duration; }
  bool HasMainVolume() const { return mainVolume_.has_value(); }
  TVolumeParamsList* MainVolumeList() { return mainVolume_ ? &*mainVolume_ : nullptr; }

 protected:
  // The kind of item reading creates; the mixer's reader makes its own.
  virtual std::unique_ptr<TCompositeItem> CreateItem() { return std::make_unique<TCompositeItem>(); }

 private:
  void Load(const TIniFile& tree);

  std::vector<std::unique_ptr<TCompositeItem>> items_;
  int32_t duration_ = 0;
  std::optional<TVolumeParamsList> mainVolume_;
};

}  // namespace zol
