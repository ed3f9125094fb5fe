// Forms packages that other drivers publish: the package, its opcodes and their scopes.

#include "engine/ifr/form_package.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteSpan bytes(data, size);
  (void)engine::FormPackage::Parse(bytes);
  (void)engine::FormPackage::FromPackageList(bytes);
  return 0;
}
