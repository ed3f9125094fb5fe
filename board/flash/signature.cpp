#include "board/flash/signature.h"

#include <algorithm>

#include "board/hash/sha256.h"
#include "platform/firmware/firmware_files.h"

namespace board {
namespace {

// The modulus; the exponent is 2^16 + 1.
constexpr Guid kUpdateKeyFile{"B61E5C0D-72A9-4F38-9D14-C83E0A7F52B6"};
constexpr int kExponentSquarings = 16;

constexpr uint8_t kSha256DigestInfo[] = {0x30, 0x31, 0x30, 0x0D, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                         0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};

// Least significant word first, with one to spare for the sum of two residues.
using Number = std::array<uint64_t, sizeof(Signature) / sizeof(uint64_t) + 1>;
using DoubleWord = __uint128_t;

Number NumberOf(ByteSpan big_endian) {
  Number number{};
  for (size_t i = 0; i < big_endian.size(); ++i) {
    number[i / 8] |= uint64_t{big_endian[big_endian.size() - 1 - i]} << (i % 8 * 8);
  }
  return number;
}

bool IsLess(const Number& a, const Number& b) {
  return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

void AddModulo(Number& sum, const Number& term, const Number& modulus) {
  DoubleWord carry = 0;
  for (size_t i = 0; i < sum.size(); ++i) {
    carry += DoubleWord{sum[i]} + term[i];
    sum[i] = static_cast<uint64_t>(carry);
    carry >>= 64;
  }
  if (IsLess(sum, modulus)) return;
  uint64_t borrow = 0;
  for (size_t i = 0; i < sum.size(); ++i) {
    const DoubleWord difference = DoubleWord{sum[i]} - modulus[i] - borrow;
    sum[i] = static_cast<uint64_t>(difference);
    borrow = difference >> 64 != 0 ? 1 : 0;
  }
}

// By doubling and adding: slow, but a signature takes only seventeen of these.
Number MultiplyModulo(const Number& a, const Number& b, const Number& modulus) {
  Number product{};
  for (size_t bit = sizeof(Signature) * 8; bit-- > 0;) {
    AddModulo(product, product, modulus);
    if ((b[bit / 64] >> (bit % 64) & 1) != 0) AddModulo(product, a, modulus);
  }
  return product;
}

Number PaddedDigestOf(ByteSpan data) {
  Sha256 hash;
  hash.Add(data);
  const Sha256::Digest digest = hash.Finish();
  Signature padded;
  padded.fill(0xFF);
  padded[0] = 0;
  padded[1] = 1;
  auto* next = padded.end() - digest.size() - sizeof(kSha256DigestInfo) - 1;
  *next++ = 0;
  next = std::copy(std::begin(kSha256DigestInfo), std::end(kSha256DigestInfo), next);
  std::copy(digest.begin(), digest.end(), next);
  return NumberOf(padded);
}

}  // namespace

bool EndsWithTrustedSignature(ByteSpan data) {
  const auto key = platform::ReadFvRawSection(kUpdateKeyFile);
  if (!key || key->size() != sizeof(Signature) || data.size() < sizeof(Signature)) return false;
  const Number modulus = NumberOf(key->bytes());
  const Number signature = NumberOf(data.last(sizeof(Signature)));
  if (!IsLess(signature, modulus)) return false;
  Number power = signature;
  for (int i = 0; i < kExponentSquarings; ++i) power = MultiplyModulo(power, power, modulus);
  return MultiplyModulo(power, signature, modulus) ==
         PaddedDigestOf(data.first(data.size() - sizeof(Signature)));
}

}  // namespace board
