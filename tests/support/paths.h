#pragma once

#include <string>

#include "base/bytes.h"

namespace tests {

// A path inside the build folder, such as BuildPath("resources/driver_strings.bin").
std::string BuildPath(const std::string& relative);

// A path inside the repository.
std::string SourcePath(const std::string& relative);

// The whole file. A file that cannot be read fails the test.
Bytes ReadWholeFile(const std::string& path);

}  // namespace tests
