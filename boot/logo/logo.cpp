#include "boot/logo/logo.h"

#include "boot/images/bmp.h"
#include "boot/images/jpeg.h"
#include "boot/logo/bgrt.h"
#include "boot/logo/graphics_mode.h"
#include "boot/logo/progress_bar.h"
#include "boot/logo/quiet_boot_text.h"
#include "boot/post/post_screen.h"
#include "platform/firmware/firmware_files.h"
#include "protocols/logo_files.h"
#include "protocols/oem_badging.h"
#include "protocols/setup_variable.h"

namespace boot {
namespace {

constexpr ScreenResolution kLargeScreen{3840, 2160};
constexpr char16_t kSetupKeyHint[] = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr Position kSetupKeyHintPosition{Placement::CentreBottom, 0, 60};
constexpr BltPicture::Pixel kHintGrey{0x98, 0x98, 0x98, 0};

Result<BltPicture> Decode(ByteSpan file) {
  if (file.size() < 2) return Error(EFI_UNSUPPORTED);
  if (file[0] == 'B' && file[1] == 'M') return ConvertBmpToBlt(file);
  if (file[0] == 0xFF && file[1] == 0xD8) return DecodeJpegToBlt(file);
  return Error(EFI_UNSUPPORTED);
}

bool FitsScreen(const BltPicture& image) {
  const ScreenResolution screen = GetScreenResolution();
  return image.width() <= screen.width && image.height() <= screen.height;
}

bool IsLargeScreen() {
  const ScreenResolution screen = GetScreenResolution();
  return screen.width >= kLargeScreen.width || screen.height >= kLargeScreen.height;
}

uint8_t SetupKeyHintSetting() {
  const auto setup = platform::ReadRecordVariable<SetupVariable>();
  return setup ? setup->show_setup_key_hint : 0;
}

// The picture at the largest size that keeps its shape within the logo's share of the screen.
Result<BltPicture> ScaleToLogoSize(const BltPicture& image) {
  const ScreenResolution screen = GetScreenResolution();
  int64_t width = LogoShare(screen.width);
  int64_t height = LogoShare(screen.height);
  if (image.width() * height < image.height() * width) {
    width = LogoShare(int64_t{screen.height} * image.width()) / image.height();
  } else {
    height = LogoShare(int64_t{screen.width} * image.height()) / image.width();
  }
  return ScaleImage(image, width, height);
}

// Draws pictures one after the other, and keeps the bounding box of them all.
class LogoPainter {
 public:
  // Where the mode follows the monitor, pictures are scaled to the screen, not the other way round.
  explicit LogoPainter(bool follows_edid) : follows_edid_(follows_edid) {}

  const PixelRect& bounding_box() const { return bounding_box_; }
  bool failed() const { return failed_; }

  Result<ScreenResolution> Draw(ByteSpan file, const Position& position, ModeChange mode_change) {
    auto size = TryToDraw(file, position, mode_change);
    failed_ = failed_ || !size;
    return size;
  }

 private:
  Result<ScreenResolution> TryToDraw(ByteSpan file, Position position, ModeChange mode_change) {
    if (FindGraphicsOutput() == nullptr) return Error(EFI_UNSUPPORTED);
    BltPicture image = TRY(Decode(file));
    const ScreenResolution size{image.width(), image.height()};
    if (mode_change == ModeChange::Allowed && !follows_edid_ && !FitsScreen(image)) {
      SetClosestGraphicsMode(size);
    }
    FlowState().logo_resolution = GetScreenResolution();

    if (follows_edid_) {
      if (auto scaled = ScaleToLogoSize(image)) image = std::move(*scaled);
      if (position.placement == Placement::CentreTop)
        position.y = LogoTop(image.height(), GetScreenResolution());
    } else if (!FitsScreen(image)) {
      return size;
    }
    bounding_box_ = Union(bounding_box_, BltImage(image, position));
    return size;
  }

  const bool follows_edid_;
  PixelRect bounding_box_;
  bool failed_ = false;
};

void DrawBadges(LogoPainter& painter, ModeChange first_mode_change) {
  ModeChange mode_change = first_mode_change;
  for (auto* badging : AllProtocols<OEM_BADGING_PROTOCOL>()) {
    uint32_t instance = 0;
    uint32_t format = 0;
    const uint8_t* file = nullptr;
    size_t size = 0;
    Placement placement{};
    size_t x = 0;
    size_t y = 0;
    while (!IsError(
        badging->GetImage(badging, &instance, &format, &file, &size, &placement, &x, &y))) {
      const Position position{placement, static_cast<int64_t>(x), static_cast<int64_t>(y)};
      static_cast<void>(painter.Draw({file, size}, position, mode_change));
      mode_change = ModeChange::Forbidden;
    }
  }
}

}  // namespace

Result<ScreenResolution> DisplayLogoImage(ByteSpan file, const Position& position,
                                          ModeChange mode_change) {
  return LogoPainter(false).Draw(file, position, mode_change);
}

void DrawPostScreen() {
  const auto logo = platform::ReadFvRawSection(kLogoFile);
  const bool follows_edid = logo && LogoFollowsEdid();
  if (follows_edid) SelectModeFromEdid();

  LogoPainter painter(follows_edid);
  if (logo) {
    const Position position{follows_edid ? Placement::CentreTop : Placement::Centre};
    static_cast<void>(painter.Draw(logo->bytes(), position, ModeChange::Allowed));
  }
  DrawBadges(painter, logo ? ModeChange::Forbidden : ModeChange::Allowed);

  if (!painter.failed()) {
    if (follows_edid) InstallBgrt(painter.bounding_box());
    if (!IsLargeScreen() && SetupKeyHintSetting() == 1) {
      ShowQuietBootText(kSetupKeyHint, kSetupKeyHintPosition, kHintGrey, {});
    }
  }
  FlowState().logo_resolution = GetScreenResolution();
}

void DrawLargeScreenHint() {
  if (!IsLargeScreen() || SetupKeyHintSetting() == 0) return;
  if (const auto hint = platform::ReadFvRawSection(kLargeScreenHintFile)) {
    static_cast<void>(
        DisplayLogoImage(hint->bytes(), {Placement::CentreBottom}, ModeChange::Allowed));
  }
}

}  // namespace boot
