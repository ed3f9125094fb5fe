#include "tests/host_firmware/form_storage.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "platform/text/strings.h"
#include "uefi/ifr.h"

namespace host {
namespace {

constexpr uint16_t kStandardDefaults = 0;
constexpr uint16_t kManufacturingDefaults = 1;

// Reads the opcodes of one form package, looking for one store and the questions kept in it.
class StorageReader {
 public:
  StorageReader(const Guid& guid, std::u16string_view name) : guid_(guid), name_(name) {}

  EFI_STATUS Read(ByteSpan ifr) {
    for (ByteReader in(ifr); !in.AtEnd();) {
      const auto header = TRY(in.Peek<EFI_IFR_OP_HEADER>());
      if (header.Length < sizeof header) return EFI_INVALID_PARAMETER;
      ByteReader opcode(TRY(in.Bytes(header.Length)));
      ReadOpcode(header.OpCode, opcode);
      if (header.Scope) ++depth_;
      if (header.OpCode == IfrOp::End) --depth_;
      if (depth_ <= question_depth_) question_.reset();
    }
    return EFI_SUCCESS;
  }

  std::optional<FormStorage> storage;

 private:
  EFI_STATUS ReadOpcode(IfrOp op, ByteReader& in) {
    switch (op) {
      case IfrOp::Varstore: {
        const auto store = TRY(in.Read<EFI_IFR_VARSTORE>());
        Declare(store.VendorGuid, in.Rest(), store.VarStoreId, {store.Size, std::nullopt, {}});
        break;
      }
      case IfrOp::VarstoreEfi: {
        const auto store = TRY(in.Read<EFI_IFR_VARSTORE_EFI>());
        Declare(store.VendorGuid, in.Rest(), store.VarStoreId,
                {store.Size, uint32_t{store.Attributes}, {}});
        break;
      }
      case IfrOp::OneOf:
      case IfrOp::Numeric: {
        const auto numeric = TRY(in.Read<EFI_IFR_NUMERIC>());
        BeginQuestion(numeric.Question, size_t{1} << (numeric.Flags & EFI_IFR_NUMERIC_SIZE));
        break;
      }
      case IfrOp::Checkbox: {
        const auto checkbox = TRY(in.Read<EFI_IFR_CHECKBOX>());
        BeginQuestion(checkbox.Question, 1);
        SetDefault(kStandardDefaults, Bytes{(checkbox.Flags & EFI_IFR_CHECKBOX_DEFAULT) != 0});
        if ((checkbox.Flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) != 0)
          SetDefault(kManufacturingDefaults, Bytes{1});
        break;
      }
      case IfrOp::OneOfOption: {
        const uint8_t flags = TRY(in.Read<EFI_IFR_ONE_OF_OPTION>()).Flags;
        const ByteSpan value = in.Rest();
        if ((flags & EFI_IFR_OPTION_DEFAULT) != 0) SetDefault(kStandardDefaults, value);
        if ((flags & EFI_IFR_OPTION_DEFAULT_MFG) != 0) SetDefault(kManufacturingDefaults, value);
        break;
      }
      case IfrOp::Default: {
        const auto opcode = TRY(in.Read<EFI_IFR_DEFAULT>());
        if (opcode.Type <= EFI_IFR_TYPE_BOOLEAN) SetDefault(opcode.DefaultId, in.Rest());
        break;
      }
      default:
        break;
    }
    return EFI_SUCCESS;
  }

  void Declare(Guid guid, ByteSpan name, uint16_t id, FormStorage declared) {
    if (storage || guid != guid_ || platform::ToWide(platform::AsciiField(name)) != name_) return;
    storage = std::move(declared);
    id_ = id;
  }

  void BeginQuestion(const EFI_IFR_QUESTION_HEADER& header, size_t width) {
    if (!storage || header.VarStoreId != id_) return;
    question_ = {header.VarStoreInfo, width, 0};
    question_depth_ = depth_;
  }

  void SetDefault(uint16_t id, ByteSpan value) {
    if (!question_ || !storage) return;
    FormStorage::Default entry = *question_;
    std::copy_n(value.begin(), std::min(value.size(), entry.width),
                MutableBytesOf(entry.value).begin());
    std::erase_if(storage->defaults[id],
                  [&](const auto& other) { return other.offset == entry.offset; });
    storage->defaults[id].push_back(entry);
  }

  Guid guid_;
  std::u16string_view name_;
  uint16_t id_ = 0;
  int depth_ = 0;
  int question_depth_ = 0;
  std::optional<FormStorage::Default> question_;
};

}  // namespace

std::optional<FormStorage> FindFormStorage(const HiiDatabase::List& list, const Guid& guid,
                                           std::u16string_view name) {
  for (const Bytes& package : list.packages) {
    if (PackageType(package) != EFI_HII_PACKAGE_FORMS) continue;
    StorageReader reader(guid, name);
    reader.Read(ByteSpan(package).subspan(sizeof(EFI_HII_PACKAGE_HEADER)));
    if (reader.storage) return reader.storage;
  }
  return std::nullopt;
}

}  // namespace host
