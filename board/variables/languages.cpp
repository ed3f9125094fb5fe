#include "board/variables/languages.h"

#include "board/variables/variable_overlay.h"
#include "platform/firmware/variables.h"
#include "platform/text/strings.h"

namespace board {
namespace {

constexpr platform::VariableName kLanguageCodes{u"PlatformLangCodes", kGlobalVariableGuid};
constexpr char kLanguages[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kDefaultLanguage[] = "en-US";

std::string ReadLanguage(const platform::VariableName& variable) {
  return platform::AsciiField(platform::ReadVariableAlloc(variable).value_or({}).bytes());
}

bool IsOffered(const std::string& language) {
  return (std::string(";") + kLanguages + ";").find(";" + language + ";") != std::string::npos;
}

}  // namespace

EFI_STATUS StartLanguages() {
  const bool has_other_boot_manager = platform::VariableExists(kLanguageCodes);
  if (has_other_boot_manager) TRY(StartVariableOverlay());
  TRY(platform::WriteVariableAs(kLanguageCodes, platform::kVolatileRuntimeVariable, kLanguages));

  const std::string current = CurrentLanguage();
  std::string language = current;
  // The default is also what the other boot manager puts in place of a language that it lacks.
  if (!IsOffered(language) || language == kDefaultLanguage)
    language = ReadLanguage(kChosenLanguage);
  if (!IsOffered(language)) language = kDefaultLanguage;
  if (language == current) return EFI_SUCCESS;
  language.push_back('\0');
  return platform::WriteVariable(kPlatformLanguage, platform::kStoredRuntimeVariable,
                                 ElementBytes(language));
}

std::string CurrentLanguage() { return ReadLanguage(kPlatformLanguage); }

}  // namespace board
