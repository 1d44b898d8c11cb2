// TGLName: one OpenGL object name and its kind. Deleting needs the owning
// context current, so it is never done implicitly: owners hand their names
// to the device holder (TGLDevStore::Discard), which deletes them at once
// when its context is current here, later on the thread that has it, or
// forgets them when the context has gone (its objects died with it). Owned
// by one device object.
#pragma once

#include <cstdint>
#include <utility>

namespace zol {

enum class TGLObjectKind : uint8_t { Texture, Buffer, VertexArray, Framebuffer, Sampler, Shader, Program };

class TGLName {
 public:
  TGLName() = default;
  TGLName(unsigned int name, TGLObjectKind kind) : name_(name), kind_(kind) {}
  TGLName(TGLName&& o) noexcept : name_(std::exchange(o.name_, 0)), kind_(o.kind_) {}
  TGLName& operator=(TGLName&& o) noexcept {
    std::swap(name_, o.name_);
    std::swap(kind_, o.kind_);
    return *this;
  }
  TGLName(const TGLName&) = delete;
  TGLName& operator=(const TGLName&) = delete;
  ~TGLName() = default;  // see above: an unreleased name is left to its context

  unsigned int Get() const { return name_; }
  TGLObjectKind Kind() const { return kind_; }
  explicit operator bool() const { return name_ != 0; }
  // Deletes the object (its context must be current).
  void Reset();
  // Forgets the object without touching the context.
  void Abandon() { name_ = 0; }

 private:
  unsigned int name_ = 0;
  TGLObjectKind kind_ = TGLObjectKind::Texture;
};

// Makers of names of each kind (the context must be current).
TGLName GenTexture();
TGLName GenBuffer();
TGLName GenVertexArray();
TGLName GenFramebuffer();
TGLName GenSampler();
TGLName CreateGLShader(unsigned int stage);
TGLName CreateGLProgram();

}  // namespace zol
