/*
 * Builds capsules in memory, lists them in a HOB list and checks which bytes
 * frontend::FindUpdateCapsuleInHob picks out of them. Each case passes through HandOver, which
 * publishes the list as a configuration table, and then Found, which turns the returned span into
 * an offset and a length. The fixture owns both the capsules and the list, because the HOBs and
 * the table hold bare addresses into them.
 */
#include "frontend/session/update_capsule.h"

#include <gtest/gtest.h>

#include "base/byte_writer.h"
#include "base/services.h"
#include "tests/host_firmware/firmware.h"
#include "uefi/hob.h"

namespace {

constexpr Guid kWrapper{"77475F3C-0FAF-5997-9C8D-A5BDB0E70EE3"};
constexpr Guid kImage{"4A3CA68B-7723-48FB-803D-578CC1FEC44D"};
constexpr Guid kOther{"99999999-2222-3333-4444-555555555555"};

// A capsule header: GUID, header size, flags, image size.
Bytes Capsule(const Guid& guid, uint32_t header_size, uint32_t image_size, size_t total) {
  // The fields take 16 + 4 + 4 + 4 = 28 bytes, so a total of 64 adds 36 zeros; a total below 28
  // would cut the header short.
  ByteWriter capsule;
  capsule.Write(guid).U32(header_size).U32(0).U32(image_size);
  if (total > capsule.size()) capsule.Zeros(total - capsule.size());
  Bytes bytes = capsule.Take();
  bytes.resize(total);
  return bytes;
}

Bytes Wrapped(uint32_t header_size, const Bytes& body) {
  // The wrapper's image size counts its header alone: with a header of 40 and a body of 64, the
  // field says 40 while the capsule holds 104 bytes.
  Bytes capsule = Capsule(kWrapper, header_size, 0, header_size);
  capsule.insert(capsule.end(), body.begin(), body.end());
  return capsule;
}

// The previous boot's capsules, as the HOB list hands them over.
class UpdateCapsule : public testing::Test {
 protected:
  void HandOver(std::vector<Bytes> capsules) {
    capsules_ = std::move(capsules);
    ByteWriter hobs;
    hobs.Write(EFI_HOB_HANDOFF_INFO_TABLE{
        .Header = {EFI_HOB_TYPE_HANDOFF, sizeof(EFI_HOB_HANDOFF_INFO_TABLE), 0}});
    for (const Bytes& capsule : capsules_) {
      hobs.Write(EFI_HOB_UEFI_CAPSULE{
          .Header = {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0},
          .BaseAddress = reinterpret_cast<uintptr_t>(capsule.data()),
          .Length = capsule.size()});
    }
    hobs.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, 8, 0});
    hob_list_ = hobs.Take();
    Boot().InstallConfigurationTable(&kHobListGuid, hob_list_.data());
  }

  // Where the image found begins in the capsules handed over, and its length.
  std::optional<std::pair<size_t, size_t>> Found() {
    const auto image = frontend::FindUpdateCapsuleInHob();
    if (!image) return std::nullopt;
    for (size_t i = 0; i < capsules_.size(); ++i) {
      const uint8_t* start = capsules_[i].data();
      if (image->data() >= start && image->data() < start + capsules_[i].size()) {
        // The 1000 per capsule tells them apart as long as each is shorter than that: offset 32 in
        // the second gives 1032.
        return std::pair{image->data() - start + 1000 * i, image->size()};
      }
    }
    // Without this failure, a stray image would pass as "none found" in the cases that expect
    // nullopt.
    ADD_FAILURE() << "the image lies outside the capsules";
    return std::nullopt;
  }

  host::Firmware firmware;

 private:
  std::vector<Bytes> capsules_;
  Bytes hob_list_;
};

TEST_F(UpdateCapsule, AHeaderOrAnImageLongerThanItsCapsuleIsPassedOver) {
  const Bytes image = Capsule(kImage, 28, 64, 64);
  struct Case {
    const char* what;
    std::vector<Bytes> capsules;
    std::optional<std::pair<size_t, size_t>> found;
  };
  // Two cases miss by a single byte: a 27-byte body against the 28-byte header, and an image size
  // of 65 in 64 bytes.
  const Case cases[] = {
      {"bare", {image}, std::pair{0, 64}},
      {"wrapped", {Wrapped(40, image)}, std::pair{40, 64}},
      {"wrapper header past the end", {Capsule(kWrapper, 4096, 0, 64)}, std::nullopt},
      {"wrapper header to the end", {Capsule(kWrapper, 64, 0, 64)}, std::nullopt},
      {"too short for a header", {Wrapped(28, Bytes(27))}, std::nullopt},
      {"image larger than its capsule", {Capsule(kImage, 28, 65, 64)}, std::nullopt},
      {"another capsule", {Capsule(kOther, 28, 64, 64)}, std::nullopt},
      {"the first that fits",
       {Capsule(kImage, 28, 999, 64), Wrapped(32, image)},
       std::pair{1032, 64}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    HandOver(test.capsules);
    EXPECT_EQ(Found(), test.found);
  }
}

}  // namespace
