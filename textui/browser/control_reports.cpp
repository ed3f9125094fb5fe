#include "textui/browser/control_reports.h"

#include <algorithm>

#include "engine/hii/languages.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/question_value.h"
#include "textui/browser/application.h"
#include "textui/links.h"

namespace textui {
namespace {

void NoteChange(const engine::ControlRecord& question) {
  if (question.flags.reset_required) engine::State().reset_required = true;
}

}  // namespace

void OnSubmenuChoice(engine::PageIndex page, uint16_t question_id) {
  Application* application = RunningApplication();
  if (application == nullptr || !application->SwitchTo(page)) return;
  if (question_id != 0) application->CurrentPage()->controls_frame().FocusQuestion(question_id);
}

void OnMenuBarChoice(engine::PageIndex page) {
  Application* application = RunningApplication();
  if (application != nullptr && application->SwitchTo(page)) application->history() = {};
}

void OnValueReport(const engine::ControlRecord& question, ByteSpan value) {
  if (IsError(engine::SetQuestionValue(question.variable, question.offset, value))) return;
  if (question.variable == engine::EngineVariable::PlatformLang) {
    engine::SetQuestionValueQuiet(question.variable, question.offset, value);
    engine::SetCurrentLanguage({});
  }
  NoteChange(question);
}

EFI_STATUS OnPasswordReport(const engine::ControlRecord& question, std::u16string_view password) {
  EFI_STATUS status = Host().CommitHddPassword(question, password);
  if (status == EFI_UNSUPPORTED) {
    Bytes stored = StoredFormOfPassword(question, password);
    status = engine::SetQuestionValue(question.variable, question.offset, stored);
    Wipe(stored);
  }
  if (!IsError(status)) NoteChange(question);
  return status;
}

Bytes PaddedPassword(const engine::ControlRecord& question, std::u16string_view password) {
  Bytes padded(engine::GetStorageWidth(question));
  const ByteSpan text = ElementBytes(password);
  std::copy_n(text.begin(), std::min(text.size(), padded.size()), padded.begin());
  return padded;
}

Bytes StoredFormOfPassword(const engine::ControlRecord& question, std::u16string_view password) {
  if (!engine::IsPasswordEncoded(question)) return PaddedPassword(question, password);
  return engine::EncodePasswordCopy(password, engine::GetStorageWidth(question));
}

}  // namespace textui
