#pragma once

#include <vector>

#include "base/bytes.h"
#include "base/ref.h"
#include "engine/ifr/form_package.h"
#include "engine/model/engine_variable.h"
#include "uefi/types.h"

namespace engine {

// A position in the page table.
using PageIndex = uint16_t;
inline constexpr PageIndex kMainPage = 0;  // Also "no parent", and a link that leads nowhere.
inline constexpr PageIndex kNoPage = 0xFFFF;

enum class ControlType : uint16_t {
  None = 0,  // Never presented.
  Submenu = 1,
  Label = 2,  // Made by the text user interface.
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistencyCheck = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  MenuBar = 14,  // Made by the text user interface.
  OrderedList = 15,
  String = 19,
  NoSubmitCheck = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  CompiledSubmenu = 30,
  MarkedCheckbox = 31,
};

// What a user without the administrator password may do. Only compiled controls have a rule, and
// it replaces their conditions.
enum class AccessRule : uint8_t { None = 0, Open = 1, GreyForUser = 2, HiddenFromUser = 3 };

struct ControlFlags {
  bool usable = true;
  bool reset_required = false;
  bool read_only = false;
  bool callback = false;
  bool default_from_expression = false;
  bool refreshed_by_event = false;
  bool storage_expressions = false;  // Has READ, WRITE or MAP expressions to run.
  AccessRule access = AccessRule::None;
  uint8_t refresh_period = 0;  // In ticks of 0.2 s; 0 for none.
};

inline constexpr uint16_t kStandardDefaultId = 0;
inline constexpr uint16_t kManufacturingDefaultId = 0x20;

// One DEFAULT opcode of a question.
struct DefaultEntry {
  uint16_t store_id = 0;
  Bytes value;
};

// One question or statement. It is a value that keeps its forms package alive: a copy stays safe
// to use whatever happens to its form set.
struct ControlRecord {
  // Null for the two kinds of check.
  Opcode opcode() const { return {package.get(), opcode_offset}; }
  // The outermost condition around the control, or a check's own opcode; null without one.
  Opcode condition() const { return {package.get(), condition_offset}; }

  bool IsSubmenu() const {
    return type == ControlType::Submenu || type == ControlType::CompiledSubmenu;
  }
  bool IsCheck() const {
    return type == ControlType::InconsistencyCheck || type == ControlType::NoSubmitCheck;
  }
  // A question without storage has a slot of its own in EngineVariable::Scratch, so reading and
  // writing `variable` at `offset` needs no special case.
  bool HasStorage() const { return variable != EngineVariable::Scratch; }

  EFI_HII_HANDLE handle = nullptr;
  ControlType type = ControlType::None;
  ControlFlags flags;
  uint16_t question_id = 0;  // A rule's id for a rule; 0 for statements and checks.
  PageIndex page = kMainPage;
  EFI_STRING_ID prompt = 0;  // Of texts and subtitles too.
  EFI_STRING_ID help = 0;
  EFI_STRING_ID device_path = 0;  // From a VARSTORE_DEVICE in the question's scope.

  // The two keys identify a control within its form from one boot to the next.
  uint16_t key = 0;      // How many opcodes precede it in its form.
  uint16_t sub_key = 0;  // 0 as parsed; tells the copies of a list template apart.

  // Where the answer is kept. Statements, which have no answer, name Setup and have no width; a
  // question that has no storage of its own names Scratch (see HasStorage).
  EngineVariable variable = EngineVariable::Setup;
  uint16_t offset = 0;

  // Where a submenu leads: kMainPage while its form is not found.
  PageIndex destination_page = kNoPage;
  uint16_t destination_question = 0;

  // The question that THIS stands for in a check: the nearest one before it.
  uint16_t checked_question = 0;

  // Defaults as the form gives them, `default_width` bytes each and zero where it gives none (a
  // string's are string ids). See control_value.h for the bytes to store.
  uint16_t default_width = 0;
  Bytes manufacturing_default;
  Bytes standard_default;
  std::vector<DefaultEntry> defaults;

  Ref<FormPackage> package;
  uint32_t opcode_offset = 0;
  uint32_t condition_offset = 0;
};

}  // namespace engine
