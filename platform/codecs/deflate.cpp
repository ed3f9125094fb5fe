#include "platform/codecs/deflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

#include "platform/runtime/library_guard.h"

namespace platform {
namespace {

// The most that one stretch with interrupts off may read or write.
constexpr size_t kSlice = size_t{64} << 10;

uInt SliceOf(size_t remaining) { return static_cast<uInt>(std::min(remaining, kSlice)); }

class Inflater {
 public:
  Inflater() {
    const LibraryGuard guard;
    ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() {
    const LibraryGuard guard;
    if (ready_) inflateEnd(&stream_);
  }

  Result<size_t> Run(ByteSpan packed, std::span<uint8_t> output) {
    if (!ready_) return Error(EFI_OUT_OF_RESOURCES);
    uint8_t nowhere = 0;  // zlib refuses a null output, even an empty one.
    stream_.next_in = packed.data();
    stream_.next_out = output.empty() ? &nowhere : output.data();

    int result = Z_OK;
    while (result == Z_OK) {
      stream_.avail_in = SliceOf(packed.size() - stream_.total_in);
      stream_.avail_out = SliceOf(output.size() - stream_.total_out);
      const LibraryGuard guard;
      result = inflate(&stream_, Z_NO_FLUSH);
    }
    if (result == Z_STREAM_END) return size_t{stream_.total_out};
    if (result == Z_MEM_ERROR) return Error(EFI_OUT_OF_RESOURCES);
    const bool full = result == Z_BUF_ERROR && stream_.total_out == output.size();
    return Error(full ? EFI_BUFFER_TOO_SMALL : EFI_VOLUME_CORRUPTED);
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

Result<size_t> Inflate(ByteSpan packed, std::span<uint8_t> output) {
  return Inflater().Run(packed, output);
}

uint32_t Crc32(ByteSpan bytes) {
  uLong crc = 0;
  while (!bytes.empty()) {
    const uInt count = SliceOf(bytes.size());
    const LibraryGuard guard;
    crc = crc32(crc, bytes.data(), count);
    bytes = bytes.subspan(count);
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace platform
