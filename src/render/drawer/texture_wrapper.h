// TTextureWrapper: one entry of a picture's texture store: a tiled texture
// and the key of the settings it was made with ("MultiTexID: ..."). Owned by
// the store; drawing thread.
#pragma once

#include <string>

#include "foundation/ref.h"
#include "render/drawer/tiled_texture.h"

namespace zol {

class TTextureWrapper : public TRefObject {
 public:
  TTextureWrapper(std::string key, TRef<TTiledTexture> texture)
      : key_(std::move(key)), texture_(std::move(texture)) {}

  const std::string& Key() const { return key_; }
  TTiledTexture* Texture() const { return texture_.get(); }

 protected:
  void Dispose() override {
    texture_ = nullptr;
    TRefObject::Dispose();
  }

 private:
  std::string key_;
  TRef<TTiledTexture> texture_;
};

}  // namespace zol
