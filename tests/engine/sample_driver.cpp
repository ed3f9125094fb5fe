/*
 * Plays the driver behind a form set: it answers the config access protocol from maps in memory
 * and lets a test step in through hooks. The constructor installs the device path, puts the
 * protocol on the same handle and then publishes the forms under it. Extract and Route find the
 * store by the NAME in the string and treat it as a name/value entry if named has it, otherwise as
 * a block of bytes.
 */
#include "tests/engine/sample_driver.h"

#include <numeric>

#include "base/byte_writer.h"
#include "engine/storage/config_strings.h"
#include "generated/forms/sample_values.h"
#include "generated/forms/sample_values_package.h"
#include "uefi/hii_config_routing.h"
#include "uefi/hii_database.h"

namespace tests {
namespace {

namespace form = forms::sample_values;

std::u16string StoreName(std::u16string_view config) {
  return engine::HexTextToWideString(engine::FindConfigElement(config, u"NAME=").value_or(u""));
}

// The search starts behind the ampersand of &PATH=, so the cut falls at the next one:
// GUID=1&NAME=2&PATH=3&OFFSET=0 gives GUID=1&NAME=2&PATH=3. If nothing follows the path, the whole
// string is the header.
std::u16string HeaderOf(std::u16string_view config) {
  return std::u16string(config.substr(0, config.find(u'&', config.find(u"&PATH=") + 1)));
}

// The caller owns the returned pool memory and has to free it.
char16_t* PoolCopy(const std::u16string& text) {
  return reinterpret_cast<char16_t*>(
      PoolBuffer::CopyOf(ByteWriter().Ucs2String(text).bytes())->Release());
}

}  // namespace

SampleDriver::SampleDriver() : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Answer} {
  stores[u"Block"].resize(16);
  // Each byte equals its offset, so a block read from the wrong place shows.
  std::iota(stores[u"Block"].begin(), stores[u"Block"].end(), 0);
  stores[u"Wide"].resize(sizeof(form::Wide));
  named = {{u"Speed", u"01F4"}, {u"Label", u"00480069"}};

  path_ =
      AppendDevicePathNode(path_, {DeviceNodeKind::HardwareVendor, BytesOf(form::kFormSetGuid)});
  installed_path_ = *InstalledProtocol::Install(nullptr, path_.get());
  installed_access_ = *InstalledProtocol::Install<Self>(installed_path_.handle(), this);
  Publish();
}

void SampleDriver::Withdraw() {
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  database->RemovePackageList(database, handle_);
}

void SampleDriver::Publish() {
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  const auto* list =
      reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(ByteSpan(form::kPackageList).data());
  // Replaces handle_, so a handle read before Withdraw is stale after this.
  database->NewPackageList(database, list, installed_path_.handle(), &handle_);
}

SampleDriver& SampleDriver::Of(const Self* self) {
  // The downcast holds because the protocol is a base of SampleDriver, whose constructor sets
  // these entry points.
  return *static_cast<SampleDriver*>(const_cast<Self*>(self));
}

EFI_STATUS SampleDriver::Extract(const Self* self, const char16_t* request,
                                 const char16_t** progress, char16_t** results) {
  SampleDriver& driver = Of(self);
  const std::u16string asked = request;
  // A name/value store has one entry of the same name: a request ending in &Speed is answered with
  // &Speed=01F4 at its end.
  const std::u16string name = StoreName(asked);
  *progress = request + asked.size();
  // Runs before the answer is chosen, so the hook can still change the stores or set
  // forced_answer.
  driver.on_extract();
  if (!driver.forced_answer.empty()) {
    *results = PoolCopy(HeaderOf(asked) + driver.forced_answer);
  } else if (driver.named.contains(name)) {
    *results = PoolCopy(asked + u"=" + driver.named[name]);
  } else if (driver.stores.contains(name)) {
    const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    const Bytes& store = driver.stores[name];
    return routing->BlockToConfig(routing, request, store.data(), store.size(), results, progress);
  } else {
    *progress = request;
    return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

EFI_STATUS SampleDriver::Route(const Self* self, const char16_t* config,
                               const char16_t** progress) {
  SampleDriver& driver = Of(self);
  const std::u16string_view text = config;
  const std::u16string name = StoreName(text);
  *progress = config;
  // Logged ahead of the hook and the status check, so refused strings are in the list too.
  driver.routed.emplace_back(text.substr(HeaderOf(text).size()));
  driver.on_route();
  TRY(driver.route_status);
  if (driver.named.contains(name)) {
    driver.named[name] = engine::FindConfigElement(text, name + u"=").value_or(u"");
    *progress = config + text.size();
    return EFI_SUCCESS;
  }
  const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  Bytes& store = driver.stores[name];
  // ConfigToBlock may write to the size it is given, so it gets a copy.
  size_t size = store.size();
  return routing->ConfigToBlock(routing, config, store.data(), &size, progress);
}

EFI_STATUS SampleDriver::Answer(const Self* self, EFI_BROWSER_ACTION action, uint16_t question,
                                uint8_t type, EFI_IFR_TYPE_VALUE* value,
                                EFI_BROWSER_ACTION_REQUEST* request) {
  Of(self).actions.push_back(action);
  return Of(self).on_callback({action, question, type, value, request});
}

}  // namespace tests
