#include "boot/secure_boot/signature_lists.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace boot {
namespace {

struct ListHeader {
  Guid type;
  uint32_t list_size;
  uint32_t header_size;
  uint32_t signature_size;
};
static_assert(sizeof(ListHeader) == 28);

constexpr size_t kOwnerSize = sizeof(Guid);
constexpr size_t kSmallestList = sizeof(ListHeader) + kOwnerSize + 1;
constexpr size_t kLargestDatabase = 0x20000;

constexpr Guid kKnownTypes[] = {
    Guid{"3BD2A492-96C0-4079-B420-FCF98EF103ED"},  // A certificate's SHA-256 hash,
    Guid{"7076876E-80C2-4EE6-AAD2-28B349A6865B"},  // its SHA-384 hash,
    Guid{"446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"},  // its SHA-512 hash.
    Guid{"C1C41626-504C-4092-ACA9-41F936934328"},  // An image's SHA-256 hash.
    kX509Certificate,
    kRsa2048Key,
    Guid{"E2B36190-879B-4A3D-AD8D-F2E7BBA32784"},  // An RSA-2048 signature of a SHA-256 hash,
    Guid{"67F8444F-8743-48F1-A328-1EAAB8736080"},  // and of a SHA-1 hash.
    Guid{"452E8CED-DFFF-4B8C-AE01-5118862E682C"},  // External management.
};

bool IsWellFormed(const ListHeader& header) {
  return std::count(std::begin(kKnownTypes), std::end(kKnownTypes), header.type) != 0 &&
         header.list_size >= kSmallestList && header.header_size == 0 && header.signature_size != 0;
}

SignatureList Describe(const ListHeader& header, size_t offset, ByteSpan signatures) {
  const size_t each = header.signature_size;
  const bool fits = each > kOwnerSize && each <= signatures.size();
  return {.type = header.type,
          .offset = offset,
          .size = header.list_size,
          .signature_count = (signatures.size() + each - 1) / each,
          .first_signature = fits ? signatures.first(each).subspan(kOwnerSize) : ByteSpan()};
}

}  // namespace

Result<std::vector<SignatureList>> ValidateSignatureLists(ByteSpan database) {
  if (database.size() > kLargestDatabase) return Error(EFI_SECURITY_VIOLATION);
  std::vector<SignatureList> lists;
  ByteReader in(database);
  while (const auto header = in.Peek<ListHeader>()) {
    const size_t offset = in.position();
    const auto list = in.Bytes(header->list_size);
    if (!list) break;
    if (!IsWellFormed(*header)) return Error(EFI_SECURITY_VIOLATION);
    lists.push_back(Describe(*header, offset, list->subspan(sizeof(ListHeader))));
  }
  if (lists.empty()) return Error(EFI_SECURITY_VIOLATION);
  return lists;
}

}  // namespace boot
