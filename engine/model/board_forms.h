#pragma once

#include <algorithm>
#include <array>

#include "engine/model/page_record.h"

namespace engine {

// The forms of the board's form set (kBoardFormSetGuid) that the driver knows by their id.
enum class BoardForm : uint16_t {
  Root = 10001,
  Favourites = 10003,
  Main = 10004,
  Hidden = 10005,
  Tweaker = 10009,
  Advanced = 10010,
  Monitor = 10013,
  Boot = 10015,
  Tool = 10017,
  Exit = 10018,
  Trailer = 10019,
  Sata = 10038,
  MemoryInformation = 10075,
  BootConfiguration = 10082,
  GraphicsSlot = 10350,
  MemoryTiming = 10407,
};

// The tabs of setup, from left to right. They are entries of the main page, though no root forms.
inline constexpr std::array kTabForms{BoardForm::Favourites, BoardForm::Main,    BoardForm::Tweaker,
                                      BoardForm::Advanced,   BoardForm::Monitor, BoardForm::Boot,
                                      BoardForm::Tool,       BoardForm::Exit};

inline bool IsBoardForm(const PageRecord& page, BoardForm form) {
  return page.form_set.guid == kBoardFormSetGuid && page.form_id == static_cast<uint16_t>(form);
}

inline bool IsTabPage(const PageRecord& page) {
  return std::any_of(kTabForms.begin(), kTabForms.end(),
                     [&](BoardForm form) { return IsBoardForm(page, form); });
}

}  // namespace engine
