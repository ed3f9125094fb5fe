#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/owners.h"
#include "base/result.h"
#include "engine/state.h"
#include "uefi/types.h"

// What the package lists' strings read while setup is on the screen. A page asks for the same
// texts again on every change of a value, and the platform looks each one up from the start of
// its package. A text can change only when code that writes it has run: the driver that owns it,
// inside a call of ours, or this driver itself. So whatever is remembered is forgotten when either
// happens, and when a driver asks for its questions to be read again.

namespace engine {

// Remembers texts while it lives, for one run of setup. One made while another lives adds nothing.
class HiiStringCache {
 public:
  HiiStringCache();
  ~HiiStringCache();
  HiiStringCache(const HiiStringCache&) = delete;
  HiiStringCache& operator=(const HiiStringCache&) = delete;

 private:
  bool owner_;
};

// Forgets every text remembered. Without a cache alive it does nothing.
void ForgetHiiStrings();

// Forgets one text in every language, and the languages of its list: setup has written it.
void ForgetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// Stands around a call into another driver's configuration access. The driver may ask the browser
// for its data meanwhile, and may change its strings.
class ConfigAccessCall {
 public:
  ConfigAccessCall() : in_callback_(State().in_config_callback, true) { ForgetHiiStrings(); }
  ~ConfigAccessCall() { ForgetHiiStrings(); }
  ConfigAccessCall(const ConfigAccessCall&) = delete;
  ConfigAccessCall& operator=(const ConfigAccessCall&) = delete;

 private:
  ScopedValue<bool> in_callback_;
};

namespace string_cache {

// The remembered answer of the platform for this string in exactly this language, if any.
std::optional<Result<std::u16string>> Find(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language);
void Remember(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
              const Result<std::u16string>& text);

// Notes a text that was not remembered. When a list has been asked for enough of them, remembers
// every text of its string package in `language` that can be read from the package itself, with
// one export of the list.
void ReadWhole(EFI_HII_HANDLE handle, std::string_view language);

// The remembered languages of a package list, if any.
std::optional<std::string> FindLanguages(EFI_HII_HANDLE handle);
void RememberLanguages(EFI_HII_HANDLE handle, const std::string& languages);

}  // namespace string_cache

}  // namespace engine
