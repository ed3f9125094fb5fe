#include "utilities/profiles/profile_layout.h"

#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "utilities/pages/browser_layout.h"

namespace utilities {

using namespace frontend;

Layout BuildOcProfilePage(const FolderBrowser& browser, const ProfileActions& actions) {
  std::vector<std::u16string> names;
  for (const Volume& volume : browser.list().UsbVolumes()) names.push_back(volume.name);
  return BrowserScreen(StringId::OcProfileTitle, actions.leave)
      .Holding({
          RunningFirmwareCard(),
          InformationCard(ImageId::InformationIcon, StringId::OcProfileShortTitle,
                          Caption(StringId::OcProfileDescription).function()),
          PathLine([&browser] { return browser.path(); }),
          DriveCard().Add(DriveList(kCardContentTop, names, actions.choose_drive, actions.leave)),
          FolderCard(browser, actions.choose_file, actions.leave),
          HelpStrip(StringId::ProfileKeyHelp),
          BottomBar({
              ToolButton(ImageId::SaveIcon, StringId::SaveProfileButton, actions.save_profile),
              ToolButton(ImageId::ListIcon, StringId::SaveSettingsTextButton, actions.save_text),
              ToolButton(ImageId::ExitIcon, StringId::Exit, actions.leave),
          }),
      });
}

}  // namespace utilities
