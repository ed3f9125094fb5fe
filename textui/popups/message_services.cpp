#include "textui/popups/message_services.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "base/resident.h"
#include "engine/hii/strings.h"
#include "engine/model/form_strings.h"
#include "generated/string_ids.h"
#include "textui/popups/message_box.h"
#include "textui/popups/modal_loop.h"
#include "textui/screen/text_console.h"

namespace textui {
namespace {

// The boxes that outlive the call that showed them.
struct OpenBoxes {
  std::unique_ptr<MessageBox> info;
  uintptr_t info_serial = 0;  // Tells a timer whether the information box is still its own.
  std::vector<std::unique_ptr<MessageBox>> progress;
};

OpenBoxes& Boxes() { return Resident<OpenBoxes>(); }

Result<std::unique_ptr<MessageBox>> NewBox(const MessageBoxContent& content) {
  std::unique_ptr<MessageBox> box(new (std::nothrow) MessageBox(content));
  if (!box) return Error(EFI_OUT_OF_RESOURCES);
  return box;
}

EFI_STATUS CheckCanRun(const MessageBoxContent& content) {
  if (ButtonsOf(content.type) == BoxType::Custom) {
    if (content.buttons.empty()) return EFI_INVALID_PARAMETER;
    if (content.buttons.size() > kMaxCustomButtons) return EFI_UNSUPPORTED;
  }
  return CheckKeysCanArrive();
}

Result<uint8_t> RunMessageBoxLoop(const MessageBoxContent& content) {
  TRY(CheckCanRun(content));
  const ScopedTextConsole visible;
  MessageBox box(content);
  TRY(RunModalLoop([&] { box.Draw(); },
                   [&](InputAction& action) {
                     box.HandleAction(action);
                     return box.choice().has_value();
                   }));
  return box.choice().value_or(kNoChoice);
}

bool ClearsScreen(BoxStyle style) { return (style | BoxStyle::ClearScreen) == style; }

PostKey ToPostKey(const KeyRecord& key) { return {key.scan_code, key.character, key.shift_state}; }

void EFIAPI CloseInfoBoxOnTimer(EFI_EVENT timer, void* serial) {
  if (reinterpret_cast<uintptr_t>(serial) == Boxes().info_serial) Boxes().info.reset();
  Boot().CloseEvent(timer);
}

// The graphical progress box shares these strings, so that either can go on with the last text.
std::u16string RememberedText(StringId id, std::optional<std::u16string_view> text) {
  if (!text) return engine::GetEngineString(id);
  engine::SetStringAllLanguages(engine::OwnStrings(), static_cast<EFI_STRING_ID>(id), *text);
  return std::u16string(*text);
}

EFI_STATUS OpenTextBox(const TextBoxTexts& texts, void** handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  const auto title = RememberedText(StringId::ProgressTitle, texts.title);
  const auto message = RememberedText(StringId::ProgressMessage, texts.message);
  // Callers of the progress box take EFI_UNSUPPORTED as "no box": they go on without one.
  auto made = NewBox({.title = title, .message = message, .type = BoxType::Progress});
  if (!made) return EFI_UNSUPPORTED;
  auto box = std::move(*made);
  box->SetLegend(texts.legend);
  *handle = box.get();
  return Boxes().progress.emplace_back(std::move(box))->Draw();
}

EFI_STATUS UpdateTextBox(const TextBoxTexts& texts, uint64_t percent, void** handle, PostKey* key) {
  if (handle == nullptr) return EFI_UNSUPPORTED;
  const auto& boxes = Boxes().progress;
  const auto box = std::find_if(boxes.begin(), boxes.end(),
                                [&](const auto& open) { return open.get() == *handle; });
  if (box == boxes.end()) return EFI_INVALID_PARAMETER;

  (*box)->SetProgress(percent);
  if (texts.message) (*box)->SetMessage(*texts.message);
  (*box)->Draw();
  const auto pressed = ReadKeyWithTimeout();
  if (pressed && key != nullptr) *key = ToPostKey(*pressed);
  return EFI_SUCCESS;
}

void CloseTextBox(void** handle) {
  if (handle == nullptr) return;
  std::erase_if(Boxes().progress, [&](const auto& open) { return open.get() == *handle; });
}

}  // namespace

Result<uint8_t> ShowTextMessageBox(std::u16string_view title, std::u16string_view message,
                                   BoxType type) {
  return RunMessageBoxLoop({.title = title, .message = message, .type = type});
}

uint8_t RunMessageBoxModal(const PromptDescriptor& prompt, BoxType type) {
  const auto strings = reinterpret_cast<EFI_HII_HANDLE>(prompt.hii_handle);
  std::optional<std::u16string> title;
  if (prompt.title != PromptDescriptor::kNoTitle) {
    title = engine::GetHiiString(strings, prompt.title).value_or(u" ");
  }
  const auto message = engine::GetHiiString(strings, prompt.message).value_or(u"");
  return RunMessageBoxLoop({.title = title, .message = message, .type = type}).value_or(kNoChoice);
}

Result<MessageBoxAnswer> ShowTextMessageBoxEx(const MessageBoxContent& content,
                                              std::span<const PostKey> hot_keys) {
  TRY(CheckCanRun(content));
  const ScopedTextConsole visible;
  MessageBox box(content);
  if (ClearsScreen(content.style)) ClearScreen();

  const bool any_key_ends = hot_keys.empty() && ButtonsOf(content.type) == BoxType::NoButtons;
  MessageBoxAnswer answer;
  const auto handle = [&](InputAction& action) {
    if (action.kind != ActionKind::Key) return false;
    if (any_key_ends) return true;
    if (std::any_of(hot_keys.begin(), hot_keys.end(),
                    [&](const PostKey& hot_key) { return action.Matches(hot_key); })) {
      answer.hot_key = ToPostKey(action.key);
      return true;
    }
    box.HandleAction(action);
    answer.choice = box.choice();
    return answer.choice.has_value();
  };
  TRY(RunModalLoop([&] { box.Draw(); }, handle));
  return answer;
}

Result<EFI_EVENT> ShowTextInfoBox(std::u16string_view title, std::u16string_view message,
                                  uint64_t seconds) {
  OpenBoxes& boxes = Boxes();
  auto* serial = reinterpret_cast<void*>(++boxes.info_serial);
  boxes.info.reset();
  boxes.info = TRY(NewBox({.title = title, .message = message}));
  boxes.info->Draw();
  if (seconds == 0) return EFI_EVENT{};

  const uint64_t period = Seconds(std::min<uint64_t>(seconds, UINT32_MAX));
  return TRY(Event::Timer(TimerRelative, period, CloseInfoBoxOnTimer, serial)).Release();
}

EFI_STATUS RunTextBox(TextBoxOperation operation, const TextBoxTexts& texts, uint64_t percent,
                      void** box, PostKey* key) {
  switch (operation) {
    case TextBoxOperation::Open:
      return OpenTextBox(texts, box);
    case TextBoxOperation::Update:
      return UpdateTextBox(texts, percent, box, key);
    case TextBoxOperation::Close:
      CloseTextBox(box);
      break;
  }
  return EFI_SUCCESS;
}

}  // namespace textui
