#include "utilities/flash/flash_layout.h"

#include "engine/hii/strings.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "utilities/flash/internet_route.h"
#include "utilities/pages/browser_layout.h"

namespace utilities {
namespace {

using namespace browser_layout;
using namespace frontend;
using namespace frontend::theme;

constexpr int kDriveWidth = kDriveCardWidth - 2 * kPadding;

Layout InternetButton(const FlashView& view) {
  const auto text = [&view] {
    return engine::GetEngineString(view.online ? StringId::InternetOnline
                                               : StringId::InternetOffline);
  };
  return PushButton(text, [] { InternetRouteLink()->StartInternetUpdate(); }).EnabledIf([] {
    return InternetRouteLink() != nullptr;
  });
}

std::vector<std::u16string> LabelsOf(const VolumeList& list) {
  std::vector<std::u16string> labels;
  labels.reserve(list.volumes.size());
  for (const Volume& volume : list.volumes) labels.push_back(volume.label);
  return labels;
}

}  // namespace

Layout BuildPexoFlashPage(const FlashView& view, const FlashActions& actions) {
  return BrowserScreen(StringId::FlashUtilityTitle, actions.leave)
      .Holding({
          RunningFirmwareCard(),
          InformationCard(ImageId::DownloadIcon, StringId::FileHeading,
                          [&view] { return FirmwareText(view.image.value_or(FirmwareInfo{})); }),
          PathLine([&view] { return view.browser.path() + view.image_name; }),
          DriveCard(actions.follow_volumes)
              .Holding({
                  InternetButton(view).At(kPadding, kCardContentTop).Width(kDriveWidth),
                  Hairline(kDriveWidth).At(kPadding, 100),
                  Small().At(kPadding, 110).Width(kDriveWidth).Text(StringId::StorageDevices),
                  // Built also without a volume, so that a stick plugged later is offered.
                  DriveList(
                      136, [&view] { return LabelsOf(view.browser.list()); }, actions.choose_drive,
                      actions.leave)
                      .ShownIf([&view] { return !view.browser.list().volumes.empty(); }),
              }),
          FolderCard(view.browser, actions.choose_file, actions.leave),
          HelpStrip(StringId::FlashKeyHelp).ShownIf([&view] { return !view.progress; }),
          Strip(ImageId::BoltIcon, StringId::Processing)
              .ShownIf([&view] { return view.progress.has_value(); })
              .Add(ProgressBar()
                       .At(kPadding, kCardContentTop)
                       .Width(kFullWidth - 2 * kPadding)
                       .Value(gui::ValueKind::Signed64,
                              [&view] { return view.progress.value_or(gui::Share{}); })),
          BottomBar({ToolButton(ImageId::ExitIcon, StringId::Exit, actions.leave)}),
      });
}

}  // namespace utilities
