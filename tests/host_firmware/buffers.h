#pragma once

#include <string>
#include <string_view>

#include "base/bytes.h"
#include "uefi/types.h"

namespace host {

std::string ToUtf8(std::u16string_view text);
bool EqualIgnoringCase(std::u16string_view left, std::u16string_view right);

// UCS-2 text with its terminator.
Bytes TerminatedBytes(std::u16string_view text);
void Append(Bytes& to, ByteSpan bytes);

// The firmware's two-call convention: sets `*size`, and copies only if the buffer was big enough.
EFI_STATUS CopyOut(ByteSpan bytes, size_t* size, void* buffer);

}  // namespace host
