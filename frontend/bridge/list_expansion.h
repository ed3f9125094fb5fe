#pragma once

#include <vector>

#include "engine/model/page_record.h"

// Some controls stand for a list, with one row for each boot option, drive or driver.
namespace frontend {

bool IsListTemplate(const engine::ControlRecord& control);

// One copy for each entry of the template's list as it is now, named in the current language.
// `sub_key` tells them apart.
std::vector<engine::ControlRecord> ExpandDynamicControl(const engine::ControlRecord& list_template);

// The page's controls, with every template expanded in its place.
std::vector<engine::ControlRecord> ExpandControls(const engine::PageRecord& page);

// Makes the page that lists other drivers' forms their parent, and the engine's designated page.
void AdoptDriverPages();

}  // namespace frontend
