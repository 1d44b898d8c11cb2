/*
 * Registers the image, text and button kinds by wrapping the installed object creator in one that
 * makes those kinds itself and passes every other kind on to the wrapped creator.
 */
#include "model/kinds/picture_kinds.h"

#include <mutex>

#include "model/kinds/text_picture.h"
#include "model/kinds/zol_button.h"
#include "model/kinds/zol_image.h"
#include "model/kinds/zol_text.h"
#include "model/objects/slide_host.h"

namespace zol {

TObjectCreator PictureKindsCreator(TObjectCreator next) {
  return [next = std::move(next)](TZolObjectKind kind, TZolObject& parent,
                                  TZolObjectProps& node) -> TRef<TZolObject> {
    TRef<TZolObjectProps> bound(&node);
    switch (kind) {
      case TZolObjectKind::Image:
      // Both image kinds become a TZolImage.
      case TZolObjectKind::AniImage:
        return TZolObject::Make<TZolImage>(&parent, std::move(bound));
      case TZolObjectKind::Text:
        return TZolObject::Make<TZolText>(&parent, std::move(bound));
      case TZolObjectKind::Button:
        return TZolObject::Make<TZolButton>(&parent, std::move(bound));
      default:
        // Without a wrapped creator, any other kind makes no object.
        return next ? next(kind, parent, node) : nullptr;
    }
  };
}

void InstallPictureKinds() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Taking the current creator out and wrapping it keeps kinds registered earlier; call_once
    // stops a second call from wrapping it twice.
    TObjectCreator previous = SetObjectCreator(nullptr);
    SetObjectCreator(PictureKindsCreator(std::move(previous)));
    TPictureGenerator text = SetDefaultPictureGenerator(TGeneratedPicture::Text, nullptr);
    // A text generator installed earlier is put back; GenerateTextPicture becomes the default only
    // when there was none.
    SetDefaultPictureGenerator(TGeneratedPicture::Text, text ? std::move(text) : GenerateTextPicture);
  });
}

}  // namespace zol
