// Installs the video module at start-up: video objects open their clips
// through the frame source factory and share extractors per file and slide.
// Once per process; any thread.
#pragma once

namespace zol {

void InstallVideo();

}  // namespace zol
