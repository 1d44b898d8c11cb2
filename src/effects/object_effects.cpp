/*
 * Wires the effects into the model's hooks once per process, whichever thread calls first. Later
 * calls return from call_once without installing anything again.
 */
#include "effects/object_effects.h"

#include <memory>
#include <mutex>

#include "calc/function_library.h"
#include "effects/box_shadow.h"
#include "effects/button_face_generator.h"
#include "effects/color_filter_registry.h"
#include "effects/key_frame_grade_cache.h"
#include "effects/mask_pictures.h"
#include "effects/qspline_graph.h"
#include "effects/shadow_generator.h"
#include "effects/shadow_painter.h"
#include "effects/text_macro_values.h"
#include "effects/zol_object_mod.h"
#include "model/kinds/box_shadow_painter.h"
#include "model/kinds/image_shadow_painter.h"
#include "model/kinds/text_macro_hook.h"
#include "model/objects/slide_host.h"

namespace zol {

void InstallObjectEffects() {
  static std::once_flag once;
  // call_once makes concurrent first calls wait until installation finishes, so no caller sees a
  // half-filled set of hooks.
  std::call_once(once, [] {
    // Modifiers and the easing curve their formulas call.
    RegisterFunction(MakeRef<TQSplineGraph>());
    // The factory is held by a shared_ptr captured in the hook lambda, so it lives as long as the
    // installed hook does.
    auto modifiers = std::make_shared<TObjectModifierFactory>();
    SetModifierFactory([modifiers](TZolObjectProps& node, const TIniObject& object, TModifierDestination dst) {
      return modifiers->Make(node, object, dst);
    });

    // Colour filters, baked per key frame into the drawer's lookups.
    RegisterColorFilters();
    // One cache serves every call of the reader, which is why it locks internally. Chains read
    // through it create filters from the registry filled just above.
    auto grades = std::make_shared<TKeyFrameGradeCache>();
    SetKeyFrameGradeReader([grades](const TZolKeyFrame& key) { return grades->Read(key); });

    // Text macros.
    auto macros = std::make_shared<TTextMacroValues>();
    SetTextMacroExpander([macros](TZolText& text, std::string_view line) { return macros->Expand(text, line); });

    // Generated pictures and the shadows drawn with them.
    SetImageShadowPainter(std::make_shared<TShadowPainter>());
    SetBoxShadowPainter(std::make_shared<TBoxShadow>());
    // The Shadow, Mask and PresetedMask generators are plain functions. Button uses one shared
    // generator object kept alive by its lambda.
    SetDefaultPictureGenerator(TGeneratedPicture::Shadow, GenerateShadowPicture);
    SetDefaultPictureGenerator(TGeneratedPicture::Mask, GenerateMaskPicture);
    SetDefaultPictureGenerator(TGeneratedPicture::PresetedMask, GeneratePresetMask);
    auto faces = std::make_shared<TButtonFaceGenerator>();
    SetDefaultPictureGenerator(TGeneratedPicture::Button, [faces](TZolSlideHost& host, std::string_view rest) {
      return faces->Generate(host, rest);
    });
  });
}

}  // namespace zol
