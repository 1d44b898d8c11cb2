/*
 * Captures an object's id and $rev and compares them later, holding a reference to the object so
 * its address stays valid for those checks.
 */
#include "effects/filter_identity.h"

#include "foundation/ini_value.h"

namespace zol {

TFilterIdentity TFilterIdentity::Read(const TIniObject& object) {
  TFilterIdentity identity;
  identity.id = AsString(object.Find("id"));
  identity.revision = AsInt64(object.Find("$rev"), 0);
  identity.disabled = AsBool(object.Find("Disable"), false);
  // The const_cast lets the identity share ownership of the object through TRef.
  identity.source = TRef<TIniObject>(const_cast<TIniObject*>(&object));
  return identity;
}

bool TFilterIdentity::Accepts(const TIniObject& object) const {
  const std::string otherId = AsString(object.Find("id"));
  if (otherId != id || AsInt64(object.Find("$rev"), 0) != revision) return false;
  return !id.empty() || source.get() == &object;
}

}  // namespace zol
