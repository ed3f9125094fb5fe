#include "utilities/net/http_message.h"

#include <algorithm>
#include <cstring>

namespace utilities::net {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kContentLength = "content-length";

bool IsSafeRequestText(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) > 0x20 && c != 0x7F;
  });
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

// The value of Content-Length, from the header lines after the status line.
Result<uint64_t> ContentLength(std::string_view header) {
  size_t line_start = header.find("\r\n");
  while (line_start != std::string_view::npos && line_start + 2 < header.size()) {
    line_start += 2;
    const size_t line_end = header.find("\r\n", line_start);
    std::string_view line = header.substr(line_start, line_end - line_start);
    if (StartsWithNoCase(line, kContentLength) &&
        line.substr(kContentLength.size()).starts_with(':')) {
      std::string_view value = line.substr(kContentLength.size() + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
      }
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
        value.remove_suffix(1);
      }
      if (value.empty() || value.size() > 15) return Error(EFI_PROTOCOL_ERROR);
      uint64_t length = 0;
      for (const char c : value) {
        if (c < '0' || c > '9') return Error(EFI_PROTOCOL_ERROR);
        length = length * 10 + static_cast<uint64_t>(c - '0');
      }
      return length;
    }
    line_start = line_end;
  }
  return Error(EFI_PROTOCOL_ERROR);
}

}  // namespace

Result<std::string> BuildGetRequest(std::string_view host, std::string_view path) {
  if (!IsSafeRequestText(host) || !IsSafeRequestText(path) || path.size() > kHttpPathLimit) {
    return Error(EFI_INVALID_PARAMETER);
  }
  std::string request;
  request.append("GET ").append(path).append(" HTTP/1.1\r\n");
  // The body is taken as it comes: nothing here could undo a compression.
  request.append("Accept: */*\r\nAccept-Encoding: identity\r\n");
  request.append("Host: ").append(host).append("\r\n");
  request.append("Connection: Keep-Alive\r\n\r\n");
  if (request.size() > kHttpRequestLimit) return Error(EFI_INVALID_PARAMETER);
  return request;
}

unsigned GetResponseCode(std::string_view text) {
  const size_t start = text.find("HTTP/");
  if (start == std::string_view::npos || start + 12 > text.size()) return 0;
  unsigned code = 0;
  for (const char c : text.substr(start + 9, 3)) {
    if (c < '0' || c > '9') return 0;
    code = code * 10 + static_cast<unsigned>(c - '0');
  }
  return code;
}

EFI_STATUS HttpResponse::ReadHeader() {
  const unsigned code = GetResponseCode(header_.substr(0, header_.find("\r\n")));
  if (code != 200) return code == 0 ? EFI_PROTOCOL_ERROR : EFI_NOT_FOUND;
  const uint64_t length = TRY(ContentLength(header_));
  if (length == 0) return EFI_PROTOCOL_ERROR;
  if (length > body_limit_) return EFI_OUT_OF_RESOURCES;
  body_ = TRY(PoolBuffer::Allocate(static_cast<size_t>(length)));
  expected_ = length;
  header_done_ = true;
  return EFI_SUCCESS;
}

Result<bool> HttpResponse::Take(ByteSpan bytes) {
  if (!header_done_) {
    const size_t before = header_.size();
    const size_t room = kHttpHeaderLimit + kHeaderEnd.size() - before;
    header_.append(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), room));
    // The end mark may straddle two segments.
    const size_t end = header_.find(kHeaderEnd, before < 3 ? 0 : before - 3);
    if (end == std::string::npos) {
      if (header_.size() > kHttpHeaderLimit) return Error(EFI_PROTOCOL_ERROR);
      return false;
    }
    header_.resize(end + 2);
    TRY(ReadHeader());
    bytes = bytes.subspan(end + kHeaderEnd.size() - before);
  }
  const size_t part = static_cast<size_t>(std::min<uint64_t>(bytes.size(), expected_ - received_));
  if (part > 0) std::memcpy(body_.data() + received_, bytes.data(), part);
  received_ += part;
  return complete();
}

}  // namespace utilities::net
