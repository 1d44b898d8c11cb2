/*
 * Bounds a project text before it is parsed. The raw read stops at TIniFile::kMaxTextSize, and a
 * worst-case decoded size is reckoned from the encoding and the high bytes. The lines are then
 * counted against what the tree budget leaves after twice the text size. Only then is the text
 * decoded and loaded.
 */
#include "package/bounded_project_text.h"

#include <algorithm>
#include <exception>

#include "foundation/ini_line_reader.h"
#include "foundation/log.h"
#include "foundation/text_encoding.h"
#include "platform/code_page.h"

namespace zol {
namespace {
constexpr size_t kReadChunk = size_t(1) << 20;
}  // namespace

int64_t DecodedTextSizeBound(std::string_view bytes, int codePage) {
  const int64_t size = int64_t(bytes.size());
  switch (DetectTextEncoding(bytes)) {
    case TTextEncoding::Utf8:
      return size;
    case TTextEncoding::Utf16Le:
      return size / 2 * 3 + 3;
    case TTextEncoding::Ansi:
      break;
  }
  const int64_t high = std::count_if(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) >= 0x80; });
  if (high == 0) return size;
  // Under code page 1252 each high byte becomes at most three UTF-8 bytes, so 1000 bytes with 10
  // high ones bound to 1020.
  return codePage == 1252 ? size + 2 * high : 3 * size + 16;
}

int64_t CountTextLines(std::string_view text, int64_t stopAfter) {
  TIniLineReader reader(text);
  std::string_view line;
  int64_t lines = 0;
  while (lines <= stopAfter && reader.Next(line)) ++lines;
  return lines;
}

TRef<TIniFile> LoadBoundedProjectText(TStream& stream) {
  try {
    // Read to the end rather than asking the size first: a compressed stream
    // would inflate the whole text just to measure it.
    std::string bytes;
    for (;;) {
      const size_t room = size_t(TIniFile::kMaxTextSize) - bytes.size();
      // A stream that fills the whole limit is refused without a further read to see whether it
      // ended there.
      if (room == 0) return nullptr;
      const size_t at = bytes.size();
      bytes.resize(at + std::min<size_t>(room, kReadChunk));
      const size_t got = stream.Read(bytes.data() + at, bytes.size() - at);
      bytes.resize(at + got);
      if (got == 0) break;
    }
    const int codePage = platform::AnsiCodePage();
    if (DecodedTextSizeBound(bytes, codePage) >= TIniFile::kMaxTextSize) return nullptr;
    std::string converted;
    std::string_view text = DecodeProjectText(bytes, codePage, converted);
    if (!converted.empty()) {
      std::string().swap(bytes);
      text = converted;
    }
    // For 10 MiB of text the budget is (384 - 20) MiB / 256 = 1,490,944 lines. Text over 192 MiB
    // makes it negative.
    const int64_t lineBudget = (kMaxProjectTreeCost - 2 * int64_t(text.size())) / kProjectLineCost;
    if (lineBudget < 0 || CountTextLines(text, lineBudget) > lineBudget) {
      LogText("Project text too large for its tree: " + std::to_string(text.size()) + " bytes");
      return nullptr;
    }
    auto project = MakeRef<TIniFile>();
    // The text is UTF-8 now; a byte order mark is gone with the decoding.
    if (!project->Load(text)) return nullptr;
    return project;
  } catch (const std::exception& e) {
    LogText(std::string("Project text unreadable: ") + e.what());
    return nullptr;
  }
}

}  // namespace zol
