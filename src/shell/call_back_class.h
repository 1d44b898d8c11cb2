// TCallBackClass: what the print dialog prints or saves for the slide on
// screen: its main picture (the slide section's "picture", loaded through
// the show's file access, or its stored bytes), or the frame the engine
// captured. Made by the main window for one print request; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/picture_supplier.h"
#include "foundation/ref.h"
#include "package/show_locator.h"
#include "render/pixel_image.h"

namespace zol {

class TCallBackClass {
 public:
  // SLIDEINDEX: 0-based, -1 for none; FRAME may be null.
  TCallBackClass(TRef<TZolShowLocator> locator, TRef<TPixelImage> frame, int32_t slideIndex)
      : locator_(std::move(locator)), frame_(std::move(frame)), slideIndex_(slideIndex) {}

  bool Supply(TSupplyMode mode, int32_t& slideIndex, std::string& name, TStream* stream, TRef<TPixelImage>* bitmap);
  // The routine the print dialog calls (valid while this object lives).
  TPictureSupplier Routine() {
    return [this](TSupplyMode mode, int32_t& index, std::string& name, TStream* stream, TRef<TPixelImage>* bitmap) {
      return Supply(mode, index, name, stream, bitmap);
    };
  }

 private:
  TRef<TZolShowLocator> locator_;
  TRef<TPixelImage> frame_;
  int32_t slideIndex_;
};

}  // namespace zol
