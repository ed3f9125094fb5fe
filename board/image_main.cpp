#include "board/board.h"
#include "platform/runtime/image_entry.h"

EFI_STATUS ImageMain(EFI_HANDLE image) { return board::Entry(image); }
