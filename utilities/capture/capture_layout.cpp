#include "utilities/capture/capture_layout.h"

#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"

namespace utilities {

using namespace frontend;

Layout BuildCaptureDrivePage(const std::vector<Volume>& drives,
                             std::function<void(uint64_t)> choose, void (*cancel)()) {
  std::vector<std::u16string> labels;
  labels.reserve(drives.size());
  for (const Volume& drive : drives) labels.push_back(drive.usb_label);
  const DialogShape shape{.icon = ImageId::LargeSaveIcon,
                          .content_height = OptionListHeight(labels.size())};
  return Dialog(shape, StringId::SelectUsbDrive,
                {OptionList()
                     .At(DialogShape::kContentLeft, DialogShape::kContentTop)
                     .Size(shape.content_width(), shape.content_height)
                     .Choices([labels] { return labels; }, [] { return 0; })
                     .OnNumber(std::move(choose))
                     .OnCancel(cancel)},
                {PushButton(StringId::Cancel, cancel)})
      .OnCancel(cancel);
}

}  // namespace utilities
