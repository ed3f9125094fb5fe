#pragma once

#include <span>

#include "engine/model/database_state.h"

namespace engine {

// Whether the blob has pages of a form set with that GUID.
bool HasCompiledPages(const Guid& form_set);

// Starts the live tables from the compiled ones. The pages of a form set whose package has the
// length that it was compiled from are bound to it, and its entry is marked as parsed; the others
// keep their slots, out of use.
FormTables TakeOverCompiledPages(const FormTables& compiled, std::span<FormPackageEntry> entries);

}  // namespace engine
