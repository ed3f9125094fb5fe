#include "engine/browser/callback_value.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

// HII strings cannot be deleted, so each package list's blanked string is used again.
struct SpareStrings {
  std::map<EFI_HII_HANDLE, EFI_STRING_ID> by_handle;
};

void SetInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text) {
  const std::string supported = GetSupportedLanguages(handle);
  for (const std::string_view language : SplitLanguages(supported)) {
    SetHiiString(handle, id, language, text);
  }
}

std::optional<EFI_STRING_ID> LendText(EFI_HII_HANDLE handle, std::u16string_view text) {
  const auto spare = Resident<SpareStrings>().by_handle.extract(handle);
  // The handle may belong to another package list by now, where the id is one of its texts.
  const bool reusable = spare && GetHiiString(handle, spare.mapped()) == u"";
  const EFI_STRING_ID id = reusable ? spare.mapped() : AddStringAllLanguages(handle, text);
  if (id == kNoString) return std::nullopt;
  SetInEveryLanguage(handle, id, text);
  return id;
}

uint8_t ValueTypeOf(Opcode question) {
  switch (question.code()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
      return question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE;
    case IfrOp::Checkbox:
      return EFI_IFR_TYPE_BOOLEAN;
    case IfrOp::Password:
    case IfrOp::String:
      return EFI_IFR_TYPE_STRING;
    case IfrOp::Action:
      return EFI_IFR_TYPE_OTHER;
    case IfrOp::Ref:
      return EFI_IFR_TYPE_REF;
    case IfrOp::Date:
      return EFI_IFR_TYPE_DATE;
    case IfrOp::Time:
      return EFI_IFR_TYPE_TIME;
    case IfrOp::OrderedList:
      return EFI_IFR_TYPE_BUFFER;
    default:
      return EFI_IFR_TYPE_UNDEFINED;
  }
}

}  // namespace

CallbackValue::CallbackValue(const ControlRecord& control, Bytes answer)
    : handle_(control.handle),
      type_(ValueTypeOf(control.opcode())),
      given_(std::move(answer)),
      buffer_(std::max(sizeof(EFI_IFR_TYPE_VALUE), given_.size())) {
  if (type_ == EFI_IFR_TYPE_STRING) {
    std::u16string text = platform::Ucs2Field(given_);
    text_id_ = LendText(handle_, text);
    get()->string = text_id_.value_or(0);
    platform::SecureFreeString(text);
  } else if (type_ == EFI_IFR_TYPE_OTHER) {
    get()->string = control.opcode().As<EFI_IFR_ACTION>().QuestionConfig;
  } else {
    std::copy(given_.begin(), given_.end(), buffer_.begin());
  }
}

CallbackValue::~CallbackValue() {
  Wipe(given_);
  if (!text_id_) return;
  SetInEveryLanguage(handle_, *text_id_, u"");
  Resident<SpareStrings>().by_handle[handle_] = *text_id_;
}

Bytes CallbackValue::Returned() const {
  if (type_ != EFI_IFR_TYPE_STRING) return Copy(ByteSpan(buffer_).first(given_.size()));
  auto text = GetHiiString(handle_, *ReadAt<EFI_STRING_ID>(buffer_));
  if (!text) return given_;
  Bytes answer = *text == platform::Ucs2Field(given_) ? given_ : Copy(ElementBytes(*text));
  answer.resize(given_.size());
  platform::SecureFreeString(*text);
  return answer;
}

}  // namespace engine
