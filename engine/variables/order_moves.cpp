#include "engine/variables/order_moves.h"

#include <algorithm>
#include <vector>

#include "base/byte_reader.h"
#include "engine/links.h"
#include "engine/variables/legacy_order.h"

namespace engine {
namespace {

using Entries = std::vector<uint16_t>;

// The part of a variable that holds one order.
struct OrderLayout {
  size_t offset = 0;
  size_t count = 0;
  uint16_t marker = 0;
  Entries hidden;  // These keep their places when the others close up.
};

bool Contains(const Entries& entries, uint16_t entry) {
  return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

void Disable(Entries& order, size_t place, const OrderLayout& layout) {
  for (size_t next = place + 1; next < order.size(); ++next) {
    if (Contains(layout.hidden, order[next])) continue;
    order[place] = order[next];
    place = next;
  }
  order[place] = layout.marker;
}

void MakeLastEnabled(Entries& order, uint16_t value, uint16_t marker) {
  const auto found = std::find(order.begin(), order.end(), value);
  if (found == order.end()) {
    *std::find(order.begin(), order.end(), marker) = value;
  } else if (const auto end = std::find(found, order.end(), marker); end != order.end()) {
    std::rotate(found, found + 1, end);
  }
}

void Swap(Entries& order, size_t place, uint16_t value) {
  const auto other = std::find(order.begin(), order.end(), value);
  if (other != order.end()) *other = order[place];
  order[place] = value;
}

Result<Bytes> Reorder(ByteSpan variable, const OrderLayout& layout, size_t offset, uint16_t value) {
  if (layout.offset > variable.size() || offset < layout.offset) {
    return Error(EFI_INVALID_PARAMETER);
  }
  Entries order = ReadArray<uint16_t>(variable.subspan(layout.offset));
  order.resize(std::min(order.size(), layout.count));
  const size_t place = (offset - layout.offset) / sizeof(uint16_t);
  if (place >= order.size()) return Error(EFI_INVALID_PARAMETER);

  if (value == order[place]) return Copy(variable);
  if (value == layout.marker) {
    Disable(order, place, layout);
  } else if (order[place] == layout.marker) {
    MakeLastEnabled(order, value, layout.marker);
  } else {
    Swap(order, place, value);
  }

  Bytes result = Copy(variable);
  const ByteSpan moved = ElementBytes(order);
  std::copy(moved.begin(), moved.end(), MutableByteSpan(result).subspan(layout.offset).begin());
  return result;
}

Result<Bytes> ReorderOptions(OptionListKind kind, ByteSpan order, size_t offset, uint16_t value) {
  const OptionListsLink* lists = Links().option_lists.get();
  if (lists == nullptr) return Error(EFI_NOT_READY);
  OrderLayout layout;
  layout.marker = lists->DisabledMarker(kind);
  for (const ListedOption& option : lists->Options(kind)) {
    ++layout.count;
    if (option.hidden) layout.hidden.push_back(option.number);
  }
  return Reorder(order, layout, offset, value);
}

}  // namespace

Result<Bytes> ReorderBootOrderValue(ByteSpan order, size_t offset, uint16_t value) {
  return ReorderOptions(OptionListKind::Boot, order, offset, value);
}

Result<Bytes> ReorderDriverOrderValue(ByteSpan order, size_t offset, uint16_t value) {
  return ReorderOptions(OptionListKind::Driver, order, offset, value);
}

Result<Bytes> ReorderLegacyOrderValue(ByteSpan order, size_t offset, uint16_t value) {
  const OptionListsLink* lists = Links().option_lists.get();
  const auto group = lists != nullptr ? lists->CurrentLegacyGroup() : std::nullopt;
  if (!group) return Error(EFI_NOT_READY);
  const OrderLayout layout{group->offset + sizeof(LegacyGroupHeader),
                           group->devices.size(),
                           lists->DisabledMarker(OptionListKind::Boot),
                           {}};
  return Reorder(order, layout, offset, value);
}

}  // namespace engine
