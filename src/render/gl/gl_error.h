// Turns pending OpenGL errors into a last-error code (0 none, 1 invalid call,
// 2 out of video memory, 3 anything else) and logs them. Context current.
//
// Reading errors stalls some drivers, so the back end reads them (and polls
// for a context reset) at the frame boundaries and in the calls that
// allocate or copy, which must tell failure at once; every call reads them
// only in debug builds, where pinning an error to its call is worth the cost.
#pragma once

#include "render/device_object.h"

namespace zol {

#ifdef NDEBUG
constexpr bool kCheckEveryCall = false;
#else
constexpr bool kCheckEveryCall = true;
#endif

TDeviceError TakeGLError();

}  // namespace zol
