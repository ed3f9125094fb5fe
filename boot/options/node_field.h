#pragma once

#include "base/byte_reader.h"
#include "platform/firmware/device_path.h"

namespace boot {

// The field at `offset` of a node's data; zero when the node is too short to hold it.
template <PlainRecord T>
T NodeField(const platform::DeviceNode& node, size_t offset = 0) {
  return ReadAt<T>(node.data, offset).value_or(T{});
}

}  // namespace boot
