/*
 * Assembles IFR as raw bytes: the opcode helpers all end in RawOp, which puts the opcode and the
 * length in front of the fields, and forms nest by calling one opcode with its body.
 */
#include "tests/engine/ifr_builder.h"

#include <algorithm>

namespace tests {

Ifr& Ifr::operator+=(const Ifr& other) {
  bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
  return *this;
}

Ifr Ifr::operator()(const Ifr& inner) const {
  Ifr opener = *this;
  // Bit 7 of the second byte opens a scope and the low seven bits hold the length; the End opcode
  // below closes it.
  opener.bytes[1] |= 0x80;
  return opener + inner + Op(IfrOp::End);
}

Ifr RawOp(IfrOp code, ByteSpan fields) {
  // The length counts the opcode and length bytes too, so one byte of fields gives 3.
  return {ByteWriter().Write(code).U8(2 + fields.size()).Append(fields).Take()};
}

uint16_t TextId(std::u16string_view text) {
  // A text missing from the table gives 12, one past the last id.
  return std::find(std::begin(kSampleTexts), std::end(kSampleTexts), text) - kSampleTexts;
}

Ifr Number(uint16_t id, uint16_t store) {
  return Question(IfrOp::Numeric, {id, id, store}, U8(0), U8(0), U8(255), U8(1));
}

Ifr OneOfOption(uint8_t value, uint8_t flags) {
  // Option 3 gets text id 103, clear of the ids in kSampleTexts.
  return Op(IfrOp::OneOfOption, U16(100 + value), flags, EFI_IFR_TYPE_NUM_SIZE_8, value);
}

Ifr Goto(uint16_t form) { return Question(IfrOp::Ref, {0, 0xFFFF, 0}, form); }

Ifr Equals(uint16_t question, uint16_t value) { return Op(IfrOp::EqIdVal, question, value); }

Ifr Form(uint16_t id, const Ifr& body) { return Op(IfrOp::Form, id, TextId(u"Help"))(body); }

Ifr EfiVarstore(uint16_t id, const Guid& guid, std::string_view name, uint16_t size) {
  return RawOp(IfrOp::VarstoreEfi,
               ByteWriter().U16(id).Write(guid).U32(3).U16(size).AsciiString(name).bytes());
}

Ifr BufferVarstore(uint16_t id, const Guid& guid, std::string_view name, uint16_t size) {
  return RawOp(IfrOp::Varstore,
               ByteWriter().Write(guid).U16(id).U16(size).AsciiString(name).bytes());
}

Ifr FormSet(const Ifr& body, const Guid& guid, const Guid& form_class) {
  const Ifr header = Op(IfrOp::FormSet, guid, TextId(u"Title"), TextId(u"Help"), U8(1), form_class);
  return header(EfiVarstore(1, guid, "Sample") + body);
}

}  // namespace tests
