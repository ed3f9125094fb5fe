#include "tests/host_firmware/buffers.h"

#include <algorithm>
#include <utility>

#include "base/byte_writer.h"
#include "platform/text/strings.h"

namespace host {

std::string ToUtf8(std::u16string_view text) {
  std::string utf8;
  for (const char16_t c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
      continue;
    }
    if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | c >> 6);
    } else {
      utf8 += static_cast<char>(0xE0 | c >> 12);
      utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

bool EqualIgnoringCase(std::u16string_view left, std::u16string_view right) {
  return std::equal(
      left.begin(), left.end(), right.begin(), right.end(),
      [](char16_t a, char16_t b) { return platform::ToUpper(a) == platform::ToUpper(b); });
}

Bytes TerminatedBytes(std::u16string_view text) { return ByteWriter().Ucs2String(text).Take(); }

void Append(Bytes& to, ByteSpan bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

EFI_STATUS CopyOut(ByteSpan bytes, size_t* size, void* buffer) {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  if (std::exchange(*size, bytes.size()) < bytes.size()) return EFI_BUFFER_TOO_SMALL;
  if (buffer == nullptr && !bytes.empty()) return EFI_INVALID_PARAMETER;
  std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
  return EFI_SUCCESS;
}

}  // namespace host
