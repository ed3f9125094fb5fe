#include "engine/model/control_value.h"

#include "base/byte_reader.h"
#include "engine/hii/strings.h"
#include "engine/ifr/expr_value.h"
#include "engine/ifr/fields.h"

namespace engine {
namespace {

Bytes ToStoredBytes(const ControlRecord& control, const Bytes& given) {
  const size_t width = GetStorageWidth(control);
  if (given.empty() || width == 0) return {};
  if (control.type == ControlType::String || control.type == ControlType::Password) {
    const EFI_STRING_ID id = ReadAt<EFI_STRING_ID>(given).value_or(0);
    const auto text = id != 0 ? GetHiiString(control.handle, id) : std::nullopt;
    return ExprValue::String(text.value_or(u"")).ToBytes(width);
  }
  Bytes value = given;
  value.resize(width);
  return value;
}

}  // namespace

size_t GetStorageWidth(const ControlRecord& control) { return GetStorageWidth(control.opcode()); }

size_t GetControlValueSize(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::Text:
      return sizeof(EFI_STRING_ID);
    case ControlType::OrderedList:
      return control.opcode().As<EFI_IFR_ORDERED_LIST>().MaxContainers;
    default:
      return GetQuestionWidth(control.opcode());
  }
}

bool IsPasswordEncoded(const ControlRecord& control) {
  return control.variable == EngineVariable::Passwords ||
         control.variable == EngineVariable::DriveSecurity;
}

Bytes GetDefaultValue(const ControlRecord& control, DefaultKind kind) {
  return ToStoredBytes(control, kind == DefaultKind::Standard ? control.standard_default
                                                              : control.manufacturing_default);
}

Bytes GetDefaultValue(const ControlRecord& control, const DefaultEntry& entry) {
  return ToStoredBytes(control, entry.value);
}

}  // namespace engine
