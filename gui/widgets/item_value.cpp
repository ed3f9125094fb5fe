#include "gui/widgets/item_value.h"

namespace gui {

std::optional<uint64_t> ItemValue::AsNumber() const {
  if (const auto* number = std::get_if<uint64_t>(&held_)) return *number;
  if (const Share* share = AsShare()) return share->part;
  return std::nullopt;
}

bool ItemValue::operator==(const ItemValue& other) const { return held_ == other.held_; }

bool ItemValue::Moment::operator==(const Moment& other) const {
  return Year == other.Year && Month == other.Month && Day == other.Day && Hour == other.Hour &&
         Minute == other.Minute && Second == other.Second;
}

}  // namespace gui
