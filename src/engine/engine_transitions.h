// The transitions the engine draws: the families' filters and the
// transition driver, and custom transitions whose slides are built by the
// slide producer of the slide they leave. Called when an engine is made;
// installs process-wide hooks, any thread, as often as wanted.
#pragma once

namespace zol {

void InstallEngineTransitions();

}  // namespace zol
