#pragma once

// What the text page browser needs of the subsystems above it; connected in driver/wiring/.

#include <memory>
#include <string_view>

#include "engine/model/page_record.h"
#include "engine/variables/variable_cache.h"
#include "protocols/key_code.h"
#include "protocols/post_manager.h"

namespace textui {

class BrowserHost {
 public:
  virtual ~BrowserHost() = default;

  // Each asks first; the results tell whether the user agreed and it was done.
  virtual bool ConfirmReloadSetupValues() = 0;
  virtual void ReloadSetupValues() = 0;
  virtual bool SaveSetupValues(const PromptDescriptor& prompt,
                               const engine::PageRecord* shown_page) = 0;
  // What loading the defaults does when the board has no hook for it.
  virtual void LoadSetupDefaults(const engine::VariableCache& defaults,
                                 const PromptDescriptor* prompt) = 0;
  // Boots, saves or exits, if the link is one that does. Returns whether setup is to be left.
  virtual bool HandleSpecialControlAction(engine::ControlRecord& link) = 0;

  virtual bool IsTableHotKey(const KeyRecord& key) = 0;
  virtual void RunHotKey(const KeyRecord& key) = 0;

  // These concern the current drive.
  virtual bool HasDrivePassword(const engine::ControlRecord& question) = 0;
  virtual bool TryDrivePassword(const engine::ControlRecord& question,
                                std::u16string_view text) = 0;
  // EFI_UNSUPPORTED for a question that is not a drive's.
  virtual EFI_STATUS CommitHddPassword(const engine::ControlRecord& question,
                                       std::u16string_view text) = 0;
  virtual void RefreshDriveStatus() = 0;
};

void SetBrowserHost(std::unique_ptr<BrowserHost> host);

// Only after SetBrowserHost.
BrowserHost& Host();

}  // namespace textui
