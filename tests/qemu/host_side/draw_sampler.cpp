// Writes the pixels of the 2D kit's sampler, as the host draws it, to the standard output.

#include <cstdio>

#include "tests/qemu/drivers/graphics_kit/sampler.h"

int main() {
  const auto sampler = tests::DrawSampler();
  if (!sampler) return 1;
  const ByteSpan bytes = ElementBytes(sampler->Pixels());
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}
