// Reading a project text (a show's project file, a package directory) within
// bounds set before the parse: its size as stored and once converted to
// UTF-8, and the memory its tree will take, which its lines decide as much as
// its bytes (some 130 to 230 bytes a line besides the text). Pure functions;
// any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ini_file.h"
#include "foundation/ref.h"
#include "foundation/stream.h"

namespace zol {

// What the tree of a show's project text may cost, reckoned before the parse
// as twice its decoded size (the text and the tree's copies of it) and 256
// bytes a line: a project that would cost more is refused. A show of a
// thousand slides is a few megabytes of text and some 100,000 lines.
inline constexpr int64_t kMaxProjectTreeCost = int64_t(384) << 20;
inline constexpr int64_t kProjectLineCost = 256;

// The most bytes BYTES can take once decoded to UTF-8 as a project text in
// ANSI code page CODEPAGE (the converter of other code pages sets aside three
// bytes a byte before it starts).
int64_t DecodedTextSizeBound(std::string_view bytes, int codePage);

// The lines of TEXT as the project-text reader splits them, counting no
// further than STOPAFTER + 1.
int64_t CountTextLines(std::string_view text, int64_t stopAfter);

// The project text from STREAM's position to its end, parsed; none when it
// cannot be read or parsed, is larger than TIniFile::kMaxTextSize (as stored
// or decoded) or would cost more than kMaxProjectTreeCost. Never raises.
TRef<TIniFile> LoadBoundedProjectText(TStream& stream);

}  // namespace zol
