#include "utilities/capture/screen_capture.h"

#include <cstring>
#include <optional>

#include "base/byte_writer.h"
#include "base/owners.h"
#include "base/services.h"
#include "engine/hii/strings.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/scene/screen_manager.h"
#include "platform/text/format.h"
#include "utilities/capture/capture_layout.h"
#include "utilities/pages/busy_note.h"
#include "utilities/pages/utility_page.h"

namespace utilities {
namespace {

using namespace frontend;

constexpr int kFirstYear = 2000;

struct CaptureState {
  bool busy = false;
};

constexpr uint32_t kBmpHeadersSize = 54;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kBitsPerPixel = 32;

// The whole file: an uncompressed bottom-up BMP whose pixels keep all four bytes of the screen's,
// blue, green, red and alpha.
Result<PoolBuffer> BmpFileOf(const platform::Bitmap& screen) {
  const auto width = static_cast<uint32_t>(screen.Width());
  const auto height = static_cast<uint32_t>(screen.Height());
  const size_t row_bytes = size_t{width} * sizeof(platform::Pixel);
  if (row_bytes * height == 0 || row_bytes * height > UINT32_MAX - kBmpHeadersSize) {
    return Error(EFI_UNSUPPORTED);
  }
  const auto pixel_bytes = static_cast<uint32_t>(row_bytes * height);

  ByteWriter headers;
  headers.U8('B').U8('M').U32(kBmpHeadersSize + pixel_bytes).U32(0).U32(kBmpHeadersSize);
  headers.U32(kInfoHeaderSize).U32(width).U32(height).U16(/*planes*/ 1).U16(kBitsPerPixel);
  headers.U32(/*uncompressed*/ 0).U32(pixel_bytes).U32(0).U32(0).U32(0).U32(0);
  PoolBuffer file = TRY(PoolBuffer::Allocate(kBmpHeadersSize + pixel_bytes));
  std::memcpy(file.data(), headers.bytes().data(), kBmpHeadersSize);
  uint8_t* out = file.data() + kBmpHeadersSize;
  for (int y = screen.Height() - 1; y >= 0; --y, out += row_bytes) {
    std::memcpy(out, screen.Row(y), row_bytes);
  }
  return file;
}

Result<PoolBuffer> CaptureScreen() { return BmpFileOf(gui::GetScreenManager().GetScreenBitmap()); }

std::optional<size_t> AskForDrive(const std::vector<Volume>& drives) {
  std::optional<size_t> choice;
  const auto choose = [&choice](uint64_t index) {
    choice = index;
    EndPageLoop();
  };
  const Ref<LayoutNode> page = BuildCaptureDrivePage(drives, choose, EndPageLoop);
  RunPageLoop(*page);
  return choice;
}

std::u16string CaptureFileName(const Volume& drive) {
  EFI_TIME now{};
  now.Year = kFirstYear;
  Runtime().GetTime(&now, nullptr);
  return platform::WideSPrint(u"%s%02d%02d%02d%02d%02d%02d.BMP", drive.name, now.Year - kFirstYear,
                              now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

void SaveScreenCapture(const VolumeList& list, const Volume& drive,
                       const Result<PoolBuffer>& file) {
  const std::u16string path = CaptureFileName(drive);
  std::optional<BusyNote> saving(std::in_place, StringId::SavingTo, path);
  const SaveResult result = file ? SaveFile(list, path, file->bytes()) : SaveResult::Full;
  saving.reset();
  if (result == SaveResult::Saved) {
    ShowMessageBoxIdText(StringId::CaptureSucceeded,
                         engine::GetEngineString(StringId::CaptureSavedIn) + u' ' + path);
  } else {
    ShowMessageBoxByIds(StringId::CaptureFailed, SaveFailureText(result));
  }
}

}  // namespace

void OnPrintScreenKey() {
  bool& busy = InSession<CaptureState>().busy;
  if (busy) return;
  const ScopedValue capturing(busy, true);
  const WeakRef<LayoutNode> page(ShownPage());
  const WeakRef<LayoutNode> focus(FocusedNode());
  const auto show_page_again = [&] {
    if (page) ShowPage(*page, focus.get());
  };

  // The picture is the screen that the user saw, taken before the note that the search for
  // sticks shows; without a stick it is dropped.
  const Result<PoolBuffer> file = CaptureScreen();
  const VolumeList list = LookForVolumes().value_or({});
  const std::vector<Volume> drives = list.UsbVolumes();
  if (drives.empty()) {
    ShowMessageBoxByIds(StringId::CaptureFailed, StringId::UsbDriveNeeded);
  } else if (const auto choice = AskForDrive(drives)) {
    show_page_again();
    SaveScreenCapture(list, drives[*choice], file);
  }
  show_page_again();
}

}  // namespace utilities
