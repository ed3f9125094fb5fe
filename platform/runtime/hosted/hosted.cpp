// The runtime of a Linux program, where the libraries are at home and need no guard.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/kept_blocks.h"
#include "platform/runtime/library_guard.h"
#include "platform/runtime/panic.h"

namespace platform {
namespace {

struct PanicWords {
  std::u16string out_of_memory = u"Kesto Setup has stopped: there is not enough memory left.";
  std::u16string advice = u"Press any key to restart the computer.";
};

PanicWords& Words() {
  static PanicWords words;
  return words;
}

// The words as UTF-8, so that a test reads what a user would.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

LibraryGuard::LibraryGuard() = default;
LibraryGuard::~LibraryGuard() = default;

void Panic(const char* message) {
  std::fprintf(stderr, "panic: %s\n", message);
  std::abort();
}

void PanicForWantOfMemory() {
  std::fprintf(stderr, "panic: %s\n%s\n", Utf8(Words().out_of_memory).c_str(),
               Utf8(Words().advice).c_str());
  std::abort();
}

// A Linux program's malloc is the system's, which keeps what it likes.
void KeepFreedBlocks(bool /*on*/) {}

void SetPanicWords(std::u16string_view out_of_memory, std::u16string_view advice) {
  Words() = {std::u16string(out_of_memory), std::u16string(advice)};
}

}  // namespace platform
