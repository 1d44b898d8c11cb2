// Messages of the commands that run without a window (-info, -picture,
// -render): the player's texts written to standard error. Main thread.
#pragma once

#include <string>

namespace zol {

// Writes MESSAGE and a line end to standard error; the carriage returns that
// break the player's message-box texts become line ends.
void PrintMessage(const std::string& message);

}  // namespace zol
