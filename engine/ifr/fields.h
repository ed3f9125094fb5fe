#pragma once

#include "engine/ifr/opcode.h"

// The properties of statements and questions. Each is 0 for an opcode that does not have it.

namespace engine {

// True for the opcodes that begin with an EFI_IFR_QUESTION_HEADER.
bool IsQuestion(IfrOp code);

// Of a question.
uint16_t GetQuestionId(Opcode opcode);

// Of a question or reset button; not of a text or subtitle, for which see ControlRecord::prompt.
EFI_STRING_ID GetPromptStringId(Opcode opcode);
EFI_STRING_ID GetHelpStringId(Opcode opcode);
// Of a form, subtitle or form set.
EFI_STRING_ID GetTitleStringId(Opcode opcode);
// The text that a text statement shows in the value column.
EFI_STRING_ID GetSecondTextStringId(Opcode opcode);

// A numeric's limits; for a string or password, those of its length in characters.
uint64_t GetQuestionMinimum(Opcode opcode);
uint64_t GetQuestionMaximum(Opcode opcode);
uint64_t GetQuestionStep(Opcode opcode);

// The bytes that the answer takes in its variable. 0 for an ordered list, whose width depends on
// its options: see GetStorageWidth.
size_t GetQuestionWidth(Opcode opcode);

enum class NumberFormat : uint8_t {
  Signed = EFI_IFR_DISPLAY_INT_DEC,
  Unsigned = EFI_IFR_DISPLAY_UINT_DEC,
  Hexadecimal = EFI_IFR_DISPLAY_UINT_HEX,
};

// Hexadecimal for anything but a numeric.
NumberFormat GetNumberFormat(Opcode opcode);

enum class DateTimeStorage : uint8_t {
  Variable = 0x00,
  Clock = 0x10,
  WakeUpTimer = 0x20,
  Unknown = 0x30,
};

// Variable for anything but a date or time.
DateTimeStorage GetDateTimeStorage(Opcode opcode);

// The bytes of a value of an EFI_IFR_TYPE_; 0 for the types without a fixed size.
size_t GetValueTypeWidth(uint8_t type);

// The size of the value of a one-of option: that of a number, or else one byte.
size_t GetOptionValueWidth(Opcode option);

// Like GetQuestionWidth, but an ordered list takes its containers times the size of an option.
size_t GetStorageWidth(Opcode opcode);

// The bytes of a condition's or check's whole scope, itself and its End included.
size_t GetScopeLength(Opcode opcode);

}  // namespace engine
