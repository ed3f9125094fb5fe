#include "frontend/password/password_check.h"

#include <algorithm>

#include "base/bytes.h"
#include "boot/security/drive_security.h"
#include "engine/browser/callbacks.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_value.h"
#include "engine/variables/question_value.h"
#include "platform/text/strings.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::EngineVariable;

// An answer of the question's width, wiped when it goes.
class SecretField {
 public:
  enum class Form : bool { Clear, AsStored };

  SecretField(const ControlRecord& question, std::u16string_view text, Form form) {
    const size_t width = engine::GetStorageWidth(question);
    if (form == Form::AsStored && engine::IsPasswordEncoded(question)) {
      bytes_ = engine::EncodePasswordCopy(text, width);
      return;
    }
    const ByteSpan clear = ElementBytes(text);
    bytes_.resize(width);
    std::copy_n(clear.begin(), std::min(clear.size(), width), bytes_.begin());
  }
  SecretField(const SecretField&) = delete;
  SecretField& operator=(const SecretField&) = delete;
  ~SecretField() { Wipe(bytes_); }

  Bytes& bytes() { return bytes_; }

 private:
  Bytes bytes_;
};

bool IsDrivePassword(const ControlRecord& question) {
  return question.variable == EngineVariable::DriveSecurity;
}

bool IsStoredPasswordSet(const ControlRecord& question) {
  const auto first =
      engine::GetQuestionNumber(question.variable, question.offset, sizeof(char16_t));
  return !first || *first != 0;
}

// In place, so that no copy is left behind.
void UpperCase(PasswordEntries& entries) {
  for (std::u16string* text : {&entries.current, &entries.wanted, &entries.confirmation}) {
    for (char16_t& character : *text) character = platform::ToUpper(character);
  }
}

bool IsCurrentPassword(const ControlRecord& question, std::u16string_view text) {
  if (IsDrivePassword(question)) {
    return !IsError(boot::HddPasswordCheck(question, text, boot::PasswordTrial::Unlock));
  }
  SecretField typed(question, text, SecretField::Form::AsStored);
  SecretField stored(question, {}, SecretField::Form::Clear);
  return !IsError(engine::GetQuestionValue(question.variable, question.offset, stored.bytes())) &&
         stored.bytes() == typed.bytes();
}

bool IsNewPasswordValid(const ControlRecord& question, const PasswordEntries& entries) {
  const size_t length = entries.wanted.size();
  return entries.wanted == entries.confirmation &&
         length >= engine::GetQuestionMinimum(question.opcode()) &&
         length <= engine::GetQuestionMaximum(question.opcode());
}

EFI_STATUS WritePassword(const ControlRecord& question, std::u16string_view text) {
  const EFI_STATUS status = boot::CommitHddPassword(question, text);
  if (status != EFI_UNSUPPORTED) return status;
  return engine::SetQuestionValue(question.variable, question.offset,
                                  SecretField(question, text, SecretField::Form::AsStored).bytes());
}

EFI_STATUS StorePassword(const ControlRecord& question, std::u16string_view text) {
  engine::StageNewQuestionValue(&question,
                                SecretField(question, text, SecretField::Form::Clear).bytes());
  engine::SnapshotQuestionValue(&question);
  const EFI_STATUS status = WritePassword(question, text);
  boot::RefreshHddSecurityStatus();
  if (question.flags.callback && !IsError(status)) {
    engine::RunQuestionCallback(question, question.question_id, engine::CallbackMode::Change);
  }
  engine::StageNewQuestionValue(nullptr, {});
  engine::SnapshotQuestionValue(nullptr);
  return status;
}

}  // namespace

PasswordEntries::~PasswordEntries() {
  for (std::u16string* text : {&current, &wanted, &confirmation}) platform::SecureFreeString(*text);
}

bool CurrentPasswordExists(const ControlRecord& question) {
  if (!IsDrivePassword(question)) return IsStoredPasswordSet(question);
  return !IsError(boot::HddPasswordCheck(question, {}, boot::PasswordTrial::OnlyWhetherSet));
}

Result<PasswordCheckResult> CheckPasswordEntries(const ControlRecord& question,
                                                 PasswordEntries& entries) {
  using enum PasswordCheckResult;
  if (question.variable == EngineVariable::Passwords || IsDrivePassword(question)) {
    UpperCase(entries);
  }
  if (entries.current.empty()) {
    if (CurrentPasswordExists(question)) return Invalid;
  } else if (!IsCurrentPassword(question, entries.current)) {
    return WrongCurrent;
  } else if (entries.wanted.empty() && entries.confirmation.empty() && !IsDrivePassword(question)) {
    return AskToClear;
  }
  if (!IsNewPasswordValid(question, entries)) return Invalid;
  TRY(StorePassword(question, entries.confirmation));
  return Stored;
}

EFI_STATUS ClearPassword(const ControlRecord& question) { return StorePassword(question, {}); }

}  // namespace frontend
