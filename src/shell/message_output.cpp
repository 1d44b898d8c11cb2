/*
 * Writes the player's message texts to standard error, turning carriage returns into line ends.
 */
#include "shell/message_output.h"

#include <cstdio>

namespace zol {

void PrintMessage(const std::string& message) {
  std::string shown = message;
  for (char& c : shown)
    if (c == '\r') c = '\n';
  fprintf(stderr, "%s\n", shown.c_str());
}

}  // namespace zol
