#include "frontend/favourites/favourites_list.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "engine/model/form_set_database.h"
#include "engine/model/special_conditions.h"
#include "frontend/bridge/page_records.h"

namespace frontend {
namespace {

using engine::BoardForm;
using engine::ControlRecord;

// Beyond the entries that were stored.
constexpr size_t kRoomForAdditions = 100;

struct DefaultFavourite {
  EFI_STRING_ID prompt;  // As pinned in the board's forms.
  BoardForm form;
};

constexpr DefaultFavourite kDefaultFavouritesTable[] = {
    {1991, BoardForm::Tweaker},
    {2036, BoardForm::Tweaker},
    {1855, BoardForm::Tweaker},
    {1859, BoardForm::Tweaker},
    {1858, BoardForm::Tweaker},
    {1862, BoardForm::Tweaker},
    {1865, BoardForm::Tweaker},
    {1954, BoardForm::Tweaker},
    {196, BoardForm::Sata},
    {503, BoardForm::Advanced},
    {2919, BoardForm::Advanced},
    {39, BoardForm::Boot},
    {2331, BoardForm::Boot},
    {37, BoardForm::BootConfiguration},
    {1790, BoardForm::BootConfiguration},
    {1192, BoardForm::Boot},
};

bool IsTemplate(const ControlRecord& control) {
  return engine::GetConditionValue(control) == engine::kListTemplateValue;
}

bool IsDefaultFavourite(const engine::PageRecord& page, const ControlRecord& control) {
  return std::any_of(std::begin(kDefaultFavouritesTable), std::end(kDefaultFavouritesTable),
                     [&](const DefaultFavourite& favourite) {
                       return favourite.prompt == control.prompt &&
                              IsBoardForm(page, favourite.form);
                     }) &&
         !IsTemplate(control);
}

std::optional<MarklistEntry> EntryOf(const ControlRecord& control) {
  const Ref<engine::PageRecord> page = FindPageRecordByPageId(control.page);
  if (!page || page->form_set.guid != engine::kBoardFormSetGuid) return std::nullopt;
  return MarklistEntry{control.key, control.sub_key, page->form_id};
}

std::optional<ControlRecord> ControlOf(const MarklistEntry& entry) {
  const Ref<engine::PageRecord> page = FindPageRecordByFormId(BoardForm{entry.form_id});
  if (!page) return std::nullopt;
  for (const ControlRecord& control : page->controls) {
    if (control.key == entry.key && control.sub_key == entry.sub_key && !IsTemplate(control)) {
      return control;
    }
  }
  return std::nullopt;
}

bool WereAllDeleted() {
  return platform::ReadVariableAs<uint8_t>(kCheckFavDelAll).value_or(0) != 0;
}

void NoteAllDeleted(bool deleted) {
  platform::WriteVariableAs<uint8_t>(kCheckFavDelAll, platform::kStoredVariable, deleted ? 1 : 0);
}

}  // namespace

void FavouritesList::Load() {
  if (capacity_ != 0) return;
  const auto stored = platform::ReadVariableAlloc(kMarklistVariable);
  if (stored) entries_ = ReadArray<MarklistEntry>(stored->bytes());
  capacity_ = entries_.size() + kRoomForAdditions;
  if (!stored && !WereAllDeleted()) LoadDefaultFavourites();
}

EFI_STATUS FavouritesList::Save() const {
  if (capacity_ == 0) return EFI_SUCCESS;
  if (entries_.empty()) return platform::DeleteVariable(kMarklistVariable);
  return platform::WriteVariable(kMarklistVariable, platform::kStoredRuntimeVariable,
                                 ElementBytes(entries_));
}

bool FavouritesList::AddFavourite(const ControlRecord& control) {
  const std::optional<MarklistEntry> entry = EntryOf(control);
  if (!entry || !Append(*entry)) return false;
  NoteAllDeleted(false);
  return true;
}

bool FavouritesList::RemoveFavouriteEntry(const ControlRecord& control) {
  const auto found = std::find(entries_.begin(), entries_.end(), EntryOf(control));
  if (found == entries_.end()) return false;
  entries_.erase(found);
  return true;
}

void FavouritesList::DeleteAllFavourites() {
  NoteAllDeleted(true);
  std::erase_if(entries_, [](const MarklistEntry& entry) { return ControlOf(entry).has_value(); });
}

void FavouritesList::RecoverDefaultFavourites() {
  DeleteAllFavourites();
  LoadDefaultFavourites();
  NoteAllDeleted(false);
}

std::vector<ControlRecord> FavouritesList::Controls() const {
  std::vector<ControlRecord> controls;
  for (const MarklistEntry& entry : entries_) {
    if (auto control = ControlOf(entry)) controls.push_back(std::move(*control));
  }
  return controls;
}

void FavouritesList::LoadDefaultFavourites() {
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    if (!page->InUse()) continue;
    for (const ControlRecord& control : page->controls) {
      if (IsDefaultFavourite(*page, control)) Append({control.key, control.sub_key, page->form_id});
    }
  }
}

bool FavouritesList::Append(const MarklistEntry& entry) {
  const bool known = std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
  if (known || entries_.size() >= capacity_) return false;
  entries_.push_back(entry);
  return true;
}

FavouritesList& Favourites() { return Resident<FavouritesList>(); }

}  // namespace frontend
