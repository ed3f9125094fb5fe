#include "frontend/session/setup_start.h"

#include "base/owners.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/hooks/page_fixes.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hooks/hooks.h"
#include "engine/model/form_set_database.h"
#include "engine/model/loader.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/entry_copy.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/form_set_watcher.h"
#include "frontend/bridge/list_expansion.h"
#include "frontend/bridge/page_records.h"
#include "frontend/dashboard/dashboard.h"
#include "frontend/favourites/favourites_page.h"
#include "frontend/pages/advanced_frame.h"
#include "frontend/session/language.h"
#include "frontend/session/launcher.h"
#include "frontend/session/loading_page.h"
#include "frontend/session/resume_requests.h"
#include "frontend/session/setup_session.h"
#include "frontend/system/system_info.h"
#include "frontend/tree/shown_page.h"

namespace frontend {
namespace {

struct SetupStart {
  bool pages_built = false;
};

EFI_STATUS LoadFormsAndValues() {
  TRY(engine::LoadFormSetDatabase());
  AdoptDriverPages();
  engine::OpenFormSetsAtEntry(engine::OpenAtEntry::kBuiltIn);
  // Drivers fill their forms in when these open.
  engine::ApplyPackageNotifications();
  engine::FreeVariableCacheMaster();
  const OnExit free_master(engine::FreeVariableCacheMaster);
  TRY(engine::InitDefaultCaches());
  TRY(engine::LoadVariableCache(&engine::StandardDefaults()));
  engine::RunCallbacksForAllQuestions(engine::CallbackMode::Retrieve);
  return EFI_SUCCESS;
}

EFI_STATUS PrepareEngine() {
  engine::State().setup_requested = false;
  EnterSetupSession();
  TRY(LoadFormsAndValues());
  AdoptCachedLanguage();
  KeepSessionLanguage();
  engine::CallHooks(engine::HOOK_SETUP_ENTER, boot::SetupEnterPageFixes);
  engine::CallHooks(engine::HOOK_SETUP_READY);
  if (const auto reset_request = engine::FindVariableByKey(engine::kResetRequestKey)) {
    engine::SetQuestionNumber(*reset_request, 0, sizeof(uint16_t), 0);
  }
  engine::State().value_changed = false;
  // Drivers may have changed their stores while setup was away, during a boot attempt.
  engine::TakeEntryCopy();
  return EFI_SUCCESS;
}

// The page that the boot flow asks for; else the main tab, or the first form that SendForm gave.
Result<engine::PageIndex> FirstPage() {
  for (const Ref<engine::PageRecord>& page :
       {FindPageRecordByPageId(boot::FlowState().first_page_index),
        FindPageRecordByFormId(engine::BoardForm::Main)}) {
    if (page && CanBeShown(*page)) return page->index;
  }
  const std::vector<Ref<engine::PageRecord>> tabs = TopLevelPages();
  if (tabs.empty()) return Error(EFI_NOT_FOUND);
  return tabs.front()->index;
}

EFI_STATUS BuildPages() {
  const engine::PageIndex first_page = TRY(FirstPage());
  InitSystemInfo();
  PrepareDashboard();
  AdvancedModeFrame();
  InitMarklistPage();
  InSession<FormSetWatcher>();
  ShowEnginePage(first_page);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartSetupFrontEnd() {
  if (!InSession<SetupStart>().pages_built) {
    ShowLoadingPage();
    TRY(PrepareEngine());
    TRY(BuildPages());
    InSession<SetupStart>().pages_built = true;
  }
  SetMainPage(AdvancedFrame());
  WorkingSetup().start_on_dashboard != 0 ? ShowDashboard() : ShowMainPage();
  ResumeUtilities();
  return EFI_SUCCESS;
}

SetupVariable WorkingSetup() {
  const auto working = engine::GetCachedVariableCopy(engine::EngineVariable::Setup);
  return ReadAt<SetupVariable>(working.value_or(Bytes())).value_or(SetupVariable{});
}

bool PageAnimationAllowed() { return WorkingSetup().no_page_slide == 0; }

}  // namespace frontend
