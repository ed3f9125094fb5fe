#include "utilities/capture/screen_capture.h"

#include <optional>

#include "base/services.h"
#include "boot/images/bmp_writer.h"
#include "engine/hii/strings.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/scene/screen_manager.h"
#include "platform/text/format.h"
#include "utilities/capture/capture_layout.h"
#include "utilities/pages/utility_page.h"

namespace utilities {
namespace {

using namespace frontend;

constexpr int kFirstYear = 2000;

struct CaptureState {
  bool busy = false;
};

// The whole file.
Result<PoolBuffer> CaptureScreen() {
  const platform::Bitmap& screen = gui::GetScreenManager().GetScreenBitmap();
  auto picture = TRY(boot::BltPicture::Create(screen.Width(), screen.Height()));
  std::memcpy(picture.pixels().data(), screen.Pixels().data(), screen.Pixels().size_bytes());
  return boot::EncodeBmp(picture, boot::BmpDepth::Bgrx);
}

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
  const SaveResult result = file ? SaveFile(list, path, file->bytes()) : SaveResult::CannotWrite;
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

  const VolumeList list = BuildVolumeList().value_or({});
  const std::vector<Volume> drives = list.UsbVolumes();
  if (drives.empty()) {
    ShowMessageBoxByIds(StringId::CaptureFailed, StringId::UsbDriveNeeded);
  } else {
    const Result<PoolBuffer> file = CaptureScreen();
    if (const auto choice = AskForDrive(drives)) {
      show_page_again();
      SaveScreenCapture(list, drives[*choice], file);
    }
  }
  show_page_again();
}

}  // namespace utilities
