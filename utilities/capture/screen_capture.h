#pragma once

namespace utilities {

// Takes a picture of the screen, asks for a USB volume and writes it there as a BMP file named
// after the date and time. Afterwards the screen is as it was.
void OnPrintScreenKey();

}  // namespace utilities
