#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/guid.h"
#include "base/result.h"
#include "uefi/types.h"

// The text in which HII drivers exchange their storage:
//   GUID=<hex>&NAME=<hex>&PATH=<hex>&OFFSET=<hex>&WIDTH=<hex>&VALUE=<hex>...
// Functions that read hex take the leading run of digits, in either case.
namespace engine {

// Digits as one number, most significant first, to and from little-endian bytes.
Bytes HexTextToBuffer(std::u16string_view text);
std::u16string BytesToHexReversed(ByteSpan bytes);  // Upper case.

// Two digits a byte, in memory order. An odd last digit is a byte of its own.
Bytes HexTextToBytes(std::u16string_view text);
std::u16string BytesToHexText(ByteSpan bytes);  // Lower case.

// Four digits a character. An incomplete last group is dropped.
std::u16string HexTextToWideString(std::u16string_view text);
std::u16string WideStringToHexText(std::u16string_view text);  // Lower case.

// The value of a name/value store, in upper case: up to 8 bytes are a number, more are a text.
std::u16string ValueToHexText(ByteSpan value);

std::u16string BuildConfigHeader(const Guid& guid, std::u16string_view name, ByteSpan device_path);
void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width);

// What follows `key` (such as "PATH=") in the first element that starts with it.
std::optional<std::u16string_view> FindConfigElement(std::u16string_view config,
                                                     std::u16string_view key);

// The handle whose device path the PATH element names.
Result<EFI_HANDLE> ConfigPathToHandle(std::u16string_view config);

// Turns a configuration into the request for the same blocks.
std::u16string StripConfigValues(std::u16string_view config);

struct ConfigBlock {
  size_t offset;
  Bytes value;  // As many bytes as the block's WIDTH.
};

// The OFFSET/WIDTH/VALUE blocks of a configuration, with or without its header. The alternative
// configurations that may follow are left out. EFI_INVALID_PARAMETER when a block is malformed or
// could lie in no store.
Result<std::vector<ConfigBlock>> ParseConfigBlocks(std::u16string_view config);

// Copies every block to its place in `store`. Copies nothing when one does not fit.
EFI_STATUS SetVarstoreFromConfig(MutableByteSpan store, std::u16string_view config);

// The configuration that answers `request` from the bytes of a store.
Result<std::u16string> BlockToConfig(const std::u16string& request, ByteSpan store);

}  // namespace engine
