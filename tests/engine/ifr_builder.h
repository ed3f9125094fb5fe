#pragma once

#include <string_view>

#include "base/byte_writer.h"
#include "uefi/ifr.h"

// Hand-made IFR, for the cases that the form compiler would refuse or cannot vary at run time.

// The opcodes without their prefix. The functions below hide those of the same name.
namespace ifr_ops {
using enum IfrOp;
}

namespace tests {

struct Ifr {
  friend Ifr operator+(Ifr a, const Ifr& b) { return a += b; }
  Ifr& operator+=(const Ifr& other);
  // This single opcode with `inner` as its scope.
  Ifr operator()(const Ifr& inner) const;

  Bytes bytes;
};

Ifr RawOp(IfrOp code, ByteSpan fields);

template <typename... Fields>
Ifr Op(IfrOp code, const Fields&... fields) {
  ByteWriter out;
  (out.Write(fields), ...);
  return RawOp(code, out.bytes());
}

constexpr uint8_t U8(int value) { return value; }
constexpr uint16_t U16(int value) { return value; }

inline constexpr Guid kSampleGuid{"0B5C9E12-7A34-4D68-91F0-C3E7A2D4B856"};
inline constexpr Guid kOtherGuid{"E9417C3A-52D8-4F06-B7A1-6D20F8C5934E"};

// The strings that every sample package list has, by id.
inline constexpr std::u16string_view kSampleTexts[] = {u"",     u"English", u"Title",  u"Help",
                                                       u"true", u"True",    u"a,bb,c", u",",
                                                       u"12",   u"0x1f",    u"az",     u"A*C"};
uint16_t TextId(std::u16string_view text);

struct QuestionHeader {
  uint16_t id;
  uint16_t offset;
  uint16_t store = 1;
  uint8_t flags = 0;
};

template <typename... Fields>
Ifr Question(IfrOp code, QuestionHeader q, const Fields&... fields) {
  return Op(code, TextId(u"Title"), TextId(u"Help"), q.id, q.store, q.offset, q.flags, fields...);
}

// One byte, at the offset that equals its id.
Ifr Number(uint16_t id, uint16_t store = 1);
Ifr OneOfOption(uint8_t value, uint8_t flags = 0);
Ifr Goto(uint16_t form);
Ifr Equals(uint16_t question, uint16_t value);
Ifr Form(uint16_t id, const Ifr& body = {});
Ifr EfiVarstore(uint16_t id, const Guid& guid, std::string_view name, uint16_t size = 64);
Ifr BufferVarstore(uint16_t id, const Guid& guid, std::string_view name, uint16_t size = 64);
// Varstore 1 is the UEFI variable "Sample" with the form set's GUID.
Ifr FormSet(const Ifr& body, const Guid& guid = kSampleGuid,
            const Guid& form_class = kPlatformSetupFormSetGuid);

}  // namespace tests
