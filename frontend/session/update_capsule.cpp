#include "frontend/session/update_capsule.h"

#include "platform/firmware/hobs.h"
#include "platform/firmware/variables.h"

namespace frontend {
namespace {

constexpr platform::VariableName kWrapperGuidVariable{u"FwUpdCapGuid",
                                                      Guid{"8E99C26B-2C18-44CE-9F89-1D934857CEA2"}};
constexpr Guid kDefaultWrapperGuid{"77475F3C-0FAF-5997-9C8D-A5BDB0E70EE3"};
constexpr Guid kFirmwareImageGuid{"4A3CA68B-7723-48FB-803D-578CC1FEC44D"};

struct CapsuleHeader {
  Guid guid;
  uint32_t header_size;
  uint32_t flags;
  uint32_t image_size;
};
static_assert(sizeof(CapsuleHeader) == 28);

std::optional<ByteSpan> FirmwareImageIn(ByteSpan capsule, const Guid& wrapper_guid) {
  if (const auto wrapper = ReadAt<CapsuleHeader>(capsule);
      wrapper && wrapper->guid == wrapper_guid) {
    if (wrapper->header_size > capsule.size()) return std::nullopt;
    capsule = capsule.subspan(wrapper->header_size);
  }
  const auto header = ReadAt<CapsuleHeader>(capsule);
  if (!header || header->guid != kFirmwareImageGuid || header->image_size > capsule.size()) {
    return std::nullopt;
  }
  return capsule;
}

}  // namespace

std::optional<ByteSpan> FindUpdateCapsuleInHob() {
  const Guid wrapper_guid =
      platform::ReadVariableAs<Guid>(kWrapperGuidVariable).value_or(kDefaultWrapperGuid);
  const EFI_HOB_GENERIC_HEADER* after = platform::GetHobList();
  while (after != nullptr) {
    const EFI_HOB_UEFI_CAPSULE* hob = platform::FindNextCapsuleHob(after);
    if (hob == nullptr) break;
    const ByteSpan capsule(reinterpret_cast<const uint8_t*>(hob->BaseAddress), hob->Length);
    if (const auto image = FirmwareImageIn(capsule, wrapper_guid)) return image;
    after = &hob->Header;
  }
  return std::nullopt;
}

}  // namespace frontend
