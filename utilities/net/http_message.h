#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/owners.h"
#include "base/result.h"

// The HTTP/1.1 of the update: GET requests, and responses read as they arrive, one segment at a
// time. Nothing here touches the network.
namespace utilities::net {

inline constexpr uint16_t kHttpPort = 80;
inline constexpr size_t kHttpRequestLimit = 1024;
inline constexpr size_t kHttpPathLimit = 127;
// A response header longer than this is refused.
inline constexpr size_t kHttpHeaderLimit = 8192;

// EFI_INVALID_PARAMETER when the host or path is empty, too long, or holds a character that
// could end the request line or a header (a blank, a control character).
Result<std::string> BuildGetRequest(std::string_view host, std::string_view path);

// The status code of the status line in `text`; 0 when there is none.
unsigned GetResponseCode(std::string_view text);

// One response, fed with what the connection delivers. The header may come in pieces; the body
// is taken into one buffer, allocated once from its Content-Length.
class HttpResponse {
 public:
  // A body longer than `body_limit` is refused before anything is allocated.
  explicit HttpResponse(size_t body_limit) : body_limit_(body_limit) {}

  // Takes the next bytes. True once the whole body is there; bytes past it are dropped.
  // EFI_NOT_FOUND for a status other than 200, EFI_PROTOCOL_ERROR for a malformed header or
  // one without a usable Content-Length, EFI_OUT_OF_RESOURCES for a body above the limit.
  Result<bool> Take(ByteSpan bytes);

  bool complete() const { return header_done_ && received_ == expected_; }
  // Both 0 until the header is read.
  uint64_t expected() const { return expected_; }
  uint64_t received() const { return received_; }
  PoolBuffer TakeBody() { return std::move(body_); }

 private:
  EFI_STATUS ReadHeader();

  size_t body_limit_;
  std::string header_;
  bool header_done_ = false;
  uint64_t expected_ = 0;
  uint64_t received_ = 0;
  PoolBuffer body_;
};

}  // namespace utilities::net
