/*
 * Drains every pending GL error, logging each one, and returns the first as a device error code,
 * or Ok when none was pending.
 */
#include "render/gl/gl_error.h"

#include <epoxy/gl.h>

#include "foundation/log.h"
#include "render/device_object.h"

namespace zol {

TDeviceError TakeGLError() {
  TDeviceError code = TDeviceError::Ok;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    LogInt("Dx Error = ", int64_t(e));
    TDeviceError c = e == GL_OUT_OF_MEMORY ? TDeviceError::OutOfVideoMemory
                     : (e == GL_INVALID_ENUM || e == GL_INVALID_VALUE || e == GL_INVALID_OPERATION ||
                        e == GL_INVALID_FRAMEBUFFER_OPERATION)
                         ? TDeviceError::InvalidCall
                         : TDeviceError::Other;
    // The loop runs until glGetError returns GL_NO_ERROR, because a context can hold several error
    // flags; later errors are logged but do not change the result.
    if (code == TDeviceError::Ok) code = c;
  }
  return code;
}

}  // namespace zol
