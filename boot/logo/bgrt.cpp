#include "boot/logo/bgrt.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "base/resident.h"
#include "boot/images/bmp_writer.h"
#include "uefi/acpi_sdt.h"
#include "uefi/acpi_table.h"

namespace boot {

struct [[gnu::packed]] BootGraphicsTable {
  char signature[4] = {'B', 'G', 'R', 'T'};
  uint32_t length = sizeof(BootGraphicsTable);
  uint8_t revision = 1;
  uint8_t checksum = 0;
  char oem_id[6] = {'V', 'O', 'R', 'N', 'E', 'X'};
  char oem_table_id[8] = "V E X ";
  uint32_t oem_revision = 1;
  char creator_id[4] = {'V', 'e', 'x', 'a'};
  uint32_t creator_revision = 1;
  uint16_t version = 1;
  uint8_t status = 0;      // Not marked as displayed.
  uint8_t image_type = 0;  // A bitmap.
  uint64_t image_address = 0;
  uint32_t image_left = 0;
  uint32_t image_top = 0;
};
static_assert(sizeof(BootGraphicsTable) == 56);

namespace {

constexpr size_t kSmallestBitmapBuffer = 4 << 20;
constexpr uint32_t kBgrtSignature = 'B' | 'G' << 8 | 'R' << 16 | 'T' << 24;

struct Bgrt {
  BgrtRegistration registration;
  BootGraphicsTable table;
  PoolBuffer bitmap;
};

EFI_STATUS Publish(EFI_ACPI_TABLE_PROTOCOL& acpi, BootGraphicsTable& table) {
  const ByteSpan bytes = BytesOf(table);
  table.checksum -= std::accumulate(bytes.begin(), bytes.end(), 0);
  return acpi.InstallAcpiTable(&acpi, &table, sizeof(table), &InstalledBgrt().key);
}

// Takes the table out of ACPI, and returns the protocol that did it.
Result<EFI_ACPI_TABLE_PROTOCOL*> Withdraw() {
  if (InstalledBgrt().table == nullptr) return Error(EFI_NOT_FOUND);
  auto* acpi = TRY(Require<EFI_ACPI_TABLE_PROTOCOL>());
  TRY(acpi->UninstallAcpiTable(acpi, InstalledBgrt().key));
  InstalledBgrt().key = 0;
  return acpi;
}

EFI_STATUS EFIAPI InvalidateBgrtLogo() {
  MarkBgrtNotDisplayed();
  return EFI_SUCCESS;
}

struct LogoInvalidate {
  LOGO_INVALIDATE_PROTOCOL protocol{InvalidateBgrtLogo};
};

}  // namespace

BgrtRegistration& InstalledBgrt() { return Resident<Bgrt>().registration; }

Result<PoolBuffer> BuildBgrtBitmap(const BltPicture& picture) {
  return EncodeBmp(picture, BmpDepth::Bgr, kSmallestBitmapBuffer);
}

EFI_STATUS InstallBgrt(const PixelRect& logo) {
  auto* acpi = TRY(Require<EFI_ACPI_TABLE_PROTOCOL>());
  PoolBuffer bitmap = TRY(BuildBgrtBitmap(TRY(ReadScreen(logo))));
  RemoveBgrt();

  Bgrt& bgrt = Resident<Bgrt>();
  bgrt.table = {.image_address = reinterpret_cast<uint64_t>(bitmap.data()),
                .image_left = static_cast<uint32_t>(logo.left),
                .image_top = static_cast<uint32_t>(logo.top)};
  RemoveForeignBgrt();
  TRY(Publish(*acpi, bgrt.table));
  bgrt.bitmap = std::move(bitmap);
  bgrt.registration.table = &bgrt.table;
  return EFI_SUCCESS;
}

void MarkBgrtNotDisplayed() {
  const auto acpi = Withdraw();
  if (!acpi) return;
  InstalledBgrt().table->status = 0;
  Publish(**acpi, *InstalledBgrt().table);
}

void RemoveBgrt() {
  if (Withdraw()) Resident<Bgrt>() = {};
}

void RemoveForeignBgrt() {
  auto* tables = Locate<EFI_ACPI_SDT_PROTOCOL>();
  auto* acpi = Locate<EFI_ACPI_TABLE_PROTOCOL>();
  if (tables == nullptr || acpi == nullptr) return;

  // Collected first, because every removal renumbers the tables after it.
  std::vector<size_t> foreign;
  EFI_ACPI_DESCRIPTION_HEADER* table = nullptr;
  uint32_t version = 0;
  size_t key = 0;
  for (size_t index = 0; !IsError(tables->GetAcpiTable(index, &table, &version, &key)); ++index) {
    const bool ours = InstalledBgrt().table != nullptr && key == InstalledBgrt().key;
    if (table->Signature == kBgrtSignature && !ours) foreign.push_back(key);
  }
  for (const size_t foreign_key : foreign) acpi->UninstallAcpiTable(acpi, foreign_key);
}

LOGO_INVALIDATE_PROTOCOL& LogoInvalidateProtocol() { return Resident<LogoInvalidate>().protocol; }

}  // namespace boot
