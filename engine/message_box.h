#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "protocols/post_manager.h"

namespace engine {

// Shows a message box through the post manager, so that it is graphical while setup runs and text
// otherwise. Returns the index of the chosen button; fails when there is no post manager.
Result<uint8_t> ShowPostMessageBox(const std::u16string& title, const std::u16string& message,
                                   BoxType type = BoxType::Ok);

}  // namespace engine
