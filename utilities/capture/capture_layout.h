#pragma once

#include <functional>
#include <vector>

#include "frontend/tree/layout.h"
#include "utilities/volumes/volume_list.h"

namespace utilities {

// `choose` gets a position in `drives`.
frontend::Layout BuildCaptureDrivePage(const std::vector<Volume>& drives,
                                       std::function<void(uint64_t)> choose, void (*cancel)());

}  // namespace utilities
