#include "boot/save/changed_answers.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"

namespace boot {
namespace {

// What lies past the end of a value reads as zero, as it does in the cache.
Bytes Slice(ByteSpan value, size_t offset, size_t width) {
  Bytes slice(width);
  if (offset < value.size()) {
    std::copy_n(value.begin() + offset, std::min(width, value.size() - offset), slice.begin());
  }
  return slice;
}

bool AnswerDiffers(const engine::ControlRecord& control, ByteSpan answers,
                   std::span<const ByteSpan> others) {
  if (control.question_id == 0 || control.IsCheck()) return false;
  const size_t width = engine::GetStorageWidth(control);
  if (width == 0) return false;
  // An entry of a name/value store is one answer, whatever the offset says.
  const engine::VariableRecord* record = engine::GetVariableRecord(control.variable);
  const size_t offset = record != nullptr && record->flags.name_value ? 0 : control.offset;
  const Bytes answer = Slice(answers, offset, width);
  return std::all_of(others.begin(), others.end(),
                     [&](ByteSpan other) { return Slice(other, offset, width) != answer; });
}

std::u16string PromptOf(const engine::ControlRecord& control) {
  std::u16string text = engine::GetHiiString(control.handle, control.prompt).value_or(u"");
  text.erase(0, text.find_first_not_of(u' '));
  return text;
}

}  // namespace

std::vector<std::u16string> ChangedPrompts(engine::EngineVariable variable, ByteSpan answers,
                                           std::span<const ByteSpan> others) {
  std::vector<std::u16string> prompts;
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    for (const engine::ControlRecord& control : page->controls) {
      if (control.variable != variable || !AnswerDiffers(control, answers, others)) continue;
      std::u16string prompt = PromptOf(control);
      if (prompt.empty() || std::find(prompts.begin(), prompts.end(), prompt) != prompts.end()) {
        continue;
      }
      prompts.push_back(std::move(prompt));
    }
  }
  return prompts;
}

}  // namespace boot
