// Key databases: the signature lists of PK, KEK, db and dbx.

#include "boot/secure_boot/signature_lists.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)boot::ValidateSignatureLists(ByteSpan(data, size));
  return 0;
}
