#include "tools/blob_compiler/files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace blob_compiler {

void Fail(const std::string& origin, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", origin.c_str(), message.c_str());
  std::_Exit(EXIT_FAILURE);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(path, "cannot be read");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, ByteSpan bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) Fail(path, "cannot be written");
}

}  // namespace blob_compiler
