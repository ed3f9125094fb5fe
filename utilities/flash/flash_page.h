#pragma once

#include <functional>
#include <string>

#include "base/bytes.h"
#include "uefi/types.h"

// The firmware update utility. Its page is the front end's main page from RunPexoFlash until the
// user leaves it, so frontend::ShowMainPage() returns to it.
namespace utilities {

// Opens the utility. In a flash-update boot it first writes the capsule that was handed over.
EFI_STATUS RunPexoFlash();

// Shows the utility's page with the focus on its volumes: the storage route of the method page.
void ShowStorageRoute();

// Switches the text of the page's Internet button.
void SetInternetOnline(bool online);

// Checks an image, calls `checked` (if given) once it has passed, shows what it holds below
// `lead_line` (if there is one), asks, writes it and resets. It returns only after a refusal or a
// failure, which it has reported, with the utility's page shown.
void OfferCapsule(ByteSpan image, const std::u16string& lead_line = {},
                  const std::function<void()>& checked = {});

// Lists the shown folder again, after files were written behind the utility's back.
void RereadFolder();

// Empties the File panel: what it showed belongs to no image on offer any more.
void ForgetCapsuleInfo();

}  // namespace utilities
