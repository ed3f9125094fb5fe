#include "frontend/bridge/form_set_watcher.h"

#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/refresh.h"
#include "frontend/session/launcher.h"

namespace frontend {

void FormSetWatcher::RebindPageControls() { RefreshCurrentEnginePage(); }

void FormSetWatcher::ShowPage(engine::PageIndex page) {
  const Ref<engine::PageRecord> current = CurrentEnginePage();
  if (current && current->index == page) return;  // Rebound already.
  if (FindPageRecordByPageId(page)) return ShowEnginePage(page);
  const std::vector<Ref<engine::PageRecord>> tabs = TopLevelPages();
  if (tabs.empty()) return QuitSetup();
  ShowEnginePage(tabs.front()->index);
}

void FormSetWatcher::RedrawCurrentPage() { RefreshCurrentEnginePage(); }

}  // namespace frontend
