#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tests {

std::string BuildPath(const std::string& relative) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

std::string SourcePath(const std::string& relative) { return BuildPath("../" + relative); }

Bytes ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  Bytes bytes(file.tellg());
  file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
  return bytes;
}

}  // namespace tests
