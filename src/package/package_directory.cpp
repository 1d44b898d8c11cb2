/*
 * Reads a package directory. Read bounds and decodes the bytes, and the constructor builds a quick
 * section index. Look-ups go through that index unless the text holds object or end lines; in that
 * case the tree that Tree builds answers them. The index keeps each section's span of text, chains
 * spans of one name in text order, and keeps an open-addressing table over the first span of each
 * name.
 */
#include "package/package_directory.h"

#include <algorithm>

#include "foundation/case_fold.h"
#include "foundation/ini_line.h"
#include "foundation/ini_line_reader.h"
#include "foundation/ini_name_hash.h"
#include "foundation/text_encoding.h"
#include "package/bounded_project_text.h"
#include "package/inflate_limits.h"
#include "platform/code_page.h"

namespace zol {

std::unique_ptr<TPackageDirectory> TPackageDirectory::Read(std::string bytes) {
  const int codePage = platform::AnsiCodePage();
  // The bound is checked before decoding, so an oversized directory is turned down without ever
  // being converted.
  if (DecodedTextSizeBound(bytes, codePage) > kMaxDirectoryBytes) return nullptr;
  std::string converted;
  const std::string_view decoded = DecodeProjectText(bytes, codePage, converted);
  if (converted.empty()) {
    // The text is the bytes themselves, or the bytes after a byte order mark.
    bytes.erase(0, size_t(decoded.data() - bytes.data()));
    bytes.resize(decoded.size());
    converted = std::move(bytes);
  } else {
    // Swapping with an empty string releases the raw bytes' memory, which clear would keep.
    std::string().swap(bytes);
  }
  if (CountTextLines(converted, kMaxDirectoryLines) > kMaxDirectoryLines) return nullptr;
  return std::unique_ptr<TPackageDirectory>(new TPackageDirectory(std::move(converted)));
}

TPackageDirectory::TPackageDirectory(std::string text) : text_(std::move(text)) {
  if (!Index()) {
    // Objects and other structure: let the full reader decide what is what.
    simple_ = false;
    Tree();
  }
}

// A span runs from just past its header line's text to the start of the next header line, or to
// the end of the text. Text before the first header gets no span, because open is still npos when
// the first header is met.
bool TPackageDirectory::Index() {
  TIniLineReader reader(text_);
  std::string_view line;
  const char* base = text_.data();
  size_t open = std::string_view::npos;  // where the current section's lines begin
  std::string_view openName;
  while (reader.Next(line)) {
    size_t i = 0;
    while (i < line.size() && IsIniBlank(line[i])) ++i;
    if (i == line.size()) continue;
    const char first = line[i];
    // Only headers matter here; lines that may open or close objects send
    // the whole text to the full reader.
    if (first != '[' && first != 'o' && first != 'O' && first != 'e' && first != 'E') continue;
    TIniLine classified = ClassifyIniLine(line);
    if (classified.kind == TIniLineKind::Object || classified.kind == TIniLineKind::End) return false;
    if (classified.kind != TIniLineKind::Section) continue;
    const size_t lineStart = size_t(line.data() - base);
    if (open != std::string_view::npos && !openName.empty()) {
      spans_.push_back({openName, 0, -1, -1, open, lineStart});
    }
    open = lineStart + line.size();
    openName = classified.name;  // "[]" goes back to the root lines: no span
  }
  if (open != std::string_view::npos && !openName.empty())
    spans_.push_back({openName, 0, -1, -1, open, text_.size()});

  // The capacity is a power of two, at least 16 and at least twice the span count. The mask can
  // then replace a modulo, and at least half the slots stay empty, which ends every probe. With 20
  // spans: 16, then 32, then 64 slots.
  size_t capacity = 16;
  while (capacity < spans_.size() * 2) capacity *= 2;
  table_.assign(capacity, -1);
  const size_t mask = capacity - 1;
  for (size_t s = 0; s < spans_.size(); ++s) {
    Span& span = spans_[s];
    span.hash = IniNameHash(span.name);
    // Linear probing. An empty slot makes this span the first of its name. A slot holding a span
    // with the same hash and the same name (case ignored) has this span appended to that name's
    // chain.
    for (size_t slot = span.hash & mask;; slot = (slot + 1) & mask) {
      if (table_[slot] < 0) {
        table_[slot] = int32_t(s);
        span.last = int32_t(s);
        break;
      }
      Span& first = spans_[size_t(table_[slot])];
      if (first.hash == span.hash && EqualNoCase(first.name, span.name)) {
        // first.last is the chain's tail, so appending takes one step however many sections share
        // the name.
        spans_[size_t(first.last)].next = int32_t(s);
        first.last = int32_t(s);
        break;
      }
    }
  }
  return true;
}

int32_t TPackageDirectory::FirstSpanOf(std::string_view name) const {
  // The table is empty when Index stopped at an object line. An empty name never gets a span.
  if (table_.empty() || name.empty()) return -1;
  const uint32_t hash = IniNameHash(name);
  const size_t mask = table_.size() - 1;
  // The probe stops at the first empty slot, and the half-empty table ensures there is one.
  for (size_t slot = hash & mask; table_[slot] >= 0; slot = (slot + 1) & mask) {
    const Span& span = spans_[size_t(table_[slot])];
    if (span.hash == hash && EqualNoCase(span.name, name)) return table_[slot];
  }
  return -1;
}

bool TPackageDirectory::HasSection(std::string_view section) const {
  if (!simple_) return Tree().Section(section) != nullptr;
  return FirstSpanOf(section) >= 0;
}

std::optional<std::string> TPackageDirectory::Value(std::string_view section, std::string_view key) const {
  if (!simple_) {
    const TIniSection* found = Tree().Section(section);
    const TIniItem* item = found ? found->Find(key) : nullptr;
    if (!item) return std::nullopt;
    return item->Value();
  }
  std::optional<std::string> value;
  // Every section of the name is read in text order, and each matching key line overwrites value,
  // so the last one wins. For example, [a] k=1 followed later by [a] k=2 gives "2".
  for (int32_t s = FirstSpanOf(section); s >= 0; s = spans_[size_t(s)].next) {
    const Span* span = &spans_[size_t(s)];
    TIniLineReader reader(std::string_view(text_).substr(span->begin, span->end - span->begin));
    std::string_view line;
    while (reader.Next(line)) {
      TIniLine classified = ClassifyIniLine(line);
      if (classified.kind == TIniLineKind::Keyed && EqualNoCase(classified.name, key))
        value = std::string(classified.value);
    }
  }
  return value;
}

const TIniFile& TPackageDirectory::Tree() const {
  // call_once lets several threads ask at once and still builds the tree only once. A text that
  // fails to load leaves an empty tree rather than a partial one.
  std::call_once(treeOnce_, [this] {
    tree_ = MakeRef<TIniFile>();
    if (!tree_->Load(text_)) tree_->Clear();
  });
  return *tree_;
}

}  // namespace zol
