/*
 * Base behaviour of a colour filter bound to a project object. Bind reads the identity and
 * prepares the filter. Reuse keeps the filter for an object it still accepts. Parameter text is
 * read from and written back to that object, and Apply runs ApplyPixel over a table row by row.
 */
#include "effects/object_filter.h"

#include <algorithm>
#include <cmath>

#include "foundation/ini_value.h"

namespace zol {

void TObjectFilter::Bind(const TIniObject& object) {
  identity_ = TFilterIdentity::Read(object);
  Prepare();
  preparedRevision_ = identity_.revision;
}

bool TObjectFilter::Reuse(const TIniObject& object) {
  if (!identity_.Accepts(object)) return false;
  identity_.disabled = AsBool(object.Find("Disable"), false);
  // Prepare runs again only when the accepted revision differs from the one last prepared.
  if (preparedRevision_ != identity_.revision) {
    Prepare();
    preparedRevision_ = identity_.revision;
  }
  return true;
}

void TObjectFilter::Apply(TPixelImage& table) const {
  std::vector<uint32_t> row(size_t(std::max(table.Width(), 0)));
  for (int y = 0; y < table.Height(); ++y) {
    table.ReadRow(y, 0, table.Width(), row.data());
    for (uint32_t& pixel : row) pixel = ApplyPixel(pixel);
    table.WriteRow(y, 0, table.Width(), row.data());
  }
}

double TObjectFilter::Number(std::string_view key, double defaultValue, double lo, double hi) const {
  const TIniObject* source = Source();
  // A missing or non-finite value takes the default before being clamped to lo..hi.
  double value = AsReal(source ? source->Find(key) : nullptr, defaultValue);
  if (!std::isfinite(value)) value = defaultValue;
  return std::clamp(value, lo, hi);
}

std::string TObjectFilter::GetParamText(int index) const {
  const std::vector<TColorFilterParam> params = ParamInfo();
  if (index < 0 || size_t(index) >= params.size() || !Source()) return {};
  return AsString(Source()->Find(params[size_t(index)].key));
}

void TObjectFilter::SetParamText(int index, std::string_view text) {
  const std::vector<TColorFilterParam> params = ParamInfo();
  TIniObject* source = identity_.source.get();
  if (index < 0 || size_t(index) >= params.size() || !source) return;
  // Writing the same text changes nothing, not even the revision.
  if (AsString(source->Find(params[size_t(index)].key)) == text) return;
  SetString(source->FindOrCreate(params[size_t(index)].key), text);
  // The revision is bumped in both the identity and the object, so the filter still accepts its
  // own object and the chain key changes.
  ++identity_.revision;
  SetInt64(source->FindOrCreate("$rev"), identity_.revision);
  Prepare();
  preparedRevision_ = identity_.revision;
}

}  // namespace zol
