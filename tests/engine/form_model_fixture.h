#pragma once

#include <gtest/gtest.h>

#include "base/owners.h"
#include "engine/blob/setup_data_blob.h"
#include "engine/model/form_set_database.h"
#include "protocols/post_manager.h"
#include "tests/engine/ifr_builder.h"
#include "tests/host_firmware/firmware.h"

namespace tests {

// The engine's form model on the host firmware, with the engine's variables and no compiled pages.
class FormModelTest : public testing::Test {
 protected:
  FormModelTest();

  // The blob that the build has made.
  static engine::SetupDataBlob ProductBlob();
  static Bytes FormsPackage(const Ifr& form_set);

  EFI_HII_HANDLE Publish(const Ifr& form_set, EFI_HANDLE driver = nullptr);
  void Update(EFI_HII_HANDLE handle, const Ifr& form_set);
  static void Withdraw(EFI_HII_HANDLE handle);
  // Loads the database and the working cache, as entering setup does.
  static void Load();
  // Publishes a form set whose only form has this body, and loads it as page 1.
  Ref<engine::PageRecord> LoadForm(const Ifr& body);

  static Ref<engine::PageRecord> Page(engine::PageIndex index);
  static engine::ControlRecord Control(uint16_t question, engine::PageIndex page = 1);
  static void Set(uint16_t question, uint64_t value, engine::PageIndex page = 1);
  static uint64_t Get(uint16_t question, engine::PageIndex page = 1);

  // "title: message" for each box that was shown through the post manager.
  const std::vector<std::u16string>& boxes() const { return post_.boxes; }

  host::Firmware firmware_;

 private:
  struct PostManager : POST_MANAGER_PROTOCOL {
    std::vector<std::u16string> boxes;
  };

  static EFI_STATUS Record(const char16_t* title, const char16_t* message);

  PostManager post_{};
  InstalledProtocol installed_post_;
};

}  // namespace tests
