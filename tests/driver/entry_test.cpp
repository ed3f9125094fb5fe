#include "driver/entry.h"

#include <gtest/gtest.h>

#include <tuple>

#include "base/byte_writer.h"
#include "base/owners.h"
#include "base/resident.h"
#include "engine/blob/blob_format.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "protocols/logo_invalidate.h"
#include "protocols/post_control.h"
#include "tests/host_firmware/firmware.h"
#include "tests/support/paths.h"
#include "uefi/form_browser2.h"

namespace driver {
namespace {

constexpr Guid kFile{"7C4B2E90-D615-4A3F-8B07-5E9A1C63D2F4"};

class EntryTest : public testing::Test {
 protected:
  EntryTest() {
    const Bytes blob = tests::ReadWholeFile(tests::BuildPath("resources/setup_data.bin"));
    volume.AddSection(kFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID,
                      ByteWriter().Write(engine::blob_format::kSectionGuid).Append(blob).bytes());
    image = firmware.images().AddDriver(volume, kFile, strings);
    EFI_HANDLE handle = nullptr;
    Boot().InstallProtocolInterface(&handle, &EFI_FORM_BROWSER2_PROTOCOL::kGuid,
                                    EFI_NATIVE_INTERFACE, &other_browser);
  }

  // As the image's start-up code does it.
  EFI_STATUS Load() {
    const EFI_STATUS status = EngineEntryPoint(image);
    if (IsError(status)) ReleaseResidents();
    return status;
  }

  auto Footprint() {
    return std::tuple(firmware.handles().protocol_count(), firmware.events().count(),
                      firmware.hii().lists().size(), firmware.pool().block_count(),
                      AllProtocols<EFI_FORM_BROWSER2_PROTOCOL>());
  }

  EFI_FORM_BROWSER2_PROTOCOL other_browser{};
  host::Firmware firmware;
  host::FirmwareVolume& volume = firmware.AddVolume();
  Bytes strings = tests::ReadWholeFile(tests::BuildPath("resources/driver_strings.bin"));
  EFI_HANDLE image = nullptr;
};

TEST_F(EntryTest, InstallsItsProtocolsOnOneHandleInPlaceOfTheOtherBrowser) {
  ASSERT_EQ(Load(), EFI_SUCCESS);
  const std::vector engine_handle{engine::State().engine_handle};
  EXPECT_EQ(HandlesWith<POST_MANAGER_PROTOCOL>(), engine_handle);
  EXPECT_EQ(HandlesWith<EFI_FORM_BROWSER2_PROTOCOL>(), engine_handle);
  EXPECT_EQ(HandlesWith<LOGO_INVALIDATE_PROTOCOL>(), engine_handle);
  EXPECT_NE(Locate<POST_CONTROL_PROTOCOL>(), nullptr);
  EXPECT_EQ(engine::GetEngineString(StringId::Ok), u"Ok");
}

TEST_F(EntryTest, LoadsWithoutItsStrings) {
  image = firmware.images().AddDriver(volume, kFile);
  ASSERT_EQ(Load(), EFI_SUCCESS);
  EXPECT_EQ(engine::GetEngineString(StringId::Ok), u"");
}

TEST_F(EntryTest, FailsWithoutItsBlob) {
  volume.RemoveSections(kFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  const auto before = Footprint();
  EXPECT_EQ(Load(), EFI_NOT_FOUND);
  EXPECT_EQ(Footprint(), before);
}

TEST_F(EntryTest, WhateverFailsItEitherWorksOrLeavesNothingBehind) {
  const auto before = Footprint();
  for (const host::Call call : {host::Call::InstallProtocol, host::Call::LocateProtocol,
                                host::Call::CreateEvent, host::Call::RegisterProtocolNotify}) {
    const size_t earlier_calls = firmware.calls().Count(call);
    ASSERT_EQ(Load(), EFI_SUCCESS);
    const size_t calls = firmware.calls().Count(call) - earlier_calls;
    ReleaseResidents();

    size_t failed_loads = 0;
    for (size_t nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(testing::Message() << "call " << Raw(call) << ", number " << nth);
      firmware.calls().Fail(call, EFI_OUT_OF_RESOURCES, nth);
      if (IsError(Load())) {
        ++failed_loads;
      } else {
        EXPECT_EQ(HandlesWith<POST_MANAGER_PROTOCOL>().size(), 1);
        EXPECT_EQ(HandlesWith<EFI_FORM_BROWSER2_PROTOCOL>().size(), 1);
        ReleaseResidents();
      }
      ASSERT_EQ(Footprint(), before);
    }
    EXPECT_GT(failed_loads, 0);
  }
}

}  // namespace
}  // namespace driver
