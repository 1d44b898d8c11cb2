// The transitions of the frames the program renders: the families' filters
// and the transition driver, and custom transitions whose slides the show's
// slide producer builds (the producer that made the outgoing slide). Called
// before frames are drawn; installs process-wide hooks, any thread.
#pragma once

namespace zol {

void InstallRenderTransitions();

}  // namespace zol
