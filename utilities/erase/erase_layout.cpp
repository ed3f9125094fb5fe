#include "utilities/erase/erase_layout.h"

#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/widgets/page_container.h"

namespace utilities {
namespace {

using namespace frontend;
using namespace frontend::theme;

constexpr int kCardWidth = 1024 - 2 * kMargin;
constexpr int kListWidth = kCardWidth - 2 * kPadding;
constexpr int kTableTop = kTopBarHeight + kPadding;
constexpr int kTableHeight = 464;
constexpr int kNoticeTop = kTableTop + kTableHeight + kPadding;
constexpr int kNoticeHeight = kBottomBarTop - kPadding - kNoticeTop;
constexpr int kRowsTop = 56;

struct Column {
  StringId head;
  int width;
};

constexpr Column kPort{StringId::ErasePortColumn, 120};
constexpr Column kName{StringId::EraseNameColumn, 420};
constexpr Column kStatus{StringId::EraseStatusColumn, 180};
constexpr Column kCapacity{StringId::EraseCapacityColumn, 160};

struct StateLook {
  StringId text;
  Colour colour;
};

StateLook LookOf(EraseState state) {
  switch (state) {
    case EraseState::Ready:
      return {StringId::EraseReady, kGood};
    case EraseState::Frozen:
      return {StringId::EraseFrozen, kHighlight};
    case EraseState::Locked:
      return {StringId::EraseLocked, kHighlight};
    case EraseState::NotSupported:
      break;
  }
  return {StringId::EraseNotSupported, kSecondaryText};
}

Layout ColumnHeads() {
  Layout heads = SettingRow().At(kPadding, kGap).Width(kListWidth);
  for (const Column& column : {kPort, kName, kStatus, kCapacity}) {
    heads.Add(Small().Size(column.width, kFieldHeight).Text(column.head));
  }
  return heads;
}

Layout DriveRow(EraseDrive& drive, void (*choose)(EraseDrive&)) {
  const auto cell = [&](const Column& column, Colour colour = kText) {
    return RowLink()
        .Width(column.width)
        .TextColour(colour)
        .Set({PropertyId::TextColourFocused, colour})
        .Set({PropertyId::TextColourHover, colour})
        .Set({PropertyId::TextColourHoverFocused, colour})
        .OnActivate([&drive, choose] { choose(drive); });
  };
  const StateLook state = LookOf(drive.state);
  return SettingRow()
      .Width(kListWidth)
      .Holding({
          cell(kPort).Text(drive.port),
          cell(kName).Text(drive.model),
          cell(kStatus, state.colour).Text(state.text),
          cell(kCapacity).Text(drive.size),
      });
}

}  // namespace

Layout BuildSecureErasePage(const EraseDriveList& drives, void (*choose)(EraseDrive&),
                            void (*leave)()) {
  Layout rows = Layout(LayoutType::VerticalList)
                    .At(kPadding, kRowsTop)
                    .Size(kListWidth, kTableHeight - kRowsTop - kPadding);
  for (const auto& drive : drives) rows.Add(DriveRow(*drive, choose));

  return Screen()
      .Set({PropertyId::NavigationMode, gui::NavigationMode::Row})
      .OnCancel(leave)
      .Holding({
          TopBar(StringId::SecureEraseTitle),
          Card()
              .At(kMargin, kTableTop)
              .Size(kCardWidth, kTableHeight)
              .Holding({
                  ColumnHeads(),
                  Hairline(kListWidth).At(kPadding, kRowsTop - kGap),
                  rows.OnlyIf(!drives.empty()),
                  Body()
                      .Set(kAlignCentre)
                      .At(kPadding, kTableHeight / 2)
                      .Width(kListWidth)
                      .TextColour(kSecondaryText)
                      .Text(StringId::EraseNoDrives)
                      .OnlyIf(drives.empty()),
              }),
          TitledCard(ImageId::WarningIcon, StringId::Warning, kCardWidth, kNoticeHeight)
              .At(kMargin, kNoticeTop)
              .Add(Paragraph()
                       .At(kPadding, kCardContentTop)
                       .Size(kListWidth, kNoticeHeight - kCardContentTop - kGap)
                       .Text(StringId::SecureEraseDescription)),
          BottomBar({ToolButton(ImageId::ExitIcon, StringId::Exit, leave)}),
      });
}

}  // namespace utilities
