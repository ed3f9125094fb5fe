#include "engine/model/question_limits.h"

#include <algorithm>

#include "engine/ifr/fields.h"
#include "engine/model/control_value.h"
#include "engine/model/options.h"

namespace engine {
namespace {

constexpr size_t kBitsPerByte = 8;

uint64_t LittleEndian(ByteSpan bytes) {
  uint64_t number = 0;
  for (size_t i = bytes.size(); i-- > 0;) number = (number << kBitsPerByte) | bytes[i];
  return number;
}

uint64_t CutToWidth(uint64_t number, size_t width) {
  return width >= sizeof(uint64_t) ? number
                                   : number & ((uint64_t{1} << (width * kBitsPerByte)) - 1);
}

// Maps a number of `width` bytes onto an unsigned scale that orders it as the question does.
uint64_t Rank(uint64_t number, size_t width, bool is_signed) {
  number = CutToWidth(number, width);
  if (!is_signed) return number;
  const uint64_t sign = uint64_t{1} << (width * kBitsPerByte - 1);
  return CutToWidth(number ^ sign, width);
}

bool NumericAllows(const ControlRecord& control, uint64_t value, size_t width) {
  const Opcode opcode = control.opcode();
  const bool is_signed = GetNumberFormat(opcode) == NumberFormat::Signed;
  const uint64_t lowest = Rank(GetQuestionMinimum(opcode), width, is_signed);
  const uint64_t highest = Rank(GetQuestionMaximum(opcode), width, is_signed);
  const uint64_t rank = Rank(value, width, is_signed);
  if (rank < lowest || rank > highest) return false;
  const uint64_t step = GetQuestionStep(opcode);
  return step == 0 || (rank - lowest) % step == 0;
}

bool OneOfAllows(const ControlRecord& control, uint64_t value, size_t width) {
  const std::vector<Option> options = CollectOneOfOptions(control);
  return std::ranges::any_of(
      options, [&](const Option& option) { return CutToWidth(option.value, width) == value; });
}

}  // namespace

bool QuestionAllows(const ControlRecord& control, ByteSpan answer) {
  const size_t width = GetStorageWidth(control);
  if (answer.size() != width) return false;
  switch (control.type) {
    case ControlType::Numeric:
      return width <= sizeof(uint64_t) && NumericAllows(control, LittleEndian(answer), width);
    case ControlType::OneOf:
      return width <= sizeof(uint64_t) && OneOfAllows(control, LittleEndian(answer), width);
    case ControlType::Checkbox:
      return LittleEndian(answer) <= 1;
    default:
      return true;
  }
}

}  // namespace engine
