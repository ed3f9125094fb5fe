#include "textui/browser/application.h"

#include "base/resident.h"
#include "engine/browser/form_set_opening.h"
#include "engine/model/form_set_database.h"
#include "textui/links.h"
#include "textui/popups/modal_loop.h"
#include "textui/screen/screen.h"

namespace textui {
namespace {

// Where a click does something, on a screen of one size.
struct HotClickTable {
  size_t columns;
  size_t rows;
  CellRect controls;
  CellRect help;
  CellRect legend;
};

constexpr HotClickTable kHotClicks[] = {
    {100, 31, {1, 3, 65, 27}, {67, 3, 33, 12}, {67, 16, 33, 14}},
    {80, 24, {1, 3, 52, 19}, {54, 3, 25, 9}, {54, 13, 25, 9}},
};

struct Registered {
  std::unique_ptr<Application> application;
};

}  // namespace

Application::Application() {
  for (size_t page = 0; page < engine::PageCount(); ++page) BuildPage(page);
  engine::SetFormSetObserver(this);
  ShareActionSource(&action_source_);
}

Application::~Application() {
  ShareActionSource(nullptr);
  engine::SetFormSetObserver(nullptr);
}

EFI_STATUS Application::HandleAction(InputAction& action) {
  const InputAction taken = action;
  if (taken.kind == ActionKind::Key && Host().IsTableHotKey(taken.key)) {
    Host().RunHotKey(taken.key);
  } else if (taken.kind != ActionKind::Pointer || !TakeClick(taken.pointer)) {
    return taken.kind == ActionKind::Key && taken.IsSilentKey() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }
  action_source_.ClearAction();
  return EFI_SUCCESS;
}

bool Application::TakeClick(const PointerEvent& event) {
  if (!HasOpenPage() || CurrentPage()->record().flags.modal) return false;
  for (const HotClickTable& areas : kHotClicks) {
    if (areas.columns != ScreenColumns() || areas.rows != ScreenRows()) continue;
    if (areas.controls.Contains(event.x, event.y)) {
      OnControlsAreaClick(*this, event);
      return true;
    }
    if (areas.legend.Contains(event.x, event.y)) {
      OnLegendClick(*this, event, areas.legend.top);
      return true;
    }
    return areas.help.Contains(event.x, event.y);
  }
  return false;
}

Page* Application::CurrentPage() const {
  const engine::PageIndex index = engine::Selection().current_page;
  return index < pages_.size() ? pages_[index].get() : nullptr;
}

bool Application::SwitchTo(engine::PageIndex page) {
  if (page >= pages_.size() || !pages_[page]) return false;
  // Its driver may build the forms anew as they open.
  if (engine::OpenFormSet(pages_[page]->record().handle) &&
      (page >= pages_.size() || !pages_[page])) {
    return false;
  }
  engine::Selection().current_page = page;
  RequestRedraw();
  return true;
}

void Application::RecordVisitFrom(engine::PageIndex page) {
  history_.RecordPageVisit(page, engine::Selection().current_page);
}

void Application::GoToParentPage() {
  Page* page = CurrentPage();
  if (page == nullptr) return;
  if (page->record().parent == engine::kMainPage) return SetExitResult(ConfirmReloadSetupValues());
  page->Leave();
  RecordVisitFrom(page->record().index);
}

void Application::RunSpecialRole(const engine::ControlRecord& link) {
  engine::ControlRecord acted_on = link;
  if (Host().HandleSpecialControlAction(acted_on)) SetExitResult(true);
  if (acted_on.destination_page != link.destination_page) SwitchTo(acted_on.destination_page);
}

bool Application::ConfirmReloadSetupValues() { return Host().ConfirmReloadSetupValues(); }
void Application::ReloadSetupValues() { Host().ReloadSetupValues(); }

bool Application::SaveSetupValues(const PromptDescriptor& prompt) {
  return Host().SaveSetupValues(prompt, HasOpenPage() ? &CurrentPage()->record() : nullptr);
}

void Application::ReplacePage(engine::PageIndex index, std::unique_ptr<Page> page) {
  if (index >= pages_.size()) pages_.resize(index + 1);
  if (pages_[index]) replaced_.push_back(std::move(pages_[index]));
  pages_[index] = std::move(page);
  RequestRedraw();
}

void Application::ReleaseReplacedPages(const Page& running) {
  std::erase_if(replaced_, [&](const auto& page) { return page.get() != &running; });
}

void Application::BuildPage(engine::PageIndex page) {
  const auto record = engine::GetPageRecord(page);
  ReplacePage(page,
              record && (*record)->InUse() ? std::make_unique<Page>(*this, *record) : nullptr);
}

void Application::RebuildAndShowPage(engine::PageIndex page) {
  BuildPage(page);
  SwitchTo(page);
}

void Application::HidePage(const engine::PageRecord& page) { ReplacePage(page.index, nullptr); }

// The focus stays on its question.
void Application::RebindPageControls() {
  const Control* focused =
      HasOpenPage() ? CurrentPage()->controls_frame().FocusedControl() : nullptr;
  const uint16_t question_id = focused != nullptr ? focused->record().question_id : 0;
  for (size_t page = 0; page < pages_.size(); ++page) {
    if (pages_[page]) BuildPage(page);
  }
  if (question_id != 0 && HasOpenPage()) CurrentPage()->controls_frame().FocusQuestion(question_id);
}

void RegisterApplication(std::unique_ptr<Application> application) {
  Resident<Registered>().application = std::move(application);
}

Application* RunningApplication() { return Resident<Registered>().application.get(); }

bool IsCurrentPageBeingEdited() {
  const Application* application = RunningApplication();
  return application != nullptr && application->HasOpenPage() &&
         application->CurrentPage()->PageHasEditingControl();
}

}  // namespace textui
