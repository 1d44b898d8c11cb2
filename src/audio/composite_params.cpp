/*
 * Writes composite descriptions and reads them back as INI trees placed after the marker. Write
 * emits Main, one numbered section per item with its envelopes, and MainVolume. Read starts from
 * Clear and splits the text at each marker, loading each body into its own tree. It renumbers that
 * body's items after those already merged and shifts their TimeLine by the durations before. Load
 * then builds the items, and CreateItem lets a subclass choose the item type.
 */
#include "audio/composite_params.h"

#include <algorithm>

#include "foundation/ini_file.h"
#include "foundation/ini_object.h"
#include "foundation/ini_value.h"

namespace zol {
namespace {

int32_t SaturatingAdd(int64_t a, int64_t b) {
  // Adds in 64 bits and holds the sum to ±2147483647, so a long chain of descriptions cannot wrap
  // the time line.
  return int32_t(std::clamp<int64_t>(a + b, -2147483647, 2147483647));
}

// One description body: multi-line as written, or one escaped line as it
// sits inside a project value.
bool LoadBody(TIniFile& tree, std::string_view body) {
  // A body containing a line break loads as written; a single line is taken as escaped.
  return body.find_first_of("\r\n") != std::string_view::npos ? tree.Load(body) : tree.LoadEscaped(body);
}

void CopySection(const TIniFile& from, std::string_view fromName, TIniFile& to, const std::string& toName) {
  const TIniSection* source = from.Section(fromName);
  if (!source) return;
  TIniSection* target = to.SectionOrCreate(toName);
  // Only named plain items are copied; with a repeated name, FindOrCreate plus SetValue leaves the
  // later value.
  for (const TRef<TIniItem>& item : source->Items())
    if (item->HasName() && item->Kind() == TIniKind::Item)
      target->FindOrCreate(item->Name())->SetValue(item->Value());
}

}  // namespace

TCompositeItem& TCompositeParams::AddItem(std::string fileName, int32_t timeLine) {
  std::unique_ptr<TCompositeItem> item = CreateItem();
  item->fileName = std::move(fileName);
  item->timeLine = timeLine;
  items_.push_back(std::move(item));
  return *items_.back();
}

TVolumeParams& TCompositeParams::MainVolume() {
  // The list is made on first use, and each call adds one more envelope to it.
  if (!mainVolume_) mainVolume_.emplace(false);
  return mainVolume_->NewEnvelope();
}

void TCompositeParams::Clear() {
  items_.clear();
  duration_ = 0;
  mainVolume_.reset();
}

std::string TCompositeParams::Write() const {
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  tree->WriteInt("Main", "Duration", duration_);
  for (size_t i = 0; i < items_.size(); ++i) {
    const TCompositeItem& item = *items_[i];
    // A line break in a file name would break the line-based text, so the whole write gives up
    // with an empty string.
    if (item.fileName.find_first_of("\r\n") != std::string::npos) return {};
    const std::string section = std::to_string(i);
    tree->WriteString(section, "FileName", item.fileName);
    tree->WriteInt(section, "TimeLine", item.timeLine);
    tree->WriteInt(section, "BeginTime", item.beginTime);
    tree->WriteInt(section, "Duration", item.duration);
    item.envelopes.WriteTo(*tree, section, section);
  }
  // MainVolume is written only when its list has something to write.
  if (mainVolume_ && mainVolume_->WrittenCount() > 0) mainVolume_->WriteTo(*tree, "MainVolume", "MainVolume");
  return std::string(kCompositeDescriptionMarker) + tree->ToText();
}

bool TCompositeParams::Read(std::string_view text) {
  Clear();
  TRef<TIniFile> merged = MakeRef<TIniFile>();
  int64_t offset = 0;  // the durations of the descriptions before this one
  int mergedCount = 0;
  // Text that does not start with the marker leaves everything cleared, and Read returns false.
  while (IsDescription(text)) {
    text.remove_prefix(kCompositeDescriptionMarker.size());
    const size_t next = text.find(kCompositeDescriptionMarker);
    const std::string_view body = text.substr(0, next);
    // The next marker stays at the front of TEXT so the loop's check sees it.
    text = next == std::string_view::npos ? std::string_view{} : text.substr(next);
    TRef<TIniFile> part = MakeRef<TIniFile>();
    // A body that cannot be loaded is skipped, and the offset stays where the previous description
    // ended.
    if (!LoadBody(*part, body)) continue;
    const int32_t duration = part->ReadInt("Main", "Duration", 0);
    // mergedCount runs across all descriptions, so kMaxItems caps the merged total.
    for (int i = 0; mergedCount < kMaxItems; ++i) {
      const std::string name = std::to_string(i);
      if (!part->Section(name)) break;
      const std::string target = std::to_string(mergedCount++);
      CopySection(*part, name, *merged, target);
      // An item at 5000 ms in a description following one of 60000 ms lands at 65000.
      merged->WriteInt(target, "TimeLine", SaturatingAdd(part->ReadInt(name, "TimeLine", 0), offset));
      const int64_t fades = std::clamp<int64_t>(part->ReadInt(name, "FadeCount", 0), 0, kMaxFadeCount);
      for (int64_t e = 0; e < fades; ++e) {
        bool any = false;
        for (int p = 0;; ++p) {
          const std::string suffix = "_" + std::to_string(e) + "_" + std::to_string(p);
          // Sections named "Vol_<item>_<envelope>_<point>" are copied under the item's new number.
          if (!part->Section("Vol_" + name + suffix)) break;
          CopySection(*part, "Vol_" + name + suffix, *merged, "Vol_" + target + suffix);
          any = true;
        }
        // Envelopes are written without gaps: the first one missing ends them.
        if (!any) break;
      }
    }
    // Main's duration is cumulative: all earlier durations plus this one.
    merged->WriteInt("Main", "Duration", SaturatingAdd(offset, duration));
    // Only the last description carrying a MainVolume keeps it.
    if (part->Section("MainVolume")) {
      // A later main volume replaces an earlier one.
      for (int i = merged->SectionCount() - 1; i >= 0; --i) {
        TIniSection* section = merged->SectionAt(i);
        const std::string& n = section->Name();
        // Walks backwards so removing a section does not shift the ones still to visit.
        if (n == "MainVolume" || n.starts_with("Vol_MainVolume_")) merged->Remove(section);
      }
      CopySection(*part, "MainVolume", *merged, "MainVolume");
      const int64_t fades =
          std::clamp<int64_t>(part->ReadInt("MainVolume", "FadeCount", 0), 0, kMaxFadeCount);
      for (int64_t e = 0; e < fades; ++e) {
        int p = 0;
        for (;; ++p) {
          const std::string name = "Vol_MainVolume_" + std::to_string(e) + "_" + std::to_string(p);
          if (!part->Section(name)) break;
          CopySection(*part, name, *merged, name);
        }
        // Envelopes are written without gaps: the first one missing ends them.
        if (p == 0) break;
      }
    }
    // Read back from the tree, so the offset carries the saturated sum.
    offset = merged->ReadInt("Main", "Duration", 0);
  }
  Load(*merged);
  return duration_ > 0 && !items_.empty();
}

void TCompositeParams::Load(const TIniFile& tree) {
  // A negative duration counts as 0.
  duration_ = std::max(tree.ReadInt("Main", "Duration", 0), 0);
  for (int i = 0; i < kMaxItems; ++i) {
    const std::string name = std::to_string(i);
    const std::string fileName = tree.ReadString(name, "FileName", "");
    const int32_t fades = tree.ReadInt(name, "FadeCount", 0);
    // The list ends at the first section without a file name or with a fade count out of range;
    // later sections are ignored.
    if (fileName.empty() || fades < 0 || fades > kMaxFadeCount) break;
    std::unique_ptr<TCompositeItem> item = CreateItem();
    item->fileName = fileName;
    item->timeLine = std::max(tree.ReadInt(name, "TimeLine", 0), 0);
    item->beginTime = std::max(tree.ReadInt(name, "BeginTime", 0), 0);
    item->duration = std::max(tree.ReadInt(name, "Duration", 0), 0);
    item->envelopes.ReadFrom(tree, name, fades);
    items_.push_back(std::move(item));
  }
  if (tree.Section("MainVolume")) {
    mainVolume_.emplace(false);
    mainVolume_->ReadFrom(tree, "MainVolume",
                          std::clamp<int64_t>(tree.ReadInt("MainVolume", "FadeCount", 0), 0, kMaxFadeCount));
  }
}

}  // namespace zol
