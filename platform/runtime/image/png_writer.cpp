// No image writes PNG files, but libpng's common part refers to its writer. Defining those
// functions here keeps the writer and zlib's compressor out of the link.

#include <cstdint>

// NOLINTBEGIN(readability-identifier-naming)
extern "C" {

void png_destroy_write_struct() {}

void png_free_buffer_list() {}

void png_save_uint_32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming)
