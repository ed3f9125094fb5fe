#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/result.h"
#include "protocols/post_manager.h"

// The text-mode message boxes. Those that wait for an answer are not shown, and fail with
// EFI_NOT_READY, when no key could ever reach them: without a key source, or above
// TPL_APPLICATION.
namespace textui {

// The index of the chosen button; kChoiceCancel after Esc.
Result<uint8_t> ShowTextMessageBox(std::u16string_view title, std::u16string_view message,
                                   BoxType type);

// The same for texts given as string ids; kNoChoice when the box could not be shown.
uint8_t RunMessageBoxModal(const PromptDescriptor& prompt, BoxType type);

struct MessageBoxContent {
  std::optional<std::u16string_view> title = {};
  std::u16string_view message = {};
  // Shown on the bottom line of a box without buttons, and under a progress bar.
  std::u16string_view legend = {};
  BoxType type = BoxType::NoButtons;
  BoxStyle style = BoxStyle::Normal;
  // The labels of BoxType::Custom, as ids of the driver's own strings.
  std::span<const EFI_STRING_ID> buttons = {};
};

// What ended an extended message box: a button or Esc, a hot key, or neither.
struct MessageBoxAnswer {
  std::optional<uint8_t> choice;
  std::optional<PostKey> hot_key;
};

// Without buttons and hot keys, the box ends at the first key.
Result<MessageBoxAnswer> ShowTextMessageBoxEx(const MessageBoxContent& content,
                                              std::span<const PostKey> hot_keys);

// Draws a box in place of the previous one and returns at once. With `seconds` above 0 the result
// is a timer that closes the box and then itself; else it is null.
Result<EFI_EVENT> ShowTextInfoBox(std::u16string_view title, std::u16string_view message,
                                  uint64_t seconds);

// A progress box that its caller drives. A text that is not given stays as it last was.
struct TextBoxTexts {
  std::optional<std::u16string_view> title = {};
  std::optional<std::u16string_view> message = {};
  std::u16string_view legend = {};
};

// `*box` is set by Open and names the box afterwards. Update takes only the message of `texts`,
// waits up to 50 ms for a key and, when one came, stores it in `*key` if that is given.
EFI_STATUS RunTextBox(TextBoxOperation operation, const TextBoxTexts& texts, uint64_t percent,
                      void** box, PostKey* key);

}  // namespace textui
