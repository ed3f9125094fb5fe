#include "boot/options/boot_option.h"

#include "base/byte_reader.h"

namespace boot {

bool IsLegacyPath(const platform::DevicePath& path) {
  const EFI_DEVICE_PATH_PROTOCOL& first = *path.get();
  return (first.Type << 8 | first.SubType) == Raw(DeviceNodeKind::Bbs);
}

bool BootOption::legacy() const { return IsLegacyPath(path); }

BbsType BootOption::bbs_type() const {
  const auto node = path.Find(DeviceNodeKind::Bbs);
  return node ? node->As<BbsType>().value_or({}) : BbsType{};
}

Result<BootOption> ParseLoadOption(ByteSpan bytes) {
  ByteReader in(bytes);
  BootOption option;
  option.attributes = TRY(in.U32());
  const uint16_t path_list_size = TRY(in.U16());
  option.description = TRY(in.Ucs2String());
  const ByteSpan path_list = TRY(in.Bytes(path_list_size));
  option.path = TRY(platform::DevicePath::Parse(path_list));
  option.further_paths = Copy(path_list.subspan(option.path.size()));
  option.optional_data = Copy(in.Rest());
  return option;
}

}  // namespace boot
