#include "driver/entry.h"
#include "platform/runtime/image_entry.h"

EFI_STATUS ImageMain(EFI_HANDLE image) { return driver::EngineEntryPoint(image); }
