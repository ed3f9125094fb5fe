#pragma once

// The ACPI boot graphics resource table, through which an operating system can keep the logo.

#include "boot/logo/blit.h"
#include "protocols/logo_invalidate.h"

namespace boot {

struct BootGraphicsTable;

// What a presenter shares with the driver.
struct BgrtRegistration {
  BootGraphicsTable* table = nullptr;  // Null while none is installed.
  size_t key = 0;
};

BgrtRegistration& InstalledBgrt();

// A 24-bit BMP file at the start of a buffer of at least 4 MiB.
Result<PoolBuffer> BuildBgrtBitmap(const BltPicture& picture);

// Publishes that area of the screen as the logo.
EFI_STATUS InstallBgrt(const PixelRect& logo);

// Takes out the tables that other drivers published: ACPI allows one, the operating system keeps
// the first that it finds, and the screen that they describe is gone once POST draws its own.
void RemoveForeignBgrt();

void MarkBgrtNotDisplayed();
void RemoveBgrt();

LOGO_INVALIDATE_PROTOCOL& LogoInvalidateProtocol();

}  // namespace boot
