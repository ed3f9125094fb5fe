// The simulated SATA disk's passwords, which only the disk itself may keep.

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/storage/ata_security.h"
#include "tests/host_firmware/firmware.h"

namespace board {
namespace {

constexpr platform::VariableName kStore{u"SataDiskPasswords", kBoardVariableGuid};

// A user password's digest, and none for the master.
Bytes StoredDigests() {
  Bytes digests(2 * sizeof(Sha256::Digest));
  digests[0] = 0x5A;
  return digests;
}

TEST(DrivePasswords, OnlyAStoreOutOfTheOperatingSystemsReachHoldsThem) {
  host::Firmware firmware;
  firmware.variables().Set(kStore, platform::kStoredVariable, StoredDigests());
  EXPECT_TRUE(AtaSecurity().locked()) << "its own store";

  // Made while the store was absent, as an operating system can.
  firmware.variables().Set(kStore, platform::kStoredRuntimeVariable, StoredDigests());
  AtaSecurity disk;
  EXPECT_FALSE(disk.locked() || disk.has_password(DrivePasswordKind::User));
  EXPECT_EQ(firmware.variables().Find(kStore), nullptr);

  ASSERT_EQ(disk.SetPassword(DrivePasswordKind::Master, BytesOf("MASTER")), EFI_SUCCESS);
  EXPECT_EQ(firmware.variables().Find(kStore)->attributes, platform::kStoredVariable);
}

}  // namespace
}  // namespace board
