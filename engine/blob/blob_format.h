#pragma once

#include <cstdint>

#include "base/guid.h"

// The stored form of the SetupDataBlob. A table is a 32-bit count, that many 32-bit offsets and the
// records; the offsets count from the table, except those of the page table, which count from the
// blob.

namespace engine::blob_format {

// Begins the firmware section that holds the blob.
inline constexpr Guid kSectionGuid{"FE612B72-203C-47B1-8560-A66D946EB371"};

inline constexpr size_t kControlAlignment = 8;

struct Header {
  char signature[20] = "Kesto setup data";
  Guid main_form_set;
  uint32_t size = 0;
  uint32_t string_ids = 0;
  uint32_t page_table = 0;
  uint32_t control_area = 0;
  uint32_t variable_table = 0;
  uint32_t package_table = 0;  // Runs up to the varstore list.
  uint32_t varstore_list = 0;
  uint32_t form_set_table = 0;
};
static_assert(sizeof(Header) == 68);

struct StringIds {
  uint16_t reserved0[4];
  uint16_t title;
  uint16_t version;
  uint16_t reserved12;
};
static_assert(sizeof(StringIds) == 14);

// Row n belongs to form set n + 1.
struct Package {
  uint32_t length;
  uint32_t reserved;
};

struct FormSet {
  Guid guid;
  uint16_t form_class;
  uint16_t subclass;
};
static_assert(sizeof(FormSet) == 20);

// Followed by the 32-bit offsets of its controls in the control area.
struct Page {
  uint64_t handle;
  uint16_t form_set;
  uint16_t form_id;
  uint16_t reserved12;
  uint16_t title;
  uint16_t index;
  uint16_t parent;
  uint32_t not_top_level : 1;
  uint32_t reserved_flags : 3;
  uint32_t modal : 1;
  uint32_t driver_page : 1;
  uint32_t standard_form_map : 1;
  uint32_t unused_flags : 25;
  uint32_t reserved24;
  uint32_t control_count;
};
static_assert(sizeof(Page) == 32);

// Followed by the manufacturing default, the standard default, and `default_count` times a 16-bit
// store id and a value; each value has `default_width` bytes.
struct Control {
  uint64_t handle;
  uint32_t variable;
  uint16_t question_id;
  uint16_t device_path;
  uint8_t default_count;
  uint8_t reserved17;
  uint16_t destination_question;
  uint16_t type;
  uint16_t page;
  uint16_t destination_page;
  uint16_t reserved26;
  uint32_t usable : 1;
  uint32_t access : 2;
  uint32_t reset_required : 1;
  uint32_t read_only : 1;
  uint32_t callback : 1;
  uint32_t default_from_expression : 1;
  uint32_t reserved_flag : 1;
  uint32_t refresh_period : 8;
  uint32_t refreshed_by_event : 1;
  uint32_t storage_expressions : 1;
  uint32_t unused_flags : 14;
  uint16_t help;
  uint16_t reserved34;
  uint16_t key;
  uint16_t sub_key;
  int64_t opcode;     // From the start of the forms package; 0 for none.
  int64_t condition;  // From the opcode; 0 for none.
  uint16_t width;
  uint16_t default_width;
  uint16_t prompt;
  uint16_t reserved62;
};
static_assert(sizeof(Control) == 64);

// Also an entry of the varstore list, where the id is a ListRole and the name holds its paths.
struct Variable {
  static constexpr uint32_t kNoWrite = 0x0002;
  static constexpr uint32_t kCacheOnly = 0x0004;
  static constexpr uint32_t kEfi = 0x1000;
  static constexpr uint32_t kNameValue = 0x2000;

  static constexpr uint32_t kActsByRole = 0x1;
  static constexpr uint32_t kLaunchesFirmwareFile = 0x2;
  static constexpr uint32_t kLaunchesPaths = 0x4;
  static constexpr uint32_t kNotifiesBeforeExpansion = 0x8;

  Guid guid;
  char16_t name[40];
  uint32_t attributes;
  uint32_t varstore_id;
  uint32_t flags;
  uint16_t name_id;
  uint16_t reserved110;
  uint64_t handle;
  uint16_t size;
  uint16_t reserved122[3];
};
static_assert(sizeof(Variable) == 128);

}  // namespace engine::blob_format
