#pragma once

// The questions that the user wants at hand. The list lives as long as the driver, and is stored
// only by a save through the change review.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/model/control_record.h"
#include "frontend/session/resume_requests.h"
#include "platform/firmware/variables.h"

namespace frontend {

// A row of MarklistEntry.
inline constexpr platform::VariableName kMarklistVariable{u"Marklist", kFrontEndVariableGuid};
// One byte, set while the user wants no default favourites.
inline constexpr platform::VariableName kCheckFavDelAll{u"CheckFavDelAll", kFrontEndVariableGuid};

// Names a control of the board's forms.
struct MarklistEntry {
  bool operator==(const MarklistEntry&) const = default;

  uint16_t key;
  uint16_t sub_key;
  uint16_t form_id;
};
static_assert(sizeof(MarklistEntry) == 6);

class FavouritesList {
 public:
  // Reads the stored list, or else starts with the defaults. Later calls change nothing.
  void Load();
  // Does nothing before Load.
  EFI_STATUS Save() const;

  // False when the control is there already, or the list is full.
  bool AddFavourite(const engine::ControlRecord& control);
  bool RemoveFavouriteEntry(const engine::ControlRecord& control);
  void DeleteAllFavourites();
  void RecoverDefaultFavourites();

  // An entry whose control this firmware does not have is left out here, but stays in the list.
  std::vector<engine::ControlRecord> Controls() const;

 private:
  void LoadDefaultFavourites();
  bool Append(const MarklistEntry& entry);

  std::vector<MarklistEntry> entries_;
  size_t capacity_ = 0;  // 0 until the list is loaded.
};

FavouritesList& Favourites();

}  // namespace frontend
