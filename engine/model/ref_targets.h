#pragma once

#include <string_view>

#include "engine/model/page_record.h"

namespace engine {

// Settles the links that may lead out of their form set, against the tables in force.
void ResolveRefTargets();

// The pages in use whose driver has the device path with that text.
std::vector<PageIndex> FindPagesByDevicePath(std::u16string_view device_path);

}  // namespace engine
