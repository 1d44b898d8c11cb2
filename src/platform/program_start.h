// Starting other programs for a show, never through a shell: an argument
// vector to posix_spawnp, documents and web or mail addresses to the
// desktop's opener (xdg-open). The child runs detached from the player; its
// exit is collected so no zombie stays behind. Any thread.
#pragma once

#include <string>
#include <vector>

namespace zol::platform {

enum class TStartResult { Started, NotFound, Failed };

// Starts ARGV[0] (looked up in PATH when it holds no "/") with the rest as
// its arguments, in FOLDER (the current folder when empty). An existing
// file that is not executable is opened with the desktop's opener instead.
TStartResult StartProgram(const std::vector<std::string>& argv, const std::string& folder = {});
// Opens TARGET (a document, or a web or mail address) with the desktop's
// opener.
TStartResult OpenWithDesktop(const std::string& target);

}  // namespace zol::platform
