/*
 * Offers the board's memory profiles as a list that ends with the disabled entry, and passes a
 * choice straight to the board. Nothing is stored here: each call asks the protocol again. The
 * disabled entry's index is the number of profiles, and all functions rely on that.
 */
#include "frontend/dashboard/memory_profile.h"

#include <algorithm>

#include "base/services.h"
#include "engine/hii/strings.h"
#include "frontend/dashboard/dashboard_layout.h"
#include "frontend/dashboard/dashboard_page.h"
#include "frontend/tree/realisation.h"
#include "generated/string_ids.h"
#include "platform/text/strings.h"
#include "protocols/board_readings.h"

namespace frontend {
namespace {

std::vector<StringId> Profiles() {
  const auto* board = Locate<MEMORY_PROFILE_PROTOCOL>();
  switch (board != nullptr ? board->GetProfiles() : MemoryProfiles::None) {
    case MemoryProfiles::First:
      return {StringId::ZdrProfile1};
    case MemoryProfiles::Second:
      return {StringId::ZdrProfile2};
    case MemoryProfiles::Both:
      return {StringId::ZdrProfile1, StringId::ZdrProfile2};
    default:
      return {};
  }
}

}  // namespace

std::vector<std::u16string> ZdrChoices() {
  std::vector<std::u16string> choices;
  for (const StringId profile : Profiles()) choices.push_back(engine::GetEngineString(profile));
  choices.push_back(engine::GetEngineString(StringId::ZdrDisabled));
  return choices;
}

size_t ChosenZdrIndex() {
  const auto* board = Locate<MEMORY_PROFILE_PROTOCOL>();
  // A larger choice is cut to the disabled entry: with one profile, 2 becomes 1. Without a board
  // both the index and the number of profiles are 0.
  return board != nullptr ? std::min<size_t>(board->GetChoice(), Profiles().size()) : 0;
}

std::u16string ZdrChoiceText() {
  // Without a board this test holds, so the next line can use the protocol unchecked.
  if (ChosenZdrIndex() == Profiles().size()) return engine::GetEngineString(StringId::ZdrDisabled);
  return platform::Ucs2Field(BytesOf(Locate<MEMORY_PROFILE_PROTOCOL>()->Name));
}

void SelectZdrProfile(uint64_t index) {
  if (const auto* board = Locate<MEMORY_PROFILE_PROTOCOL>()) {
    board->Select(static_cast<uint8_t>(index));
  }
  RefreshNow(DashboardPart(DashboardNode::MemoryProfile));
  RefreshNow(DashboardPart(DashboardNode::MemoryProfileName));
}

}  // namespace frontend
