#include "frontend/dashboard/boot_priority.h"

#include <algorithm>
#include <cstring>

#include "boot/options/option_list.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dashboard/dashboard_layout.h"
#include "frontend/dashboard/dashboard_page.h"
#include "frontend/session/setup_session.h"

namespace frontend {
namespace {

using engine::EngineVariable;

struct BootPriority {
  std::optional<gui::ItemOrder> pending;
  bool expanded = false;
};

BootPriority& State() { return InSession<BootPriority>(); }

boot::OptionOrder WorkingOrder() {
  const Bytes bytes = engine::GetCachedVariableCopy(EngineVariable::BootOrder).value_or(Bytes());
  boot::OptionOrder order(bytes.size() / sizeof(uint16_t));
  if (!order.empty()) std::memcpy(order.data(), bytes.data(), ElementBytes(order).size());
  return order;
}

// An option that the order names twice is listed at its first place.
std::vector<size_t> ListedPlaces(const boot::OptionOrder& order) {
  std::vector<size_t> places;
  for (size_t place = 0; place < order.size(); ++place) {
    const boot::BootOption* option = boot::FindBootOption(order[place]);
    if (option != nullptr && !option->hidden() &&
        !boot::Contains({order.data(), place}, order[place])) {
      places.push_back(place);
    }
  }
  return places;
}

gui::ItemOrder ListedOptions(const boot::OptionOrder& order) {
  gui::ItemOrder options;
  for (const size_t place : ListedPlaces(order)) options.push_back(order[place]);
  return options;
}

}  // namespace

gui::ItemOrder ShownBootPriority() {
  return State().pending ? *State().pending : ListedOptions(WorkingOrder());
}

void OnBootPriorityChanged(const gui::ItemValue& order) {
  if (const gui::ItemOrder* options = order.AsOrder()) State().pending = *options;
}

void ApplyBootPriority() {
  const auto pending = std::exchange(State().pending, std::nullopt);
  boot::OptionOrder order = WorkingOrder();
  const gui::ItemOrder listed = ListedOptions(order);
  if (!pending || *pending == listed ||
      !std::is_permutation(listed.begin(), listed.end(), pending->begin(), pending->end())) {
    return;
  }
  auto option = pending->begin();
  for (const size_t place : ListedPlaces(order)) order[place] = *option++;
  engine::WriteCacheBytes(*engine::WorkingCache(), EngineVariable::BootOrder, 0,
                          ElementBytes(order));
  engine::State().value_changed = true;
}

void DropPendingBootPriority() { State().pending.reset(); }

bool IsBootPriorityExpanded() { return State().expanded; }

void ToggleBootPriorityExpanded() {
  State().expanded = !State().expanded;
  RebuildShownChoicesColumn(DashboardNode::ExpandBootList);
}

}  // namespace frontend
