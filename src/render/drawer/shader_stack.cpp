/*
 * Pushes and pops bound shaders, rebinding the screen to the new top after each pop.
 */
#include "render/drawer/shader_stack.h"

#include "render/screen_3d.h"

namespace zol {

bool TShaderStack::Push(T3DScreen& screen, TShader* shader) {
  stack_.emplace_back(shader);
  return screen.SetShader(shader);
}

void TShaderStack::Pop(T3DScreen& screen) {
  if (!stack_.empty()) stack_.pop_back();
  screen.SetShader(Top());
}

}  // namespace zol
