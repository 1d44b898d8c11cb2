// TShaderStack: the drawer's bound pixel shaders, innermost last. Binding
// pushes a shader and binds it; unbinding pops and binds the new top (or no
// shader), so an effect nested in another (a masked item inside a blurred
// one) gives the outer effect its shader back. Binding goes through the
// screen, which draws pending quads first. Owned by the drawer; drawing
// thread.
#pragma once

#include <vector>

#include "foundation/ref.h"
#include "render/screen_shader.h"

namespace zol {

class T3DScreen;

class TShaderStack {
 public:
  // Pushes and binds SHADER; false when it has no device shader (it is
  // pushed all the same, so Pop stays paired, and draws use no shader).
  bool Push(T3DScreen& screen, TShader* shader);
  // Pops the top and binds the one below it, or none.
  void Pop(T3DScreen& screen);
  size_t Depth() const { return stack_.size(); }
  TShader* Top() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  void Clear() { stack_.clear(); }

 private:
  std::vector<TRef<TShader>> stack_;
};

}  // namespace zol
