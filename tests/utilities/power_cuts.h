#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/host_firmware/firmware.h"

namespace tests {

// A save of one file to the USB sticks, worked as a person would.
struct StickSave {
  // From each stick's root.
  std::u16string file;
  // From power-on to where one more step saves the file, opening the sticks on the way.
  std::function<bool()> open;
  // Saves, takes the message away and stands where `open` ended; whether a success was told.
  std::function<bool()> save;
  // Whether a file holds all of the new bytes.
  std::function<bool(const Bytes&)> whole;
};

// Cuts the power right after each change that the save makes to a medium, and powers on again. The
// machine comes back into setup; once the sticks were opened, each holds under its own name the
// old bytes or the whole new ones, and nothing else of the save; and the next save succeeds and
// leaves nothing else behind. Without `old` there was no such file before.
void SweepPowerCuts(host::Firmware& firmware, const std::vector<host::FileSystem*>& sticks,
                    const StickSave& save, const std::optional<Bytes>& old);

}  // namespace tests
