// TTileSettings: how a picture is cut into textures: the pyramid level (how
// many times it is halved), the tile size and the border each tile shares
// with its neighbours (so filtering across a seam reads real pixels), and
// whether tiles carry mip levels and are sampled anisotropically. Textures
// are shared by every object drawing the same picture with equal settings;
// Key() is the text they are found by. A plain value.
#pragma once

#include <string>

namespace zol {

struct TTileSettings {
  int level = 0;
  int tileSize = 2048;
  int border = 1;
  bool mips = false;
  bool anisotropic = false;

  // "MultiTexID: " level ":" tile size ":" border ":" mips ":" anisotropic,
  // flags as "True" / "False".
  std::string Key() const {
    auto flag = [](bool on) { return on ? "True" : "False"; };
    return "MultiTexID: " + std::to_string(level) + ":" + std::to_string(tileSize) + ":" +
           std::to_string(border) + ":" + flag(mips) + ":" + flag(anisotropic);
  }
};

}  // namespace zol
