#include "utilities/profiles/profile_layout.h"

#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "utilities/pages/browser_layout.h"

namespace utilities {

using namespace frontend;

Layout BuildOcProfilePage(const FolderBrowser& browser, const ProfileActions& actions) {
  const auto names = [&browser] {
    std::vector<std::u16string> texts;
    for (const Volume& volume : browser.list().UsbVolumes()) texts.push_back(volume.name);
    return texts;
  };
  return BrowserScreen(StringId::OcProfileTitle, actions.leave)
      .Holding({
          RunningFirmwareCard(),
          InformationCard(ImageId::InformationIcon, StringId::OcProfileShortTitle,
                          Caption(StringId::OcProfileDescription).function()),
          PathLine([&browser] { return browser.path(); }),
          DriveCard(actions.follow_volumes)
              .Add(DriveList(kCardContentTop, names, actions.choose_drive, actions.leave)),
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
