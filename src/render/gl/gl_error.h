// Turns pending OpenGL errors into a last-error code (0 none, 1 invalid call,
// 2 out of video memory, 3 anything else) and logs them. Context current.
#pragma once

#include "render/device_object.h"

namespace zol {

TDeviceError TakeGLError();

}  // namespace zol
