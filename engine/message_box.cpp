#include "engine/message_box.h"

#include "base/services.h"

namespace engine {

Result<uint8_t> ShowPostMessageBox(const std::u16string& title, const std::u16string& message,
                                   BoxType type) {
  auto* post_manager = TRY(Require<POST_MANAGER_PROTOCOL>());
  uint8_t choice = kNoChoice;
  TRY(post_manager->ShowMessageBox(title.c_str(), message.c_str(), type, &choice));
  return choice;
}

}  // namespace engine
