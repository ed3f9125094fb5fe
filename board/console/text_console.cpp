/*
 * Prepares the firmware's text console by adding a font package read from the firmware volume to
 * the HII database and by choosing the text mode with a fixed number of columns and rows.
 */
#include "board/console/text_console.h"

#include "base/services.h"
#include "platform/firmware/firmware_files.h"
#include "uefi/hii_database.h"
#include "uefi/simple_text_output.h"

namespace board {
namespace {

constexpr Guid kConsoleFontFile{"5E0C7B42-93D6-4A1F-8C57-2B64F1A9D03E"};

constexpr size_t kWideColumns = 100;
constexpr size_t kWideRows = 31;

}  // namespace

EFI_STATUS StartConsoleFont() {
  auto* database = TRY(Require<EFI_HII_DATABASE_PROTOCOL>());
  // The HII database makes its own copy of the package list, so the buffer is needed only for the
  // call.
  const PoolBuffer glyphs = TRY(platform::ReadFvRawSection(kConsoleFontFile));
  EFI_HII_HANDLE handle = nullptr;
  return database->NewPackageList(
      database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(glyphs.data()), nullptr,
      &handle);
}

EFI_STATUS StartWideTextMode() {
  auto* console = System().ConOut;
  if (console == nullptr) return EFI_NOT_READY;
  for (size_t mode = 0; mode < static_cast<size_t>(console->Mode->MaxMode); ++mode) {
    size_t columns = 0;
    size_t rows = 0;
    // Mode numbers can have gaps, such as an unsupported mode 1, so a failed query skips that mode
    // and does not end the search.
    if (!IsError(console->QueryMode(console, mode, &columns, &rows)) && columns == kWideColumns &&
        rows == kWideRows) {
      return console->SetMode(console, mode);
    }
  }
  return EFI_UNSUPPORTED;
}

}  // namespace board
