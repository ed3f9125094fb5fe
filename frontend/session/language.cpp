#include "frontend/session/language.h"

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "frontend/bridge/refresh.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/input/on_screen_keyboard.h"
#include "platform/runtime/panic.h"
#include "platform/text/strings.h"

namespace frontend {
namespace {

constexpr auto kLanguage = engine::EngineVariable::PlatformLang;

struct LanguageAtEntry {
  std::string code;
};

bool SwitchTo(const std::string& code) {
  if (code.empty() || code == engine::CurrentLanguage()) return false;
  engine::SetCurrentLanguage(code);
  PrepareStopWords();
  // A hint under the pointer was written in the old language; the next hover shows the new one.
  HideTooltip();
  return true;
}

}  // namespace

void ChooseLanguage(size_t position) {
  engine::SetQuestionNumber(kLanguage, 0, sizeof(uint16_t), position);
  AdoptCachedLanguage();
  RefreshAllPages();
}

bool AdoptCachedLanguage() {
  return SwitchTo(platform::AsciiField(engine::GetCachedVariableCopy(kLanguage).value_or(Bytes())));
}

void KeepSessionLanguage() { InSession<LanguageAtEntry>().code = engine::CurrentLanguage(); }

void RestoreSessionLanguage() {
  gui::HideOnScreenKeyboard();
  if (SwitchTo(InSession<LanguageAtEntry>().code)) RefreshAllPages();
}

void PrepareStopWords() {
  platform::SetPanicWords(engine::GetEngineString(StringId::StoppedOutOfMemory),
                          engine::GetEngineString(StringId::StoppedRestart));
}

}  // namespace frontend
