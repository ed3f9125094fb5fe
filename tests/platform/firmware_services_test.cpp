/*
 * Checks small firmware helpers against bytes and structures written out by hand: device paths, a
 * byte reader, the HOB list, shift states and reference counting. The expected results cover
 * malformed input and the ends of lists as well as the plain case.
 */
#include <gtest/gtest.h>

#include "base/byte_writer.h"
#include "base/ref.h"
#include "platform/firmware/device_path.h"
#include "platform/firmware/hobs.h"
#include "platform/firmware/keyboard.h"

namespace platform {
namespace {

TEST(DevicePath, IsBuiltWalkedAndCut) {
  const PciNodeData pci{1, 2};
  const DevicePath device = AppendDevicePathNode({}, {DeviceNodeKind::Pci, BytesOf(pci)});
  const DevicePath file = AppendDevicePath(device, BuildFileDevicePath(nullptr, u"A"));

  // Each node has type, subtype and a little-endian length that counts its own four header bytes:
  // 4 + 2 for the PCI node, 4 + 4 for "A" with its terminator. Joining keeps one end node.
  EXPECT_EQ(Copy(file.bytes()),
            (Bytes{1, 1, 6, 0, 1, 2, 4, 4, 8, 0, 'A', 0, 0, 0, 0x7F, 0xFF, 4, 0}));
  EXPECT_EQ(GetDevicePathSize(file.get()), file.size());
  EXPECT_TRUE(file.StartsWith(device));
  EXPECT_FALSE(device.StartsWith(file));
  EXPECT_TRUE(file.Slice(0, 1) == device);
}

TEST(DevicePath, MalformedBytesAreRefused) {
  const Bytes cases[] = {
      {},
      {1, 1, 6, 0, 1, 2},                    // No end node.
      {1, 1, 0, 0, 0x7F, 0xFF, 4, 0},        // A node that makes no progress.
      {1, 1, 0xFF, 0xFF, 0x7F, 0xFF, 4, 0},  // A node longer than the bytes.
  };
  for (const Bytes& bytes : cases) EXPECT_FALSE(DevicePath::Parse(bytes).ok());

  // The second node has length 0, so the walk stops after the first 6 bytes instead of looping.
  const Bytes cut_short{1, 1, 6, 0, 1, 2, 0, 0, 0, 0};
  EXPECT_EQ(GetDevicePathSize(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(cut_short.data())),
            6U);
}

TEST(ByteReader, AFailedReadConsumesNothing) {
  const Bytes bytes{'a', 0, 'b'};
  ByteReader in(bytes);
  EXPECT_EQ(in.U32().status(), EFI_BAD_BUFFER_SIZE);
  // 'a', 0 forms one character, and the lone 'b' cannot terminate the string. The reads after this
  // work only if the position has not moved.
  EXPECT_FALSE(in.Ucs2String().ok());
  EXPECT_FALSE(in.Bytes(SIZE_MAX).ok());
  EXPECT_EQ(*in.AsciiString(), "a");
  EXPECT_EQ(in.remaining(), 1U);
}

TEST(Hobs, CapsulesAreFoundUpToTheEndOfTheList) {
  const struct {
    EFI_HOB_GENERIC_HEADER first{EFI_HOB_TYPE_GUID_EXTENSION, 8};
    EFI_HOB_UEFI_CAPSULE capsule{{EFI_HOB_TYPE_UEFI_CAPSULE, 24}};
    EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, 8};
  } list;
  // The search steps by each header's length, 8 and then 24, and so relies on the members lying
  // back to back.
  EXPECT_EQ(FindNextCapsuleHob(&list.first), &list.capsule);
  EXPECT_EQ(FindNextCapsuleHob(&list.capsule.Header), nullptr);
}

TEST(ShiftState, AWantedPairAcceptsEitherKeyButNoOtherModifier) {
  constexpr uint32_t kValid = 0x80000000;
  // Wanting 0x03 is met by either bit of the pair, wanting 0x02 alone is not met by 0x01, and the
  // extra bit in 0x09 spoils the match.
  EXPECT_TRUE(MatchKeyShiftState(0x01, kValid | 0x03));
  EXPECT_TRUE(MatchKeyShiftState(kValid, 0));
  EXPECT_FALSE(MatchKeyShiftState(0x01, 0x02));
  EXPECT_FALSE(MatchKeyShiftState(kValid, 0x03));
  EXPECT_FALSE(MatchKeyShiftState(0x09, 0x03));
}

TEST(Ref, AnObjectThatSharesItselfWhileDyingIsDestroyedOnce) {
  struct Node : RefCounted {
    explicit Node(int& count) : destroyed(count) {}
    ~Node() override {
      // Takes the count up from zero and back down during destruction, which must not destroy the
      // node again. `self` must be empty by now, or 100 is added instead of 1.
      const Ref<Node> again(this);
      destroyed += self ? 100 : 1;
    }
    int& destroyed;
    WeakRef<Node> self{this};
  };
  int destroyed = 0;
  Ref<Node> node = MakeRef<Node>(destroyed);
  const WeakRef<Node> watcher = node;
  node.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(watcher);
}

}  // namespace
}  // namespace platform
