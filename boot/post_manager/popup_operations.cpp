#include "boot/post_manager/popup_operations.h"

#include "base/owners.h"
#include "engine/state.h"
#include "platform/text/strings.h"
#include "textui/popups/menu.h"
#include "textui/popups/message_services.h"
#include "textui/popups/text_entry.h"
#include "textui/screen/screen.h"
#include "uefi/graphics_output.h"

namespace boot::text_popups {
namespace {

// No more of a text than this can ever be on the screen.
constexpr size_t kMaxTextLength = textui::ScreenBuffer::kCells;

std::u16string_view Text(const char16_t* text) {
  return platform::TerminatedText(text, kMaxTextLength);
}

std::optional<std::u16string_view> TextIfAny(const char16_t* text) {
  return text != nullptr ? std::optional(Text(text)) : std::nullopt;
}

bool InTextPost() { return engine::State().post_state == PostState::TextPost; }

// The text POST screen has a logo that redrawing its text would wipe out, so it is put back as
// pixels. The text buffers go back with it, or they would still claim to show the box.
class ScopedPostScreen {
 public:
  ScopedPostScreen() : graphics_(InTextPost() ? textui::GraphicsOutput() : nullptr) {
    if (graphics_ == nullptr) return;
    width_ = graphics_->Mode->Info->HorizontalResolution;
    height_ = graphics_->Mode->Info->VerticalResolution;
    pixels_ = PoolBuffer::Allocate(width_ * height_ * sizeof(Pixel)).value_or({});
    textui::FlushDirtyLines();
    if (!pixels_.empty() && !IsError(Blt(EfiBltVideoToBltBuffer))) text_ = textui::SaveScreen();
  }
  ScopedPostScreen(const ScopedPostScreen&) = delete;
  ScopedPostScreen& operator=(const ScopedPostScreen&) = delete;
  ~ScopedPostScreen() {
    if (text_ && InTextPost() && !IsError(Blt(EfiBltBufferToVideo))) textui::AdoptScreen(*text_);
  }

 private:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation) {
    return graphics_->Blt(graphics_, reinterpret_cast<Pixel*>(pixels_.data()), operation, 0, 0, 0,
                          0, width_, height_, 0);
  }

  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_;
  size_t width_ = 0;
  size_t height_ = 0;
  PoolBuffer pixels_;
  textui::SavedScreen text_;
};

}  // namespace

EFI_STATUS ShowMessageBox(const char16_t* title, const char16_t* message, BoxType type,
                          uint8_t* choice) {
  if (choice != nullptr) *choice = kNoChoice;
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  const ScopedPostScreen screen;
  const uint8_t chosen = TRY(textui::ShowTextMessageBox(Text(title), Text(message), type));
  if (choice != nullptr) *choice = chosen;
  return EFI_SUCCESS;
}

EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* message, size_t seconds,
                       EFI_EVENT* timer) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  EFI_EVENT event = TRY(textui::ShowTextInfoBox(Text(title), Text(message), seconds));
  if (timer != nullptr && event != nullptr) *timer = event;
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostMenu(EFI_HII_HANDLE strings, uint16_t title, uint16_t help, PostMenuItem* items,
                        uint16_t count, uint16_t* selected) {
  if (engine::State().post_state < PostState::BootFlow) return EFI_NOT_READY;
  if (items == nullptr || selected == nullptr) return EFI_INVALID_PARAMETER;
  return textui::ShowTextMenuPopup(strings, title, help, {items, count}, *selected);
}

EFI_STATUS ShowMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* legend,
                            BoxStyle style, BoxType type, const uint16_t* buttons,
                            uint16_t button_count, const PostKey* hot_keys, uint16_t hot_key_count,
                            uint8_t* choice, PostKey* key) {
  if (System().ConIn == nullptr) return EFI_NOT_READY;
  if (title == nullptr || message == nullptr || (button_count > 0 && buttons == nullptr) ||
      (hot_key_count > 0 && hot_keys == nullptr)) {
    return EFI_INVALID_PARAMETER;
  }
  const textui::MessageBoxContent content{.title = Text(title),
                                          .message = Text(message),
                                          .legend = Text(legend),
                                          .type = type,
                                          .style = style,
                                          .buttons = {buttons, button_count}};
  const auto answer = TRY(textui::ShowTextMessageBoxEx(content, {hot_keys, hot_key_count}));
  if (choice != nullptr && answer.choice) *choice = *answer.choice;
  if (key != nullptr && answer.hot_key) *key = *answer.hot_key;
  return EFI_SUCCESS;
}

EFI_STATUS ShowTextBox(TextBoxOperation operation, const char16_t* title, const char16_t* message,
                       const char16_t* legend, uint64_t percent, void** box, PostKey* key) {
  return textui::RunTextBox(operation, {TextIfAny(title), TextIfAny(message), Text(legend)},
                            percent, box, key);
}

EFI_STATUS ShowTextEntry(EFI_HII_HANDLE strings, uint16_t title, TextEntryField* fields,
                         uint16_t count, TextEntryCheck check) {
  if (fields == nullptr) count = 0;
  return textui::ShowTextEntryPopup(strings, title, {fields, count}, check);
}

}  // namespace boot::text_popups
