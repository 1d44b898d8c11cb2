/*
 * Reads one key point into cached state: its time from an anchor plus an offset, its group mask
 * narrowed to what the object kind can animate, each field's value from a plain or comma-list
 * item, and its modifier and filter children. Read must come first. It stores the source and the
 * comma lists that SetKeyValue later edits and writes back. Modifiers from a previous read are
 * reused when they accept their object again; otherwise the factory makes new ones. SetKeyValue
 * keeps the item, the cached value and the "grps" bit in step.
 */
#include "model/keyframes/key_frame.h"

#include <optional>
#include <utility>

#include "foundation/case_fold.h"
#include "foundation/ini_value.h"
#include "foundation/log.h"
#include "foundation/real_text.h"

namespace zol {
namespace {

// A name's position in this list is the number cast to TTimeAnchor; 0 (SlideBegin) is the fallback
// passed to AsEnum.
constexpr std::string_view kAnchorNames[] = {"SlideBegin", "PrevEffectEnd", "NextEffectBegin", "SlideEnd"};

// The whole milliseconds of a "Time" item: the text before the first "."
// as an integer, so fractions of a millisecond are dropped.
int32_t ReadWholeMilliseconds(const TIniItem* item) {
  const std::string text = AsString(item);
  // "1500.75" reads as 1500. Without a "." find gives npos and the whole text is used. An
  // unparsable text gives 0.
  return TextToInt(std::string_view(text).substr(0, text.find('.'))).value_or(0);
}

// The groups a key frame of KIND may animate: only pictures have an image
// frame, and colour filters need a picture or a rendered text.
uint32_t GroupsAllowedFor(TZolObjectKind kind) {
  switch (kind) {
    case TZolObjectKind::Splitter:
    case TZolObjectKind::MaskStencil:
    case TZolObjectKind::MaskContent:
      // These kinds animate no group at all.
      return 0;
    case TZolObjectKind::Image:
    case TZolObjectKind::Video:
      return ~uint32_t(0);
    case TZolObjectKind::AniImage:
    case TZolObjectKind::Text:
    case TZolObjectKind::Button:
      // Every group except the image frame.
      return ~GroupBit(kGroupFrame);
    default:
      // Neither colour nor frame.
      return ~(GroupBit(kGroupColor) | GroupBit(kGroupFrame));
  }
}

}  // namespace

TZolKeyFrame::TZolKeyFrame(TZolObjectProps* node, int index) : node_(node), index_(index) {}

void TZolKeyFrame::Read(TRef<TIniObject> object, TZolObjectKind kind, const TObjectTiming& timing) {
  source_ = std::move(object);
  kind_ = kind;
  // kind_ must already be set, because the mask is filtered by the kind.
  ReadGroupMask();
  anchor_ = TTimeAnchor(AsEnum(source_->Find("Origin"), kAnchorNames, 0));
  // The anchor's time on the slide plus the item's whole milliseconds.
  time_ = timing.AnchorTime(anchor_) + ReadWholeMilliseconds(source_->Find("Time"));
  positionList_ = AsList(source_->Find("Position"));
  centerList_ = AsList(source_->Find("CenterPos"));
  ReadValues();
  ReadModifiers();
}

void TZolKeyFrame::ReadGroupMask() {
  // A missing "grps" reads as 255, all eight groups, before the kind filter.
  groupMask_ = uint32_t(AsInt(source_->Find("grps"), 255)) & GroupsAllowedFor(kind_);
}

void TZolKeyFrame::ReadValues() {
  for (const TAnimatedFieldDesk& field : AnimatedFields()) {
    float& value = values_[size_t(field.index)];
    if (field.component < 0) {
      value = float(AsReal(source_->Find(field.keyName), field.defaultValue));
      continue;
    }
    // Only these two items hold components, as CheckAnimatedFieldTable enforces.
    const std::vector<std::string>& list = field.keyName == "Position" ? positionList_ : centerList_;
    // A missing or unparsable component falls back to the field's default: a Position of "10"
    // gives Pos.Y its default 0.
    value = size_t(field.component) < list.size()
                ? float(TextToReal(list[size_t(field.component)]).value_or(field.defaultValue))
                : field.defaultValue;
  }
}

void TZolKeyFrame::ReadModifiers() {
  // Fresh empty slots replace the old ones, while the previous slots stay in hand for reuse below.
  TModifierSlots previousGroups = std::exchange(groupModifiers_, TModifierSlots(kFieldGroupCount));
  TModifierSlots previousFields = std::exchange(fieldModifiers_, TModifierSlots(kAnimatedFieldCount));
  // Modifiers taken over are cleared from these copies so that each is used once.
  auto copyChains = [](const TModifierSlots& slots, int count) {
    std::vector<std::vector<TRef<TKeyFrameModifier>>> chains(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) chains[size_t(i)].assign(slots.Chain(i).begin(), slots.Chain(i).end());
    return chains;
  };
  auto oldGroups = copyChains(previousGroups, kFieldGroupCount);
  auto oldFields = copyChains(previousFields, kAnimatedFieldCount);
  previousGroups.Clear();
  previousFields.Clear();

  modifierObjects_.clear();
  filterObjects_.clear();
  const TModifierFactory factory = ModifierFactory();
  for (TIniObject* child = source_->FirstObject(); child; child = child->NextObject()) {
    if (EqualNoCase(child->Type(), "Filter")) {
      filterObjects_.emplace_back(child);
      continue;
    }
    if (!EqualNoCase(child->Type(), "Mod")) continue;
    modifierObjects_.emplace_back(child);
    const std::optional<TModifierDestination> destination =
        ParseModifierDestination(AsString(child->Find("dst")));
    if (!destination) continue;
    // The destination's index selects a group chain or a field chain of the old modifiers.
    auto& old = (destination->group ? oldGroups : oldFields)[size_t(destination->index)];
    TRef<TKeyFrameModifier> modifier;
    for (TRef<TKeyFrameModifier>& candidate : old) {
      // The first old modifier that accepts the child is moved out, so no modifier is reused
      // twice.
      if (candidate && candidate->Accepts(*child)) {
        modifier = std::move(candidate);
        break;
      }
    }
    // Without a match, a factory or a node, the slot still gets an Add call, with an empty
    // reference.
    if (!modifier && factory && node_) {
      try {
        modifier = factory(*node_, *child, *destination);
      } catch (const std::exception& e) {
        // A modifier that cannot be read is left out; the key frame still plays.
        LogText(std::string("Key frame modifier dropped: ") + e.what());
      }
    }
    (destination->group ? groupModifiers_ : fieldModifiers_).Add(destination->index, std::move(modifier));
  }
}

double TZolKeyFrame::GetKeyValue(int field, bool* defined) const {
  const TAnimatedFieldDesk& desk = AnimatedField(field);
  const bool has = HasGroup(desk.group);
  // DEFINED reflects only the group mask, not whether the item was present.
  if (defined) *defined = has;
  // For a group the key frame does not define, the default is returned: Scale.X gives 100.
  return has ? values_[size_t(field)] : desk.defaultValue;
}

void TZolKeyFrame::SetKeyValue(int field, double value) {
  // Does nothing before Read has stored a source.
  if (!source_) return;
  const TAnimatedFieldDesk& desk = AnimatedField(field);
  if (desk.component < 0) {
    SetReal(source_->FindOrCreate(desk.keyName), value);
  } else {
    std::vector<std::string>& list = desk.keyName == "Position" ? positionList_ : centerList_;
    // Components before the written one that the list lacks get the values
    // the key frame reads for them, so the list stays positional.
    while (list.size() < size_t(desk.component)) {
      std::string known = "0";
      for (const TAnimatedFieldDesk& other : AnimatedFields())
        if (other.keyName == desk.keyName && size_t(other.component) == list.size())
          known = RealToText(values_[size_t(other.index)]);
      list.push_back(known);
    }
    // When the list ends right before the component, an empty slot is added for it.
    if (list.size() == size_t(desk.component)) list.emplace_back();
    list[size_t(desk.component)] = RealToText(value);
    std::string text;
    // Components are joined with commas, for example "10,20".
    for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + list[i];
    SetString(source_->FindOrCreate(desk.keyName), text);
  }
  values_[size_t(field)] = float(value);
  TIniItem* groups = source_->FindOrCreate("grps");
  // The bit is set on the stored "grps" (255 when missing). Re-reading the mask still drops groups
  // the kind cannot animate.
  SetInt(groups, AsInt(groups, 255) | int32_t(GroupBit(desk.group)));
  ReadGroupMask();
}

void TZolKeyFrame::Dispose() {
  // Releases the modifiers and the child objects and forgets the node, so nothing here outlives
  // the owner.
  groupModifiers_.Clear();
  fieldModifiers_.Clear();
  modifierObjects_.clear();
  filterObjects_.clear();
  source_ = nullptr;
  node_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol
