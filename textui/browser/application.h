#pragma once

// The text page browser. Setup is always shown graphically, so nothing in the driver starts it; a
// caller that wants to registers an Application, and then loops: take an action from its source,
// offer it to the current page and then to the application, draw the page, flush.

#include <memory>
#include <vector>

#include "engine/model/dynamic_form_sets.h"
#include "engine/model/page_history.h"
#include "textui/browser/page.h"
#include "textui/input/input_action.h"
#include "textui/layout/hot_clicks.h"

namespace textui {

class Application final : public UiObject, public BrowserCommands, private engine::FormSetObserver {
 public:
  // Makes a page for each form in use. The form-set database must be loaded.
  Application();
  ~Application() override;

  // The last stop of an action that the current page did not take: hot keys and hot clicks.
  EFI_STATUS HandleAction(InputAction& action) override;

  InputActionObject& action_source() { return action_source_; }
  engine::PageHistory& history() { return history_; }

  // Null while the current index has no form.
  Page* CurrentPage() const;
  // False, and no change, for an index without a form.
  bool SwitchTo(engine::PageIndex page);
  void RecordVisitFrom(engine::PageIndex page);
  void RebuildAndShowPage(engine::PageIndex page);
  // Does what a link with a special role does, and follows it if it now leads somewhere else.
  void RunSpecialRole(const engine::ControlRecord& link);

  // Whether the whole page is out of date.
  bool needs_redraw() const { return redraw_; }
  void RequestRedraw() { redraw_ = true; }
  void NoteDrawn() { redraw_ = false; }
  // Whether the user has agreed to leave setup.
  bool exit_result() const { return exit_result_; }

  // Pages that were replaced while one of their controls ran are kept until this is called.
  void ReleaseReplacedPages(const Page& running);

  bool HasOpenPage() const override { return CurrentPage() != nullptr; }
  void GoToParentPage() override;
  void SetExitResult(bool leave) override { exit_result_ = leave; }
  bool ConfirmReloadSetupValues() override;
  void ReloadSetupValues() override;
  bool SaveSetupValues(const PromptDescriptor& prompt) override;

 private:
  void HidePage(const engine::PageRecord& page) override;
  void RebindPageControls() override;
  void BuildPage(engine::PageIndex page) override;
  void ShowPage(engine::PageIndex page) override { SwitchTo(page); }
  void RedrawCurrentPage() override { RequestRedraw(); }

  void ReplacePage(engine::PageIndex index, std::unique_ptr<Page> page);
  bool TakeClick(const PointerEvent& event);

  InputActionObject action_source_;
  std::vector<std::unique_ptr<Page>> pages_;  // By page index.
  std::vector<std::unique_ptr<Page>> replaced_;
  engine::PageHistory history_;
  bool redraw_ = true;
  bool exit_result_ = false;
};

// Null destroys the registered one.
void RegisterApplication(std::unique_ptr<Application> application);

// Null while the text browser does not run.
Application* RunningApplication();

// Periodic refreshes wait while this holds.
bool IsCurrentPageBeingEdited();

}  // namespace textui
