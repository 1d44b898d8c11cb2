// What every key-frame filter (a formula modifier or a colour filter)
// remembers of the project object it was read from: its identity ("id"),
// revision ("$rev") and "Disable", so that a re-read of the key frame keeps
// a filter whose object did not change. Plain value; the thread reading the
// slide.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ini_object.h"
#include "foundation/ref.h"

namespace zol {

struct TFilterIdentity {
  std::string id;
  int64_t revision = 0;
  bool disabled = false;
  TRef<TIniObject> source;

  // Reads OBJECT's "id", "$rev" and "Disable". An object without "id" is
  // known by itself only: it is kept while the very same object is read.
  static TFilterIdentity Read(const TIniObject& object);
  // Whether OBJECT still describes the filter read as this identity.
  bool Accepts(const TIniObject& object) const;
};

}  // namespace zol
