#include "utilities/wizard/raid_pages.h"

#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "utilities/wizard/wizard_state.h"

namespace utilities {
namespace {

using namespace frontend;
using namespace frontend::theme;
using engine::GetEngineString;

constexpr int kLeft = DialogShape::kContentLeft;
constexpr int kTop = DialogShape::kContentTop;
constexpr int kWidth = 720;
constexpr int kContentWidth = kWidth - 2 * kLeft;
// A disk is described in two lines.
constexpr int kDiskHeight = 44;
constexpr int kDiskPitch = kDiskHeight + 4;

Layout DiskRow(const Caption& text, int width, NodeId id = {}) {
  return Group(id)
      .Size(width, kDiskHeight)
      .Holding({
          SmallIcon(ImageId::DriveIcon).At(kGap, (kDiskHeight - kIconSize) / 2),
          Paragraph()
              .Set({PropertyId::TextSize, kSmallSize})
              .At(kGap + kIconSize + kGap, 4)
              .Size(width - 3 * kGap - kIconSize, kDiskHeight - 4)
              .Text(text.function()),
      });
}

Layout DiskList(const std::vector<std::u16string>& disks, NodeId row, int width) {
  Layout list = Well().Size(width, static_cast<int>(disks.size()) * kDiskPitch + kGap);
  for (size_t n = 0; n < disks.size(); ++n) {
    list.Add(DiskRow(disks[n], width - 2 * kGap, NodeId(row)[n])
                 .At(kGap, kGap / 2 + static_cast<int>(n) * kDiskPitch));
  }
  return list;
}

}  // namespace

Layout BuildRaidConfirmPage(StringId warning, const std::vector<std::u16string>& disks,
                            std::function<void(bool confirmed)> answer) {
  const int text_height = ParagraphHeight(GetEngineString(warning), kContentWidth);
  const int list_top = kTop + text_height + kPadding;
  const int list_height = static_cast<int>(disks.size()) * kDiskPitch + kGap;
  const DialogShape shape{.icon = ImageId::LargeWarningIcon,
                          .width = kWidth,
                          .content_height = list_top - kTop + list_height};
  return Dialog(shape, StringId::RaidTitle,
                {
                    Paragraph().At(kLeft, kTop).Size(kContentWidth, text_height).Text(warning),
                    DiskList(disks, WizardNode::ConfirmDrive, kContentWidth).At(kLeft, list_top),
                },
                {
                    PushButton(
                        StringId::Yes, [answer] { answer(true); }, WizardNode::ConfirmYes),
                    PushButton(
                        StringId::Cancel, [answer] { answer(false); }, WizardNode::ConfirmCancel),
                })
      .OnCancel([answer] { answer(false); });
}

Layout BuildRaidResultPage(const std::u16string& volume, const std::vector<std::u16string>& disks,
                           std::function<void()> done) {
  constexpr int kVolumeTop = kTop + 56;
  constexpr int kVolumeHeight = 66;
  constexpr int kDisksTop = kVolumeTop + kVolumeHeight + kPadding;
  constexpr int kListTop = kDisksTop + 28;
  const int list_height = static_cast<int>(disks.size()) * kDiskPitch + kGap;
  const DialogShape shape{.icon = ImageId::LargeDoneIcon,
                          .width = kWidth,
                          .content_height = kListTop - kTop + list_height};
  return Dialog(shape, StringId::RaidTitle,
                {
                    Paragraph()
                        .At(kLeft, kTop)
                        .Size(kContentWidth, 48)
                        .TextColour(kGood)
                        .Text(StringId::RaidCongratulations),
                    Paragraph(WizardNode::ResultVolume)
                        .At(kLeft, kVolumeTop)
                        .Size(kContentWidth, kVolumeHeight)
                        .Text(volume),
                    Hairline(kContentWidth).At(kLeft, kDisksTop - kGap),
                    Small()
                        .At(kLeft, kDisksTop)
                        .Width(kContentWidth)
                        .Text(StringId::UsedPhysicalDisks),
                    DiskList(disks, WizardNode::ResultDisk, kContentWidth).At(kLeft, kListTop),
                },
                {PushButton(StringId::Ok, done, WizardNode::ResultOk)})
      .OnCancel(done);
}

Layout BuildRaidVolumeInfoPage(const RaidVolumeView& view, std::function<void(int volume)> choose,
                               std::function<void()> done) {
  // Wider than the other pages: a volume may span every port, so its disks take two columns.
  constexpr int kPageWidth = 880;
  constexpr int kPageContentWidth = kPageWidth - 2 * kLeft;
  constexpr int kListWidth = 168;
  constexpr int kDetailsLeft = kLeft + kListWidth + kPadding;
  constexpr int kDetailsWidth = kPageContentWidth - kListWidth - kPadding;
  constexpr int kDetailsHeight = 96;
  constexpr int kDisksTop = kTop + kDetailsHeight + kPadding;
  constexpr int kListTop = kDisksTop + 28;
  constexpr int kColumns = 2;
  constexpr int kRows = (kRaidPorts + kColumns - 1) / kColumns;
  constexpr int kMemberWidth = (kDetailsWidth - (kColumns + 1) * kGap) / kColumns;
  constexpr int kMembersHeight = kRows * kDiskPitch + kGap;
  const int help_top = kListTop + kMembersHeight + kPadding;
  const int help_height =
      ParagraphHeight(GetEngineString(StringId::RaidVolumeHelp), kPageContentWidth, kSmallSize);
  const DialogShape shape{.icon = ImageId::LargeDriveIcon,
                          .width = kPageWidth,
                          .content_height = help_top - kTop + help_height};

  Layout volumes = Layout(LayoutType::VerticalList)
                       .At(kLeft, kTop)
                       .Size(kListWidth, kListTop + kMembersHeight - kTop)
                       .Set({PropertyId::ListSpacing, kGap});
  for (const auto& [number, name] : view.volumes) {
    volumes.Add(PushButton(
                    name, [choose, number = number] { choose(number); },
                    NodeId(WizardNode::VolumeButton)[number])
                    .Width(kListWidth)
                    .Set({PropertyId::TextColourSelected, kAccent}));
  }
  Layout members = Well().At(kDetailsLeft, kListTop).Size(kDetailsWidth, kMembersHeight);
  for (size_t n = 0; n < kRaidPorts; ++n) {
    const int column = static_cast<int>(n) % kColumns;
    const int row = static_cast<int>(n) / kColumns;
    members.Add(DiskRow([&view, n] { return n < view.members.size() ? view.members[n] : u""; },
                        kMemberWidth, NodeId(WizardNode::MemberDisk)[n])
                    .At(kGap + column * (kMemberWidth + kGap), kGap / 2 + row * kDiskPitch)
                    .ShownIf([&view, n] { return n < view.members.size(); }));
  }
  return Dialog(shape, StringId::RaidVolumes,
                {
                    volumes,
                    Paragraph(WizardNode::VolumeDetails)
                        .At(kDetailsLeft, kTop)
                        .Size(kDetailsWidth, kDetailsHeight)
                        .Text([&view] { return view.details; }),
                    Hairline(kDetailsWidth).At(kDetailsLeft, kDisksTop - kGap),
                    Small()
                        .At(kDetailsLeft, kDisksTop)
                        .Width(kDetailsWidth)
                        .Text(StringId::UsedPhysicalDisks),
                    members,
                    Paragraph()
                        .Set({PropertyId::TextSize, kSmallSize})
                        .TextColour(kSecondaryText)
                        .At(kLeft, help_top)
                        .Size(kPageContentWidth, help_height)
                        .Text(StringId::RaidVolumeHelp),
                },
                {PushButton(StringId::Ok, done, WizardNode::VolumeInfoOk)})
      .OnCancel(done);
}

}  // namespace utilities
