#include "engine/lifecycle.h"

#include "base/services.h"
#include "engine/browser/callbacks.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/hii/text_width.h"
#include "engine/links.h"
#include "engine/model/loader.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "settings/version.h"
#include "uefi/simple_text_output.h"

namespace engine {
namespace {

// The year in the form in which "%04x" prints it.
constexpr uint16_t BcdYear() {
  uint16_t year = 0;
  for (const char digit : settings::kBuildYear) year = year << 4 | (digit - '0');
  return year;
}

template <typename... Arguments>
bool FormatInPlace(StringId id, const std::string& language, Arguments... arguments) {
  const auto format = GetHiiString(OwnStrings(), Raw(id), language);
  if (!format) return false;
  SetHiiString(OwnStrings(), Raw(id), language, platform::WideSPrint(*format, arguments...));
  return true;
}

void ClearTextConsole() {
  auto* console = System().ConOut;
  if (console == nullptr) return;
  console->Reset(console, false);
  console->ClearScreen(console);
  console->EnableCursor(console, false);
}

}  // namespace

EFI_STATUS ReleaseSetupResources(EFI_STATUS status) {
  if (Links().text_browser) Links().text_browser->ReleaseApplication();
  RunCallbacksForAllQuestions(CallbackMode::FormClose);
  FreeFormSetDatabase();
  FreeWorkingCache();
  ForgetGlyphWidths();
  ClearTextConsole();
  return status;
}

void FormatVersionStrings() {
  for (const LanguageEntry& language : LanguageList()) {
    if (!FormatInPlace(StringId::VersionLine, language.code, settings::kMajorVersion,
                       settings::kMinorVersion, settings::kBuildNumber, BcdYear()) ||
        !FormatInPlace(StringId::TitleLine, language.code, BcdYear())) {
      return;
    }
  }
}

}  // namespace engine
