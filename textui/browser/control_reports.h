#pragma once

// What the page browser does with its controls' choices and values.

#include <string_view>

#include "engine/model/control_record.h"

namespace textui {

// Goes to a page, and there to the question if one is named.
void OnSubmenuChoice(engine::PageIndex page, uint16_t question_id = 0);
void OnMenuBarChoice(engine::PageIndex page);

void OnValueReport(const engine::ControlRecord& question, ByteSpan value);
// A drive's password goes to the drive, which may refuse it, and is never stored.
EFI_STATUS OnPasswordReport(const engine::ControlRecord& question, std::u16string_view password);

// In the question's full width: in the clear, and as its variable holds it.
Bytes PaddedPassword(const engine::ControlRecord& question, std::u16string_view password);
Bytes StoredFormOfPassword(const engine::ControlRecord& question, std::u16string_view password);

}  // namespace textui
