#pragma once

#include <vector>

#include "base/guid.h"
#include "base/ref.h"
#include "engine/model/control_record.h"

namespace engine {

// The form set of the mainboard's own pages.
inline constexpr Guid kBoardFormSetGuid{"7B59104A-C00D-4158-87FF-F04D6396A915"};

struct FormSetRecord {
  bool operator==(const FormSetRecord&) const = default;

  Guid guid{};
  uint16_t form_class = 0;
  uint16_t subclass = 0;
};

struct PageFlags {
  bool not_top_level = false;  // A root form that gets no tab.
  bool modal = false;          // Navigation may not leave it.
  bool driver_page = false;    // The root form of another driver, listed on the designated page.
  bool standard_form_map = false;
};

// One form. Hold it by Ref across anything that may call a driver or run the main loop: a page in
// the table never gains or loses controls. When its form set is updated or removed the page goes
// out of use, and a new record may take its index.
struct PageRecord : RefCounted {
  // False for the main page, and for a page whose form set is absent or was removed.
  bool InUse() const { return handle != nullptr; }

  EFI_HII_HANDLE handle = nullptr;
  FormSetRecord form_set;
  uint16_t form_id = 0;
  EFI_STRING_ID title = 0;
  PageIndex index = kMainPage;   // The page's id.
  PageIndex parent = kMainPage;  // kMainPage for a root form.
  PageFlags flags;
  std::vector<ControlRecord> controls;
};

}  // namespace engine
