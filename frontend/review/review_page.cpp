#include "frontend/review/review_page.h"

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/favourites/favourites_list.h"
#include "frontend/review/change_list.h"
#include "frontend/review/event_log.h"
#include "frontend/review/review_layout.h"
#include "frontend/session/launcher.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "platform/firmware/signals.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

constexpr size_t kMostEntries = 255;

struct Review {
  Ref<LayoutNode> page;
};

std::vector<std::u16string> ListEntries(std::vector<std::u16string> lines) {
  if (lines.empty()) return {engine::GetEngineString(StringId::NoChangesMade)};
  if (lines.size() > kMostEntries) lines.resize(kMostEntries);
  return lines;
}

// Engineers read the review in the debug log too.
std::vector<std::u16string> ChangeListProvider() {
  ChangeLines lines = BuildChangeList();
  for (const std::u16string& line : lines) {
    platform::DebugPrint(platform::DebugLevel::Info, u"review: %s", line);
  }
  return ListEntries(std::move(lines));
}
std::vector<std::u16string> EventLogProvider() { return ListEntries(ReadEventLog()); }

void Show(const Ref<LayoutNode>& page) {
  InSession<Review>().page = page;
  ShowPage(*page, page->FindNodeById(ReviewNode::DefaultButton));
}

void BackToMainPage() {
  InSession<Review>().page = nullptr;
  ShowMainPage();
}

bool SaveFavourites() {
  const EFI_STATUS status = Favourites().Save();
  if (IsError(status)) {
    ShowMessageBoxIdText(StringId::SaveFailed,
                         platform::WideSPrint(engine::GetEngineString(StringId::SaveFailedMessage),
                                              kMarklistVariable.name, status));
  }
  return !IsError(status);
}

// After a failure the user has been told, and is back on the main page with all changes. The log
// tells what a save stored, also when a driver refused some of it, and nothing when it stored
// nothing.
void SaveAndResetFromReview() {
  BackToMainPage();
  // A driver may show a store that it took in another way once it has it.
  const std::vector<Change> changes = FindChanges();
  const boot::SaveOutcome saved = SaveForExit();
  if (saved == boot::SaveOutcome::Failed) return;
  engine::State().values_saved = true;
  WriteEventLog(StoredChanges(changes));
  if (!SaveFavourites() || saved != boot::SaveOutcome::Whole) return;
  engine::State().reset_required = true;
  QuitSetup();
}

}  // namespace

void ShowChangeReview() {
  Show(BuildChangeReviewPage(ChangeListProvider(), SaveAndResetFromReview, BackToMainPage));
}

void ShowLastModified() { Show(BuildLastModifiedPage(EventLogProvider(), BackToMainPage)); }

}  // namespace frontend
