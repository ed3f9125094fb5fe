#pragma once

#include "uefi/status_code.h"

using EFI_RSC_HANDLER_CALLBACK = decltype(EFI_STATUS_CODE_PROTOCOL::ReportStatusCode);

// Lets a driver listen to the status codes that anybody reports.
struct EFI_RSC_HANDLER_PROTOCOL {
  static constexpr Guid kGuid{"86212936-0E76-41C8-A03A-2AF2FC1C39E2"};

  // A listener at TPL_HIGH_LEVEL is called at once, at the reporter's TPL.
  EFI_STATUS(EFIAPI* Register)(EFI_RSC_HANDLER_CALLBACK listener, EFI_TPL tpl);
  EFI_STATUS(EFIAPI* Unregister)(EFI_RSC_HANDLER_CALLBACK listener);
};
