// Stands for another vendor's driver: it shows each of the post manager's pop-ups in turn, and
// logs the answers.

#include <vector>

#include "generated/forms/popup_texts.h"
#include "generated/forms/popup_texts_package.h"
#include "platform/runtime/image_entry.h"
#include "protocols/post_manager.h"
#include "tests/support/post_task.h"
#include "uefi/hii_database.h"

namespace {

using forms::popup_texts::TextId;
using tests::Say;

// Signalled before the boot flow waits for keys. Until the flow has begun, a menu is refused.
constexpr Guid kWaitBeginsStage{"1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"};

constexpr uint16_t Id(TextId text) { return static_cast<uint16_t>(text); }

EFI_HII_HANDLE RegisterStrings() {
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE strings = nullptr;
  const void* list = std::data(forms::popup_texts::kPackageList);
  database->NewPackageList(database, static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list), nullptr,
                           &strings);
  return strings;
}

void AskQuestion(POST_MANAGER_PROTOCOL& post, const char16_t* title, const char16_t* question) {
  uint8_t choice = kNoChoice;
  const EFI_STATUS status = post.ShowMessageBox(title, question, BoxType::YesNo, &choice);
  Say(u"box %r %d", status, choice);
}

void ShowMenu(POST_MANAGER_PROTOCOL& post, EFI_HII_HANDLE strings) {
  std::vector<PostMenuItem> items = {
      {.string_id = Id(TextId::Disk)},
      {.string_id = PostMenuItem::kSeparator},
      {.string_id = Id(TextId::Floppy), .kind = MenuItemKind::Disabled},
  };
  items.resize(30, {.string_id = Id(TextId::Network)});
  uint16_t selected = 0;
  Say(u"menu open");
  const EFI_STATUS status =
      post.ShowPostMenu(strings, Id(TextId::MenuTitle), Id(TextId::MenuHelp), items.data(),
                        static_cast<uint16_t>(items.size()), &selected);
  Say(u"menu %r %d", status, selected);
}

void AskForTexts(POST_MANAGER_PROTOCOL& post, EFI_HII_HANDLE strings) {
  char16_t pin[5] = {};
  char16_t password[9] = {};
  TextEntryField fields[] = {
      {.label = Id(TextId::Pin), .max_length = 4, .accepts = CharacterClass::Digits, .text = pin},
      {.label = Id(TextId::Password), .max_length = 8, .masked = 1, .text = password},
  };
  const EFI_STATUS status = post.ShowTextEntry(strings, Id(TextId::EntryTitle), fields, 2, nullptr);
  Say(u"entry %r %s %s", status, pin, password);
}

void ShowProgress(POST_MANAGER_PROTOCOL& post) {
  void* box = nullptr;
  PostKey key;
  post.ShowTextBox(TextBoxOperation::Open, u"Update", u"Writing the flash, wait...",
                   u"Any key stops", 0, &box, nullptr);
  while (key == PostKey{}) {
    post.ShowTextBox(TextBoxOperation::Update, nullptr, nullptr, nullptr, 37, &box, &key);
  }
  post.ShowTextBox(TextBoxOperation::Close, nullptr, nullptr, nullptr, 0, &box, nullptr);
  Say(u"progress key %c", key.character);
}

void LeaveLogo() {
  auto& post = *Locate<POST_MANAGER_PROTOCOL>();
  AskQuestion(post, u"T", u"Seen over the logo?");
  post.SwitchToPostScreen();
}

void EFIAPI ShowPopups(EFI_EVENT /*event*/, void* /*context*/) {
  const ScopedTpl keys_arrive(TPL_APPLICATION);
  auto& post = *Locate<POST_MANAGER_PROTOCOL>();
  EFI_HII_HANDLE strings = RegisterStrings();
  ShowMenu(post, strings);
  AskForTexts(post, strings);
  AskQuestion(post, u"T", u"Proceed with test?");
  // These boxes stay on the screen, so each is wider than the last.
  ShowProgress(post);
  AskQuestion(post, u"Справка", u"設定を保存して終了しますか？");
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  Resident<Event>() = TRY(Event::OnProtocol(kWaitBeginsStage, ShowPopups));
  return tests::RunDuringPost<LeaveLogo>();
}
