/*
 * Makes the button that stands for a boot option in a list that can be reordered, with an icon for
 * its device. The option is known by its number throughout, and its record is looked up when it is
 * needed.
 */
#include "frontend/pages/boot_option_button.h"

#include "boot/options/boot_entries.h"
#include "boot/options/option_list.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "gui/widgets/titled_button.h"

namespace frontend {
namespace {

using namespace theme;

// An option that no longer exists has an empty name.
std::u16string NameOf(uint16_t number) {
  const boot::BootOption* option = boot::FindBootOption(number);
  return option != nullptr ? boot::GetBootOptionDisplayName(*option) : u"";
}

}  // namespace

// The CD-ROM node is tested first and so counts for both kinds of option. The BBS type is asked of
// legacy options alone: a legacy USB device gets the USB icon, while any other option without that
// node gets the disk icon. An unknown number gets the disk icon too.
ImageId BootOptionIconKind(uint16_t option) {
  const boot::BootOption* record = boot::FindBootOption(option);
  if (record == nullptr) return ImageId::BootDiskIcon;
  if (record->path.Slice(0, 1).Has(DeviceNodeKind::CdRom)) return ImageId::BootOpticalIcon;
  if (!record->legacy()) return ImageId::BootDiskIcon;
  switch (record->bbs_type()) {
    case BbsType::Floppy:
      return ImageId::BootFloppyIcon;
    case BbsType::CdRom:
      return ImageId::BootOpticalIcon;
    case BbsType::Usb:
      return ImageId::BootUsbIcon;
    default:
      return ImageId::BootDiskIcon;
  }
}

// The icon is chosen once, here, but the name is read through the number each time. The order id
// carries the same number, which ties the item to its option wherever the item is moved.
Layout BootOptionButton(uint16_t option, int width, NodeId id) {
  return Button(id)
      .Style(kControlBox)
      .Style(kControlText)
      .Style(kQuietColours)
      .Set({PropertyId::FillColour, kRaised})
      .Set({PropertyId::FillColourHover, kHoverFill})
      .Set({PropertyId::TextSize, kSmallSize})
      .Size(width, 48)
      .Icon(BootOptionIconKind(option))
      .Set({PropertyId::IconSize, kLargeIconSize})
      .Set({PropertyId::IconPlacement, gui::IconPlacement::Left})
      .Set({PropertyId::StartX, 10})
      .Set({PropertyId::SpacingX, 10})
      .Set({PropertyId::TitleHorizontalAlignment, gui::Alignment::Start})
      .Set({PropertyId::TitleVerticalAlignment, gui::Alignment::Centre})
      .Set({PropertyId::OrderId, option})
      .Text([option] { return NameOf(option); });
}

}  // namespace frontend
