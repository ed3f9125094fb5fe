/*
 * Runs a modal list from which the user picks one entry, for setup itself and for callers of the
 * post manager's menu. RunListPopup clears the choice in the session and enters the loop; during
 * the loop ChooseInListPopup stores an index there and closes the page. The buttons and Esc close
 * it without storing anything, which is how the two outcomes are told apart. GuiShowPostMenu wraps
 * this with a translation between positions in the caller's array and indexes in the list.
 */
#include "frontend/dialogs/list_popup.h"

#include <algorithm>
#include <span>

#include "engine/hii/strings.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/dialogs/modal.h"
#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

struct ListPopup {
  // Kept after a choice, as the caller may be at work for a while before it shows another page.
  Ref<LayoutNode> page;
  // Empty until ChooseInListPopup fills it; every run that has entries starts by clearing it.
  std::optional<size_t> choice;
};

Layout BuildListPopup(const ListPopupRequest& request) {
  DialogShape shape{.icon = ImageId::LargeListIcon, .width = 600};
  const int width = shape.content_width();
  const int list_height = OptionListHeight(request.entries.size());
  const int help_top = list_height + theme::kPadding;
  // The help text gets what the list leaves of the maximum height. Without help the padding goes
  // as well, and the content is just the list.
  const int help_height = std::min(ParagraphHeight(request.help, width, theme::kSmallSize),
                                   DialogShape::kMaxContentHeight - help_top);
  shape.content_height = request.help.empty() ? list_height : help_top + help_height;

  // The list callbacks own copies of their data, since the page can stay in the session after the
  // request is gone. Ok closes the page like Cancel does and does not take the focused entry.
  return Dialog(shape, request.title,
                {OptionList()
                     .At(DialogShape::kContentLeft, DialogShape::kContentTop)
                     .Size(width, list_height)
                     .Choices([entries = request.entries] { return entries; },
                              [focused = request.focused] { return focused; })
                     .OnCancel(ClosePage),
                 Paragraph()
                     .Style(theme::kHelpText)
                     .At(DialogShape::kContentLeft, DialogShape::kContentTop + help_top)
                     .Size(width, help_height)
                     .Text(request.help)},
                {PushButton(StringId::Ok, ClosePage), PushButton(StringId::Cancel, ClosePage)})
      .HidingKeyboard();
}

bool IsMenuRow(const PostMenuItem& item) {
  return item.kind != MenuItemKind::Hidden && item.kind != MenuItemKind::AbortKey;
}

bool IsShown(const PostMenuItem& item) {
  return IsMenuRow(item) && item.string_id != PostMenuItem::kHidden;
}

// The positions of the items that the menu shows.
std::vector<uint16_t> ListedItems(std::span<PostMenuItem> items) {
  std::vector<uint16_t> listed;
  for (size_t position = 0; position < items.size(); ++position) {
    PostMenuItem& item = items[position];
    if (IsShown(item)) {
      listed.push_back(static_cast<uint16_t>(position));
    } else if (IsMenuRow(item)) {
      // This changes the caller's array: a row whose text is the hidden string gets the Hidden
      // kind too. Items of kind AbortKey are skipped but keep their kind.
      item.kind = MenuItemKind::Hidden;
    }
  }
  return listed;
}

}  // namespace

std::optional<size_t> RunListPopup(const ListPopupRequest& request) {
  if (request.entries.empty()) {
    // The error page is shown without waiting, so it is still up when the caller gets its empty
    // result.
    ShowConfirmDialog({StringId::Error, StringId::NoValidFile});
    return std::nullopt;
  }
  ListPopup& popup = InSession<ListPopup>();
  // Replaces the page and the choice of the previous pop-up, so an old index cannot pass for a new
  // answer.
  popup = {.page = BuildListPopup(request), .choice = std::nullopt};
  RunPopup(*popup.page);
  // An index past the entries counts as no choice.
  if (popup.choice && *popup.choice < request.entries.size()) return popup.choice;
  popup.page = nullptr;
  ShowMainPage();
  return std::nullopt;
}

uint16_t ShownPositionOf(std::span<const PostMenuItem> items, uint16_t position) {
  // With items shown, hidden, shown, position 2 gives 1. A position past the end counts all shown
  // items.
  const auto before = items.first(std::min<size_t>(position, items.size()));
  return static_cast<uint16_t>(std::count_if(before.begin(), before.end(), IsShown));
}

void ChooseInListPopup(uint16_t index) {
  InSession<ListPopup>().choice = index;
  ClosePage();
}

EFI_STATUS EFIAPI GuiShowPostMenu(EFI_HII_HANDLE strings, uint16_t title, uint16_t help,
                                  PostMenuItem* items, uint16_t count, uint16_t* selected) {
  if (items == nullptr || selected == nullptr) return EFI_INVALID_PARAMETER;
  // A null handle selects the engine's own strings, and an id without a string gives an empty
  // text.
  const auto text = [handle = strings != nullptr ? strings : engine::OwnStrings()](uint16_t id) {
    return engine::GetHiiString(handle, id).value_or(u"");
  };
  const std::vector<uint16_t> listed = ListedItems({items, count});
  ListPopupRequest request{.title = title != engine::kNoString
                                        ? text(title)
                                        : engine::GetEngineString(StringId::SelectFileSystem),
                           .help = text(help),
                           .entries = {}};
  for (const uint16_t position : listed) request.entries.push_back(text(items[position].string_id));
  // On entry `*selected` is taken as an index among the listed items. One that is out of range
  // leaves the focus on the first entry.
  if (*selected < listed.size()) request.focused = *selected;

  // The index is turned back into a position in the caller's array: with positions 0, 2 and 3
  // listed, choice 1 gives 2. If nothing is listed, the result is 0.
  const std::optional<size_t> choice = RunListPopup(request);
  *selected = listed.empty() ? 0 : listed[choice.value_or(0)];
  return choice ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace frontend
