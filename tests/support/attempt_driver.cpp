#include "tests/support/attempt_driver.h"

#include "base/byte_writer.h"
#include "base/services.h"
#include "engine/storage/config_strings.h"
#include "generated/forms/boot_attempts.h"
#include "generated/forms/boot_attempts_package.h"
#include "uefi/form_browser2.h"
#include "uefi/hii_config_routing.h"
#include "uefi/hii_database.h"

namespace tests {
namespace {

namespace form = forms::boot_attempts;

// The browser's copy of the store that the link's form set keeps.
std::optional<Bytes> BrowserCopy(const EFI_FORM_BROWSER2_PROTOCOL& browser) {
  size_t size = 0;
  if (browser.BrowserCallback(&browser, &size, nullptr, true, nullptr, nullptr) !=
      EFI_BUFFER_TOO_SMALL) {
    return std::nullopt;
  }
  std::u16string config(size / sizeof(char16_t), u'\0');
  if (IsError(browser.BrowserCallback(&browser, &size, config.data(), true, nullptr, nullptr))) {
    return std::nullopt;
  }
  Bytes store(sizeof(form::Attempt));
  if (IsError(engine::SetVarstoreFromConfig(store, config.c_str()))) return std::nullopt;
  return store;
}

EFI_STATUS FillInNewAttempt() {
  const auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
  if (browser == nullptr) return EFI_NOT_FOUND;
  std::optional<Bytes> store = BrowserCopy(*browser);
  if (!store) return EFI_NOT_FOUND;
  auto& attempt = *reinterpret_cast<form::Attempt*>(store->data());
  attempt.timeout = AttemptDriver::kFilledTimeout;
  attempt.port = AttemptDriver::kFilledPort;
  // The whole store goes back, the user's answers in it included.
  std::u16string config = u"OFFSET=0&WIDTH=" +
                          engine::BytesToHexReversed(BytesOf(uint16_t{sizeof(form::Attempt)})) +
                          u"&VALUE=" + engine::BytesToHexReversed(*store);
  size_t size = (config.size() + 1) * sizeof(char16_t);
  return browser->BrowserCallback(browser, &size, config.data(), false, nullptr, nullptr);
}

}  // namespace

AttemptDriver::AttemptDriver()
    : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Answer}, store(sizeof(form::Attempt)) {
  path_ =
      AppendDevicePathNode(path_, {DeviceNodeKind::HardwareVendor, BytesOf(form::kFormSetGuid)});
  installed_path_ = *InstalledProtocol::Install(nullptr, path_.get());
  installed_access_ = *InstalledProtocol::Install<Self>(installed_path_.handle(), this);
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  const auto* list =
      reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(ByteSpan(form::kPackageList).data());
  EFI_HII_HANDLE handle = nullptr;
  database->NewPackageList(database, list, installed_path_.handle(), &handle);
}

AttemptDriver& AttemptDriver::Of(const Self* self) {
  return *static_cast<AttemptDriver*>(const_cast<Self*>(self));
}

EFI_STATUS EFIAPI AttemptDriver::Extract(const Self* self, const char16_t* request,
                                         const char16_t** progress, char16_t** results) {
  const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const Bytes& store = Of(self).store;
  return routing->BlockToConfig(routing, request, store.data(), store.size(), results, progress);
}

EFI_STATUS EFIAPI AttemptDriver::Route(const Self* self, const char16_t* config,
                                       const char16_t** progress) {
  const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  Bytes& store = Of(self).store;
  size_t size = store.size();
  return routing->ConfigToBlock(routing, config, store.data(), &size, progress);
}

EFI_STATUS EFIAPI AttemptDriver::Answer(const Self*, EFI_BROWSER_ACTION action, uint16_t question,
                                        uint8_t, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  if (action != EFI_BROWSER_ACTION_CHANGING || question != Raw(form::QuestionId::Add)) {
    return EFI_UNSUPPORTED;
  }
  return FillInNewAttempt();
}

}  // namespace tests
