// Load options (Boot####) and the device paths in them.

#include <cstddef>
#include <cstdint>

#include "boot/options/boot_option.h"
#include "platform/firmware/device_path.h"

namespace {

void WalkPath(const platform::DevicePath& path) {
  for (const platform::DeviceNode& node : path.Nodes()) {
    (void)node.type();
  }
  (void)path.Slice(1);
  (void)path.StartsWith(path.Slice(0, 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteSpan bytes(data, size);
  // The path is walked only once the whole option has parsed.
  if (auto option = boot::ParseLoadOption(bytes); option.ok()) {
    WalkPath(option->path);
    (void)boot::IsLegacyPath(option->path);
  }
  // The same bytes are read again as a bare device path, so an input reaches the walk even when it
  // is no valid load option.
  if (auto path = platform::DevicePath::Parse(bytes); path.ok()) {
    WalkPath(*path);
  }
  return 0;
}
