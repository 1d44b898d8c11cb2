// Bit-set operators for the enum classes that name flags (draw flags, clear
// flags, vertex format fields). An enum takes part by declaring
// `constexpr bool IsFlagEnum(E) { return true; }` beside itself, so plain
// enums keep their strict typing. Pure functions.
#pragma once

#include <concepts>
#include <type_traits>

namespace zol {

template <class E>
concept TFlagEnum = std::is_enum_v<E> && requires(E e) {
  { IsFlagEnum(e) } -> std::same_as<bool>;
};

template <TFlagEnum E>
constexpr E operator|(E a, E b) {
  using U = std::underlying_type_t<E>;
  return E(U(a) | U(b));
}

template <TFlagEnum E>
constexpr E operator&(E a, E b) {
  using U = std::underlying_type_t<E>;
  return E(U(a) & U(b));
}

template <TFlagEnum E>
constexpr E& operator|=(E& a, E b) {
  return a = a | b;
}

// Whether SET holds any of FLAGS.
template <TFlagEnum E>
constexpr bool HasFlag(E set, E flags) {
  using U = std::underlying_type_t<E>;
  return (U(set) & U(flags)) != 0;
}

}  // namespace zol
