#include "platform/codecs/lzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstring>

#include "platform/runtime/library_guard.h"

namespace platform {
namespace {

// The most that one stretch with interrupts off may read or write.
constexpr size_t kSlice = size_t{32} << 10;

struct [[gnu::packed]] Header {
  uint8_t properties;
  uint32_t dictionary_size;
  uint64_t unpacked_size;
};
static_assert(sizeof(Header) == kLzmaHeaderSize);

Result<Header> ReadHeader(ByteSpan packed) {
  if (packed.size() <= kLzmaHeaderSize) return Error(EFI_INVALID_PARAMETER);
  Header header;
  std::memcpy(&header, packed.data(), sizeof(header));
  return header;
}

class Decoder {
 public:
  explicit Decoder(std::span<uint8_t> output) : output_(output) {
    stream_.next_out = output.data();
    const LibraryGuard guard;
    result_ = lzma_alone_decoder(&stream_, UINT64_MAX);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    const LibraryGuard guard;
    lzma_end(&stream_);
  }

  // Decodes until `input` is used up, or with LZMA_FINISH until the stream ends or fails.
  void Feed(ByteSpan input, lzma_action until) {
    const uint64_t end = stream_.total_in + input.size();
    stream_.next_in = input.data();
    while (result_ == LZMA_OK && (until == LZMA_FINISH || stream_.total_in < end)) {
      stream_.avail_in = std::min(kSlice, end - stream_.total_in);
      stream_.avail_out = std::min(kSlice, output_.size() - stream_.total_out);
      const LibraryGuard guard;
      result_ = lzma_code(&stream_, LZMA_RUN);
    }
  }

  EFI_STATUS Status() const {
    if (result_ == LZMA_STREAM_END && stream_.total_out == output_.size()) return EFI_SUCCESS;
    return result_ == LZMA_MEM_ERROR ? EFI_OUT_OF_RESOURCES : EFI_VOLUME_CORRUPTED;
  }

 private:
  std::span<uint8_t> output_;
  lzma_stream stream_{};
  lzma_ret result_ = LZMA_OK;
};

}  // namespace

Result<uint64_t> LzmaUnpackedSize(ByteSpan packed) {
  const Header header = TRY(ReadHeader(packed));
  return uint64_t{header.unpacked_size};
}

EFI_STATUS DecodeLzma(ByteSpan packed, std::span<uint8_t> output) {
  Header header = TRY(ReadHeader(packed));
  if (header.unpacked_size > output.size()) return EFI_BUFFER_TOO_SMALL;
  if (header.unpacked_size == 0) return EFI_SUCCESS;
  // The decoder allocates the dictionary that the header asks for, but no match can reach farther
  // back than the data is long.
  if (header.dictionary_size > header.unpacked_size) {
    header.dictionary_size = static_cast<uint32_t>(header.unpacked_size);
  }

  Decoder decoder(output.first(header.unpacked_size));
  decoder.Feed({reinterpret_cast<const uint8_t*>(&header), sizeof(header)}, LZMA_RUN);
  decoder.Feed(packed.subspan(kLzmaHeaderSize), LZMA_FINISH);
  return decoder.Status();
}

}  // namespace platform
