#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/blob/setup_data_blob.h"

namespace blob_compiler {

// An access rule for one question of a form set, or for all the controls of one of its forms.
struct Restriction {
  Guid form_set;
  std::optional<uint16_t> form_id;
  std::optional<uint16_t> question_id;
  engine::AccessRule rule = engine::AccessRule::None;
  std::string origin;  // File and line.
};

// The contents of resources/setup_data.txt.
struct Source {
  Guid main_form_set;
  std::vector<engine::VariableRecord> variables;
  std::vector<engine::ListVarstoreRecord> lists;
  std::vector<Guid> form_sets;
  std::vector<Restriction> restrictions;
};

// Ends the program with a message at the first mistake.
Source ReadSource(const std::string& path);

}  // namespace blob_compiler
