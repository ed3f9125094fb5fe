#include "textui/input/action_map.h"

#include "platform/firmware/keyboard.h"
#include "platform/text/strings.h"
#include "uefi/simple_text_input_ex.h"

namespace textui {
namespace {

constexpr uint32_t kEitherShift =
    EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;

struct KeyActionRow {
  EngineAction action;
  char16_t character;
  uint16_t scan_code = SCAN_NULL;
  uint32_t shift_state = 0;
};

constexpr KeyActionRow kKeyActionTable[] = {
    {EngineAction::Enter, CHAR_CARRIAGE_RETURN},
    {EngineAction::Tab, CHAR_TAB},
    {EngineAction::ShiftTab, CHAR_TAB, SCAN_NULL, kEitherShift},
    {EngineAction::Backspace, CHAR_BACKSPACE},
    {EngineAction::Minus, u'-'},
    {EngineAction::Space, u' '},
    {EngineAction::Plus, u'+'},
    {EngineAction::Left, CHAR_NULL, SCAN_LEFT},
    {EngineAction::Right, CHAR_NULL, SCAN_RIGHT},
    {EngineAction::Up, CHAR_NULL, SCAN_UP},
    {EngineAction::Down, CHAR_NULL, SCAN_DOWN},
    {EngineAction::Escape, CHAR_NULL, SCAN_ESC},
    {EngineAction::PageUp, CHAR_NULL, SCAN_PAGE_UP},
    {EngineAction::PageDown, CHAR_NULL, SCAN_PAGE_DOWN},
    {EngineAction::HelpUp, u'k'},
    {EngineAction::HelpDown, u'm'},
    {EngineAction::Home, CHAR_NULL, SCAN_HOME},
    {EngineAction::End, CHAR_NULL, SCAN_END},
};

}  // namespace

EngineAction MapKeyToAction(KeyRecord& key) {
  for (const auto& row : kKeyActionTable) {
    if (platform::IsKey(key, row.scan_code, row.character, row.shift_state)) return row.action;
  }
  if (platform::IsLetter(key.character)) return EngineAction::Letter;
  if (platform::IsDigit(key.character)) return EngineAction::Digit;
  return EngineAction::None;
}

EngineAction MapMouseEventToAction(const PointerEvent& event) {
  switch (event.kind) {
    case PointerEventKind::RightClick:
      return EngineAction::Escape;
    case PointerEventKind::LeftClick:
      return EngineAction::PointerClick;
    case PointerEventKind::DoubleClick:
      return EngineAction::Enter;
    case PointerEventKind::LeftDown:
      return EngineAction::PointerDown;
    case PointerEventKind::LeftUp:
      return EngineAction::PointerUp;
    default:
      return EngineAction::None;
  }
}

}  // namespace textui
