/*
 * Builds the filter for custom transitions. It reads the effect's settings section, asks the
 * installed builder for a transition slide sized to the section's design size, and wraps that
 * slide in a TRealSlideFilter. Whenever the section, builder or slide is missing, it falls back to
 * a plain alpha cross-fade. InstallCustomTransitions binds a builder into the process registry's
 * factory for the custom effect type.
 */
#include "transitions/custom_transition_factory.h"

#include "foundation/assertion.h"
#include "foundation/ini_value.h"
#include "transitions/alpha_filter.h"
#include "transitions/real_slide_filter.h"

namespace zol {
namespace {

constexpr int32_t kDefaultDesignWidth = 1920;
constexpr int32_t kDefaultDesignHeight = 1080;

}  // namespace

TRef<TDrawFilter> MakeCustomTransitionFilter(const TFilterRequest& request,
                                             const TTransitionSlideBuilder& builder) {
  const TIniSection* section = request.effect.section.get();
  // Falls back to a cross-fade without touching OUTGOING when there is no section or no builder.
  if (!section || !builder) return MakeRef<TAlphaFilter>();
  auto* outgoing = dynamic_cast<TZolSlide*>(request.outgoing);
  ZOL_CHECK(outgoing, "Custom transition for an item that is not a slide");
  // CoverMode defaults to true when the key is absent.
  const bool cover = AsBool(section->Find("CoverMode"), true);
  TSize design{AsInt(section->Find("opt_scr_width"), kDefaultDesignWidth),
               AsInt(section->Find("opt_scr_height"), kDefaultDesignHeight)};
  // A zero or negative width or height in the section replaces both values with 1920 by 1080.
  if (design.width <= 0 || design.height <= 0) design = {kDefaultDesignWidth, kDefaultDesignHeight};
  TRef<TZolSlide> slide = builder({*outgoing, *section, design, cover});
  if (!slide) return MakeRef<TAlphaFilter>();
  // The built slide is marked as a transition slide before the filter takes ownership of it.
  slide->SetTransitionSlide(true);
  // TransparentBg defaults to false and CustomEffBg to 0.
  return MakeRef<TRealSlideFilter>(std::move(slide), AsBool(section->Find("TransparentBg"), false),
                                   AsInt(section->Find("CustomEffBg"), 0));
}

void InstallCustomTransitions(TTransitionSlideBuilder builder) {
  if (!builder) {
    // An empty builder clears the factory, and the registry then cross-fades custom effects.
    TFilterRegistry::Process().Set(TEffectType::Custom, nullptr);
    return;
  }
  // The builder is moved into the lambda, so the registry owns it for as long as the factory stays
  // installed.
  TFilterRegistry::Process().Set(TEffectType::Custom,
                                 [builder = std::move(builder)](const TFilterRequest& request) {
                                   return MakeCustomTransitionFilter(request, builder);
                                 });
}

}  // namespace zol
