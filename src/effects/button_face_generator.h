// TButtonFaceGenerator: the faces of themed buttons ("Button: " + theme,
// state, width, hue, saturation, lightness): the theme's nine parts of the
// state copied into a face of that width and the design height (corners as
// they are, edges and centre stretched by repeating one column), then
// shifted in hue, saturation and lightness. A part that is missing or not
// of the design size gives a text face "Incorrect Image: " + its file.
// Part pictures are kept (a few hundred, by show and path) for reuse; a
// lock guards them. One generator serves every host; any thread.
#pragma once

#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/ref.h"
#include "model/kinds/button_face.h"
#include "package/image_store.h"
#include "render/pixel_image.h"

namespace zol {

class TButtonTheme;
class TZolSlideHost;

class TButtonFaceGenerator {
 public:
  static constexpr size_t kKeptParts = 256;

  TRef<TImageStore> Generate(TZolSlideHost& host, std::string_view rest);
  // The face of REQUEST for THEME, parts fetched through HOST.
  TRef<TPixelImage> Face(TZolSlideHost& host, const TButtonTheme& theme, const TButtonFaceRequest& request);

 private:
  TRef<TPixelImage> Part(TZolSlideHost& host, const std::string& path);

  std::mutex lock_;  // guards parts_
  std::list<std::pair<std::string, TRef<TPixelImage>>> parts_;  // newest first
};

}  // namespace zol
