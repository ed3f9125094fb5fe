/*
 * Checks the human interface services by giving the emulator hand-built form and string packages
 * and reading the effects back through the database, string and configuration routing protocols or
 * its own accessors. The routing test also plants a variable and a device path, from which it
 * builds the header that names the store.
 */
#include <gtest/gtest.h>

#include "base/byte_writer.h"
#include "base/resident.h"
#include "tests/host_firmware/firmware.h"
#include "uefi/ifr.h"

namespace host {
namespace {

constexpr Guid kGuid{"11111111-2222-3333-4444-555555555555"};

class HostHii : public testing::Test {
 protected:
  // Has to stay the first member: the pointers below are looked up during construction and need
  // the firmware to exist.
  Firmware firmware;
  EFI_HII_DATABASE_PROTOCOL* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_STRING_PROTOCOL* strings = Locate<EFI_HII_STRING_PROTOCOL>();
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const char16_t* progress = nullptr;
};

using Notifications = std::vector<EFI_HII_DATABASE_NOTIFY_TYPE>;

EFI_STATUS EFIAPI Note(uint8_t, const Guid*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE,
                       EFI_HII_DATABASE_NOTIFY_TYPE reason) {
  // The callback gets no context argument, so the test shares the list with it through Resident.
  Resident<Notifications>().push_back(reason);
  return EFI_SUCCESS;
}

TEST_F(HostHii, AnUpdateReplacesOnlyItsOwnPackageTypeAndNotifies) {
  // Also the expected order: Add reports the new forms, then Update removes them and adds the
  // others. Strings raise nothing, as the callback is registered for forms alone.
  const Notifications reasons{EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                              EFI_HII_DATABASE_NOTIFY_ADD_PACK};
  for (const auto reason : reasons) {
    EFI_HANDLE registration = nullptr;
    database->RegisterPackageNotify(database, EFI_HII_PACKAGE_FORMS, nullptr, Note, reason,
                                    &registration);
  }
  const Bytes texts = StringPackage("en-US", {{1, u"English"}, {300, u"Far"}});
  const Bytes forms = Package(EFI_HII_PACKAGE_FORMS, Bytes{3, 4});
  EFI_HII_HANDLE handle =
      firmware.hii().Add(kGuid, {texts, Package(EFI_HII_PACKAGE_FORMS, Bytes{1, 2})});
  firmware.hii().Update(handle, {forms});
  EXPECT_EQ(Resident<Notifications>(), reasons);

  size_t size = 0;
  ASSERT_EQ(database->ExportPackageLists(database, handle, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  Bytes exported(size);
  database->ExportPackageLists(database, handle, &size,
                               reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(exported.data()));
  EXPECT_EQ(exported, PackageList(kGuid, {forms, texts}));
}

TEST_F(HostHii, ANewStringTakesItsIdInEveryLanguage) {
  EFI_HII_HANDLE handle = firmware.hii().Add(
      kGuid, {StringPackage("en-US", {{5, u"Five"}}), StringPackage("de-DE", {{2, u"Zwei"}})});
  EFI_STRING_ID id = 0;
  ASSERT_EQ(strings->NewString(strings, handle, &id, "de-DE", nullptr, u"Neu", nullptr),
            EFI_SUCCESS);
  // One above the highest id in either language: English ends at 5, German at 2.
  EXPECT_EQ(id, 6);
  EXPECT_EQ(firmware.hii().String(handle, id, "de-DE"), u"Neu");
  EXPECT_EQ(firmware.hii().String(handle, id), u"");
  size_t size = 0;
  // Id 5 exists in English alone, so the language is at fault; id 4 exists in neither, so the
  // string is.
  EXPECT_EQ(strings->GetString(strings, "de-DE", handle, 5, nullptr, &size, nullptr),
            EFI_INVALID_LANGUAGE);
  EXPECT_EQ(strings->GetString(strings, "de-DE", handle, 4, nullptr, &size, nullptr),
            EFI_NOT_FOUND);
  EXPECT_EQ(strings->SetString(strings, handle, 7, "en-US", u"", nullptr), EFI_NOT_FOUND);
}

TEST_F(HostHii, AVariableStoreIsRoutedWithoutItsDriverAndReportsItsDefaults) {
  ByteWriter ifr;
  // 28 is the length of the whole opcode: 26 bytes of fixed fields and the name V with its
  // terminator.
  ifr.Write(EFI_IFR_VARSTORE_EFI{{IfrOp::VarstoreEfi, 28, 0}, 1, kGuid, 3, 3}).AsciiString("V");
  // A checkbox on byte 2 of store 1, on by default; the ALTCFG part of the answer below comes from
  // it.
  ifr.Write(
      EFI_IFR_CHECKBOX{{{{IfrOp::Checkbox, 14, 0}, 0, 0}, 1, 1, 2, 0}, EFI_IFR_CHECKBOX_DEFAULT});
  firmware.hii().Add(kGuid, {Package(EFI_HII_PACKAGE_FORMS, ifr.bytes())},
                     firmware.handles().AddDevice(VendorPath(kGuid)));
  firmware.variables().Set({u"V", kGuid}, 3, Bytes{1, 2, 0});
  const std::u16string header = ConfigHeader(kGuid, u"V", VendorPath(kGuid));

  // The value is a number in either case, padded to its width: aBc becomes 0x0ABC, stored low byte
  // first as BC 0A. Byte 2 is outside the range and stays.
  EXPECT_EQ(
      routing->RouteConfig(routing, (header + u"&OFFSET=0&WIDTH=2&VALUE=aBc").c_str(), &progress),
      EFI_SUCCESS);
  EXPECT_EQ(firmware.variables().Get({u"V", kGuid}), (Bytes{0xBC, 0x0A, 0}));

  char16_t* results = nullptr;
  ASSERT_EQ(routing->ExtractConfig(routing, header.c_str(), &progress, &results), EFI_SUCCESS);
  // Without a range the header asks for the whole store; its bytes BC 0A 00 read as the number
  // 000abc.
  EXPECT_EQ(std::u16string(results), header + u"&OFFSET=0000&WIDTH=0003&VALUE=000abc&" + header +
                                         u"&ALTCFG=0000&OFFSET=0002&WIDTH=0001&VALUE=01");
  Boot().FreePool(results);
  EXPECT_EQ(routing->ExtractConfig(routing, ConfigHeader(kGuid, u"V", SataPath(0)).c_str(),
                                   &progress, &results),
            EFI_NOT_FOUND);
}

TEST_F(HostHii, TheBlockHelpersStayInsideTheBlock) {
  uint8_t block[2] = {};
  char16_t* text = nullptr;
  // Offset 1 plus width 2 needs 3 bytes, one more than the block has; ConfigToBlock reports that 3
  // in size.
  EXPECT_EQ(routing->BlockToConfig(routing, u"&OFFSET=1&WIDTH=2", block, 2, &text, &progress),
            EFI_DEVICE_ERROR);
  size_t size = 2;
  EXPECT_EQ(routing->ConfigToBlock(routing, u"&OFFSET=1&WIDTH=2&VALUE=1", block, &size, &progress),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3u);
}

}  // namespace
}  // namespace host
