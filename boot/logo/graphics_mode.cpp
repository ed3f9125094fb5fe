#include "boot/logo/graphics_mode.h"

#include <cstdlib>

#include "base/byte_reader.h"
#include "boot/security/passwords.h"
#include "textui/screen/screen.h"
#include "uefi/device_path.h"
#include "uefi/edid_active.h"
#include "uefi/graphics_output.h"

namespace boot {
namespace {

constexpr ScreenResolution kFallbackResolution{1024, 768};

struct Mode {
  uint32_t number;
  ScreenResolution size;
};

std::vector<Mode> ListModes(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  std::vector<Mode> modes;
  for (uint32_t number = 0; number < graphics.Mode->MaxMode; ++number) {
    size_t size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (IsError(graphics.QueryMode(&graphics, number, &size, &info)) || info == nullptr) continue;
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(info);
    modes.push_back({number, {info->HorizontalResolution, info->VerticalResolution}});
  }
  return modes;
}

std::optional<ScreenResolution> PreferredSize(const EFI_EDID_ACTIVE_PROTOCOL& monitor) {
  if (monitor.Edid == nullptr) return std::nullopt;
  const auto edid = ReadAt<Edid>({monitor.Edid, monitor.SizeOfEdid});
  if (!edid || (edid->features & Edid::kPreferredIsNative) == 0) return std::nullopt;
  const ScreenResolution size{(edid->width_high & 0xF0U) << 4 | edid->width_low,
                              (edid->height_high & 0xF0U) << 4 | edid->height_low};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::optional<uint32_t> ChooseMode(const std::vector<Mode>& modes,
                                   std::optional<ScreenResolution> preferred) {
  std::optional<uint32_t> exact;
  std::optional<uint32_t> same_shape;
  std::optional<uint32_t> fallback;
  for (const auto& [number, size] : modes) {
    if (size == kFallbackResolution) fallback = number;
    if (!preferred) continue;
    if (size == *preferred) exact = number;
    if (preferred->width * size.height == preferred->height * size.width) same_shape = number;
  }
  if (exact) return exact;
  return same_shape ? same_shape : fallback;
}

}  // namespace

EFI_HANDLE FindDisplayHandle() {
  for (EFI_HANDLE handle : HandlesWith<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return handle;
  }
  return nullptr;
}

ScreenResolution GetScreenResolution() {
  const EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = textui::GraphicsOutput();
  if (graphics == nullptr) return {};
  return {graphics->Mode->Info->HorizontalResolution, graphics->Mode->Info->VerticalResolution};
}

void SetClosestGraphicsMode(ScreenResolution wanted) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = textui::GraphicsOutput();
  if (graphics == nullptr) return;
  std::optional<uint32_t> best;
  int64_t best_distance = INT64_MAX;
  for (const auto& [number, size] : ListModes(*graphics)) {
    const int64_t distance = std::abs(int64_t{size.width} - wanted.width) +
                             std::abs(int64_t{size.height} - wanted.height);
    if (distance > best_distance) continue;
    best = number;
    best_distance = distance;
  }
  if (best) graphics->SetMode(graphics, *best);
}

bool LogoFollowsEdid() {
  const auto stored = platform::ReadRecordVariable<PasswordVariable>();
  return stored && stored->quiet_boot == QuietBootMode::LogoByEdid;
}

void SelectModeFromEdid() {
  EFI_HANDLE display = FindDisplayHandle();
  if (display == nullptr) return;

  std::optional<ScreenResolution> preferred;
  if (const auto* monitor = ProtocolOn<EFI_EDID_ACTIVE_PROTOCOL>(display)) {
    if (!LogoFollowsEdid()) return textui::ClearGraphicsScreen();
    preferred = PreferredSize(*monitor);
  }

  // Through the console's own instance where there is one, so that it learns of the change.
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = textui::GraphicsOutput();
  if (graphics == nullptr) graphics = ProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  if (const auto mode = ChooseMode(ListModes(*graphics), preferred)) {
    graphics->SetMode(graphics, *mode);
    textui::ClearGraphicsScreen();
  }
}

void SetConsoleMode(ConsoleMode mode) {
  if (auto* control = Locate<CONSOLE_CONTROL_PROTOCOL>()) control->SetMode(control, mode);
}

}  // namespace boot
