// TTextureStore2: the textures one drawer made for one picture, one per set
// of tile settings, found by key. It hangs in the picture's attachment list,
// so every object showing the picture finds the same textures and they go
// when the picture goes. A store freed away from the drawing thread hands
// its textures to its drawer's retired list rather than freeing them there.
// Made and searched on the drawing thread; may be freed on any thread.
#pragma once

#include <string>
#include <vector>

#include "foundation/ref.h"
#include "render/color_grade_lookup.h"
#include "render/drawer/retired_textures.h"
#include "render/drawer/texture_wrapper.h"

namespace zol {

class TTextureStore2 : public TRefObject {
 public:
  explicit TTextureStore2(TRef<TRetiredTextures> retired) : retired_(std::move(retired)) {}

  // The texture stored under KEY; none when there is none.
  TTiledTexture* Find(const std::string& key) const {
    for (const auto& wrapper : wrappers_)
      if (wrapper->Key() == key) return wrapper->Texture();
    return nullptr;
  }
  void Add(std::string key, TRef<TTiledTexture> texture) {
    wrappers_.push_back(MakeRef<TTextureWrapper>(std::move(key), std::move(texture)));
  }
  // The cube grade made from the picture's colour-management cube CUBE
  // (made again when the picture's cube changes); none without a cube.
  TColorGradeLookup* ManagedGrade(TPixelImage* cube) {
    if (!cube) return nullptr;
    if (!managed_ || managed_->Source().get() != cube)
      managed_ = MakeRef<TColorGradeLookup>(TColorGradeMode::Cube, TRef<TPixelImage>(cube), nullptr);
    return managed_.get();
  }
  // Which drawer made the store (by its retired list).
  const TRetiredTextures* Owner() const { return retired_.get(); }
  const std::vector<TRef<TTextureWrapper>>& Wrappers() const { return wrappers_; }

 protected:
  void Dispose() override {
    std::vector<TRef<TRefObject>> textures;
    for (auto& wrapper : wrappers_) textures.emplace_back(std::move(wrapper));
    wrappers_.clear();
    if (managed_) textures.emplace_back(std::move(managed_));
    if (retired_) retired_->Retire(std::move(textures));
    retired_ = nullptr;
    TRefObject::Dispose();
  }

 private:
  TRef<TRetiredTextures> retired_;
  std::vector<TRef<TTextureWrapper>> wrappers_;
  TRef<TColorGradeLookup> managed_;
};

}  // namespace zol
