/*
 * Lets the user edit one line of text in a modal dialog. AskForText holds the result in a local
 * variable that the edit box fills when it commits; Enter and the Ok button both go through that
 * commit, while cancelling leaves the variable empty. ShowTextEntryDialog wraps this for callers
 * with string ids and a character buffer, and copies the result back if there is one.
 */
#include "frontend/dialogs/text_entry_popup.h"

#include <algorithm>
#include <limits>

#include "engine/hii/strings.h"
#include "engine/model/form_strings.h"
#include "frontend/dialogs/modal.h"
#include "frontend/parts.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/widgets/widget.h"

namespace frontend {
namespace {

// The driver's own string keeps the caller's text for a later call that brings none.
std::u16string Remembered(StringId own, EFI_HII_HANDLE strings, uint16_t id) {
  if (strings != nullptr) {
    // An id that the caller's package lacks falls back to the remembered text, just as a null
    // handle does.
    if (auto text = engine::GetHiiString(strings, id)) {
      engine::SetStringAllLanguages(engine::OwnStrings(), static_cast<EFI_STRING_ID>(own), *text);
      return *std::move(text);
    }
  }
  return engine::GetEngineString(own);
}

}  // namespace

std::optional<std::u16string> AskForText(const std::u16string& title, const std::u16string& prompt,
                                         const std::u16string& text, size_t max_length) {
  constexpr int kMaxPromptHeight = 300;
  DialogShape shape{.icon = ImageId::LargePencilIcon};
  const int width = shape.content_width();
  // Capped so that a long prompt cannot push the edit box, which sits below it, any further down.
  const int prompt_height = std::min(ParagraphHeight(prompt, width), kMaxPromptHeight);
  shape.content_height = prompt_height + theme::kGap + theme::kButtonHeight;

  // The widget's limit has 16 bits, so a `max_length` of 70000 becomes 65535 instead of wrapping
  // round to 4464.
  const auto limit =
      static_cast<uint16_t>(std::min<size_t>(max_length, std::numeric_limits<uint16_t>::max()));
  std::optional<std::u16string> entered;
  const Layout field =
      EditBox()
          .At(DialogShape::kContentLeft, DialogShape::kContentTop + prompt_height + theme::kGap)
          .Size(width, theme::kButtonHeight)
          .List([limit] { return gui::TextLimits{.maximum_length = limit}; })
          .Text(text)
          .OnCancel(ClosePage)
          .OnText([&](const std::u16string& committed) {
            // Cut here as well, as ShowTextEntryDialog relies on the result fitting its buffer.
            entered = committed.substr(0, limit);
            ClosePage();
          });
  // Sends Enter to the edit box, so that Ok commits the typed text through OnText, which also
  // closes the page.
  const auto commit = [&field] { field.node().widget()->OnAction(EngineAction::Enter); };

  const Ref<LayoutNode> popup =
      Dialog(shape, title,
             {Paragraph()
                  .At(DialogShape::kContentLeft, DialogShape::kContentTop)
                  .Size(width, prompt_height)
                  .Text(prompt),
              field},
             {PushButton(StringId::Ok, commit), PushButton(StringId::Cancel, ClosePage)});
  RunDialog(*popup);
  return entered;
}

EFI_STATUS ShowTextEntryDialog(EFI_HII_HANDLE strings, uint16_t title, uint16_t prompt,
                               char16_t* text, size_t max_length) {
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  // The current text ends at its terminator, or after `max_length` characters if none comes before
  // that.
  const auto entered = AskForText(Remembered(StringId::TextEntryTitle, strings, title),
                                  Remembered(StringId::TextEntryPrompt, strings, prompt),
                                  {text, std::find(text, text + max_length, u'\0')}, max_length);
  // std::copy returns the end of the copied text, where the terminator goes; a text of full length
  // puts it at `text[max_length]`. An emptied field is a result and clears the buffer, whereas
  // cancelling leaves the buffer as it was, with the same status.
  if (entered) *std::copy(entered->begin(), entered->end(), text) = u'\0';
  return EFI_SUCCESS;
}

}  // namespace frontend
