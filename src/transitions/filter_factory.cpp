/*
 * Maps each effect type of a ZOL effect to a drawing filter. It reads the chosen direction (the
 * first direction flag), the other flags, and the effect's integers and reals, and turns them into
 * the codes and arguments each filter's constructor takes. Per-family helpers hold the lookup
 * tables, MakeFamilyFilter switches on the type, and RegisterFamilyFilters installs it for each
 * type from Dissolve to Swap. A null result means no filter.
 */
#include "transitions/filter_factory.h"

#include <array>
#include <cmath>

#include "transitions/alpha_filter.h"
#include "transitions/broom_effect.h"
#include "transitions/circle_filter.h"
#include "transitions/clock_effect.h"
#include "transitions/diag_lines.h"
#include "transitions/h_lines.h"
#include "transitions/overturn_effect.h"
#include "transitions/push_filter.h"
#include "transitions/random_filter.h"
#include "transitions/rhomb_filter.h"
#include "transitions/roll_effect2.h"
#include "transitions/slide_filter.h"
#include "transitions/square_filter.h"
#include "transitions/two_slides_effect.h"
#include "transitions/v_lines.h"

namespace zol {
namespace {

// The direction chosen among the effect's direction flags, -1 for none.
int Chosen(const TZolEffect& effect) {
  // Returns -1 when no direction flag is set, and every family treats that as no filter.
  return effect.DirectionCount() > 0 ? effect.FirstDirection() : -1;
}

// Four-way flags are kept left, up, right, down; the codes name the way the
// pictures move: 1 right, 2 left, 3 down, 4 up.
int FourWayCode(int chosen) {
  static constexpr std::array<int, 4> kCodes = {2, 4, 1, 3};
  // The left flag (0) gives code 2, move left, and the right flag (2) gives code 1. Anything
  // outside 0 .. 3 gives 0, which the callers turn into no filter.
  return chosen >= 0 && chosen < 4 ? kCodes[size_t(chosen)] : 0;
}

TRef<TDrawFilter> HourHand(const TFilterRequest& request) {
  const TZolEffect& effect = request.effect;
  const int chosen = Chosen(effect);
  if (chosen < 0) return nullptr;
  const bool second = effect.Flag(1);
  // Position 4 is the centre of the 3 x 3 grid, which makes a clock sweep instead of a broom.
  if (chosen == 4) return MakeRef<TClockEffect>(second, 0.5f, 0.5f);
  // Grid positions 0 - 8 row by row (4 is the centre) to broom codes.
  static constexpr std::array<int, 9> kBroom = {8, 1, 5, 4, 0, 2, 7, 3, 6};
  // Reach is half of width + height, scaled by Real(0): 800 x 600 with 0.5 gives 350. A non-finite
  // value becomes 0.
  const double reach = (request.drawRect.Width() + request.drawRect.Height()) / 2.0 * effect.Real(0);
  return MakeRef<TBroomEffect>(kBroom[size_t(chosen)] + (second ? 8 : 0),
                               float(std::isfinite(reach) ? reach : 0));
}

TRef<TDrawFilter> Shapes(const TFilterRequest& request) {
  const TZolEffect& effect = request.effect;
  const bool mode = effect.Flag(0);
  // The centre is given in percent, defaulting to 50, so it becomes 0.5.
  const float cx = float(effect.Int(0, 50)) / 100, cy = float(effect.Int(1, 50)) / 100;
  // Positions 0, 1 and 2 pick circle, rhomb and square; any other position, including -1, gives no
  // filter.
  switch (Chosen(effect)) {
    case 0:
      return MakeRef<TCircleFilter>(mode, cx, cy);
    case 1:
      return MakeRef<TRhombFilter>(mode, cx, cy);
    case 2:
      return MakeRef<TSquareFilter>(mode, cx, cy);
    default:
      return nullptr;
  }
}

TRef<TDrawFilter> Gates(int chosen) {
  // Positions 0 - 3 build the reversed variants (the reverse flag set, diagonal codes 1 and 3);
  // positions 4 - 7 build the same lines unreversed.
  switch (chosen) {
    case 0:
      return MakeRef<THLines>(0.5f, 0.5f, true);
    case 1:
      return MakeRef<TVLines>(0.5f, 0.5f, true);
    case 2:
      return MakeRef<TDiagLines>(8, 1);
    case 3:
      return MakeRef<TDiagLines>(8, 3);
    case 4:
      return MakeRef<THLines>(0.5f, 0.5f, false);
    case 5:
      return MakeRef<TVLines>(0.5f, 0.5f, false);
    case 6:
      return MakeRef<TDiagLines>(8, 2);
    case 7:
      return MakeRef<TDiagLines>(8, 4);
    default:
      return nullptr;
  }
}

// Page wipes start at an edge: the line filters' centre is that edge.
TRef<TDrawFilter> Page(int chosen) {
  // Straight page wipes put the line filter's centre on an edge (0 or 1); diagonal ones use
  // one-sided codes 10 with k 1 - 4.
  switch (chosen) {
    case 0:
      return MakeRef<TDiagLines>(10, 2);
    case 1:
      return MakeRef<TVLines>(0.5f, 1.0f, false);
    case 2:
      return MakeRef<TDiagLines>(10, 3);
    case 3:
      return MakeRef<THLines>(0.0f, 0.5f, true);
    case 4:
      return MakeRef<THLines>(0.0f, 0.5f, false);
    case 5:
      return MakeRef<TDiagLines>(10, 4);
    case 6:
      return MakeRef<TVLines>(0.5f, 0.0f, false);
    case 7:
      return MakeRef<TDiagLines>(10, 1);
    default:
      return nullptr;
  }
}

TRef<TDrawFilter> Mosaic(const TZolEffect& effect) {
  // An unchecked mosaic gets no filter.
  if (!effect.Flag(0)) return nullptr;
  const int32_t appearance = effect.Int(2);
  // An appearance below 100 is passed as is; 100 or more becomes 1000, so 40 stays 40 and 250
  // becomes 1000.
  return MakeRef<TRandomFilter>(effect.Int(0, 1), effect.Int(1, 1), effect.Int(3),
                                appearance < 100 ? float(appearance) : 1000.0f);
}

TRef<TDrawFilter> Curling(const TFilterRequest& request) {
  const TZolEffect& effect = request.effect;
  const int chosen = Chosen(effect);
  if (chosen < 0) return nullptr;
  // The flags hold the direction string from its last character to its
  // first; the string's positions pair an edge with a corner.
  const int position = 7 - chosen;
  static constexpr std::array<int, 8> kDirection = {1, 2, 2, 1, 3, 4, 4, 3};
  static constexpr std::array<bool, 8> kDiagonal = {true, false, true, false, false, true, false, true};
  // Flag(1) adds 4 to the direction, so position 1 gives 2, or 6 with the flag.
  const int direction = kDirection[size_t(position)] + (effect.Flag(1) ? 4 : 0);
  const int mode = kDiagonal[size_t(position)] ? TRollEffect2::kDiagonal : TRollEffect2::kStraight;
  // The radius is the truncated width times Real(0): 800 x 0.125 gives 100. Non-finite values, or
  // values of magnitude 1e6 or more, become 0, which keeps the int conversion in range.
  const double radius = std::trunc(request.drawRect.Width() * double(effect.Real(0)));
  return MakeRef<TRollEffect2>(mode, direction, effect.Int(0, 1) == 1,
                               std::isfinite(radius) && std::abs(radius) < 1e6 ? int(radius) : 0,
                               effect.Flag(10), uint32_t(effect.Int(1)), effect.Flag(11),
                               effect.Real(1, 0.125f));
}

}  // namespace

TRef<TDrawFilter> MakeFamilyFilter(const TFilterRequest& request) {
  const TZolEffect& effect = request.effect;
  switch (effect.type) {
    case TEffectType::Dissolve:
      return effect.Flag(0) ? MakeRef<TAlphaFilter>() : nullptr;
    case TEffectType::HourHand:
      return HourHand(request);
    case TEffectType::Shapes:
      return Shapes(request);
    case TEffectType::Gates:
      return Gates(Chosen(effect));
    case TEffectType::Page:
      return Page(Chosen(effect));
    case TEffectType::Mosaic:
      return Mosaic(effect);
    case TEffectType::Push:
      if (const int code = FourWayCode(Chosen(effect))) return MakeRef<TPushFilter>(code);
      return nullptr;
    case TEffectType::Slide:
      if (const int code = FourWayCode(Chosen(effect))) return MakeRef<TSlideFilter>(code);
      return nullptr;
    case TEffectType::Curling:
      return Curling(request);
    case TEffectType::Flip:
      if (const int code = FourWayCode(Chosen(effect)))
        return MakeRef<TOverturnEffect>(code, effect.Flag(5), effect.Flag(4), effect.Real(0, 0.5f));
      return nullptr;
    case TEffectType::Swap:
      if (const int code = FourWayCode(Chosen(effect)))
        return MakeRef<TTwoSlidesEffect>(code, effect.Real(2, 60), effect.Real(1, 1), effect.Real(0, 4));
      return nullptr;
    case TEffectType::Custom:
      // Custom transitions become a plain cross-fade here.
      return MakeRef<TAlphaFilter>();
    default:
      return nullptr;
  }
}

void RegisterFamilyFilters() {
  TFilterRegistry& registry = TFilterRegistry::Process();
  // The same function is registered for every type value from Dissolve to Swap, including each
  // value in between.
  for (int type = int(TEffectType::Dissolve); type <= int(TEffectType::Swap); ++type)
    registry.Set(TEffectType(type), MakeFamilyFilter);
}

}  // namespace zol
