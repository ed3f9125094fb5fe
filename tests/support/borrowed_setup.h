#pragma once

// For the drivers of tests/qemu/drivers/ that run a copy of the engine without a front end.

#include "base/services.h"
#include "engine/blob/setup_data_blob.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/form_browser.h"
#include "engine/browser/form_set_opening.h"
#include "engine/model/loader.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "uefi/loaded_image.h"

namespace tests {

inline EFI_STATUS BorrowSetupData() {
  for (EFI_HANDLE image : HandlesWith<EFI_LOADED_IMAGE_PROTOCOL>()) {
    if (auto blob = engine::LoadSetupDataBlob(image)) {
      engine::MapSetupDataBlob(*std::move(blob));
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

inline EFI_STATUS EnterBorrowedSetup() {
  TRY(BorrowSetupData());
  TRY(engine::InstallFormBrowser(nullptr));
  TRY(engine::LoadFormSetDatabase());
  engine::OpenFormSetsAtEntry(engine::OpenAtEntry::kAll);
  TRY(engine::InitDefaultCaches());
  TRY(engine::LoadVariableCache(&engine::StandardDefaults()));
  engine::RunCallbacksForAllQuestions(engine::CallbackMode::Retrieve);
  return EFI_SUCCESS;
}

}  // namespace tests
