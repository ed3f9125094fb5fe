#pragma once

#include "uefi/types.h"

// The internal forms representation: the byte code in which drivers describe their forms.

enum class IfrOp : uint8_t {
  None = 0x00,
  Form = 0x01,
  Subtitle = 0x02,
  Text = 0x03,
  Image = 0x04,
  OneOf = 0x05,
  Checkbox = 0x06,
  Numeric = 0x07,
  Password = 0x08,
  OneOfOption = 0x09,
  SuppressIf = 0x0A,
  Locked = 0x0B,
  Action = 0x0C,
  ResetButton = 0x0D,
  FormSet = 0x0E,
  Ref = 0x0F,
  NoSubmitIf = 0x10,
  InconsistentIf = 0x11,
  EqIdVal = 0x12,
  EqIdId = 0x13,
  EqIdValList = 0x14,
  And = 0x15,
  Or = 0x16,
  Not = 0x17,
  Rule = 0x18,
  GrayOutIf = 0x19,
  Date = 0x1A,
  Time = 0x1B,
  String = 0x1C,
  Refresh = 0x1D,
  DisableIf = 0x1E,
  Animation = 0x1F,
  ToLower = 0x20,
  ToUpper = 0x21,
  Map = 0x22,
  OrderedList = 0x23,
  Varstore = 0x24,
  VarstoreNameValue = 0x25,
  VarstoreEfi = 0x26,
  VarstoreDevice = 0x27,
  Version = 0x28,
  End = 0x29,
  Match = 0x2A,
  Get = 0x2B,
  Set = 0x2C,
  Read = 0x2D,
  Write = 0x2E,
  Equal = 0x2F,
  NotEqual = 0x30,
  GreaterThan = 0x31,
  GreaterEqual = 0x32,
  LessThan = 0x33,
  LessEqual = 0x34,
  BitwiseAnd = 0x35,
  BitwiseOr = 0x36,
  BitwiseNot = 0x37,
  ShiftLeft = 0x38,
  ShiftRight = 0x39,
  Add = 0x3A,
  Subtract = 0x3B,
  Multiply = 0x3C,
  Divide = 0x3D,
  Modulo = 0x3E,
  RuleRef = 0x3F,
  QuestionRef1 = 0x40,
  QuestionRef2 = 0x41,
  Uint8 = 0x42,
  Uint16 = 0x43,
  Uint32 = 0x44,
  Uint64 = 0x45,
  True = 0x46,
  False = 0x47,
  ToUint = 0x48,
  ToString = 0x49,
  ToBoolean = 0x4A,
  Mid = 0x4B,
  Find = 0x4C,
  Token = 0x4D,
  StringRef1 = 0x4E,
  StringRef2 = 0x4F,
  Conditional = 0x50,
  QuestionRef3 = 0x51,
  Zero = 0x52,
  One = 0x53,
  Ones = 0x54,
  Undefined = 0x55,
  Length = 0x56,
  Dup = 0x57,
  This = 0x58,
  Span = 0x59,
  Value = 0x5A,
  Default = 0x5B,
  DefaultStore = 0x5C,
  FormMap = 0x5D,
  Catenate = 0x5E,
  Guid = 0x5F,
  Security = 0x60,
  ModalTag = 0x61,
  RefreshId = 0x62,
  WarningIf = 0x63,
  Match2 = 0x64,
};

// Which member of an EFI_IFR_TYPE_VALUE is meant.
inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_8 = 0;
inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_16 = 1;
inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_32 = 2;
inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_64 = 3;
inline constexpr uint8_t EFI_IFR_TYPE_BOOLEAN = 4;
inline constexpr uint8_t EFI_IFR_TYPE_TIME = 5;
inline constexpr uint8_t EFI_IFR_TYPE_DATE = 6;
inline constexpr uint8_t EFI_IFR_TYPE_STRING = 7;
inline constexpr uint8_t EFI_IFR_TYPE_OTHER = 8;
inline constexpr uint8_t EFI_IFR_TYPE_UNDEFINED = 9;
inline constexpr uint8_t EFI_IFR_TYPE_ACTION = 10;
inline constexpr uint8_t EFI_IFR_TYPE_BUFFER = 11;
inline constexpr uint8_t EFI_IFR_TYPE_REF = 12;

// EFI_IFR_QUESTION_HEADER::Flags.
inline constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
inline constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
inline constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;

// EFI_IFR_NUMERIC::Flags, which a one-of shares.
inline constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;
inline constexpr uint8_t EFI_IFR_DISPLAY = 0x30;
inline constexpr uint8_t EFI_IFR_DISPLAY_INT_DEC = 0x00;
inline constexpr uint8_t EFI_IFR_DISPLAY_UINT_DEC = 0x10;
inline constexpr uint8_t EFI_IFR_DISPLAY_UINT_HEX = 0x20;

inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;

// EFI_IFR_DATE_TIME::Flags: the bits that say where the value is kept.
inline constexpr uint8_t EFI_QF_DATE_TIME_STORAGE = 0x30;

// EFI_IFR_GUID_CLASS::ExtendOpCode.
inline constexpr uint8_t EFI_IFR_EXTEND_OP_CLASS = 3;
inline constexpr uint8_t EFI_IFR_EXTEND_OP_SUBCLASS = 4;

inline constexpr Guid kPlatformSetupFormSetGuid{"93039971-8545-4B04-B45E-32EB8326040E"};
inline constexpr Guid kDriverHealthFormSetGuid{"F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"};
inline constexpr Guid kUserCredentialFormSetGuid{"337F4407-5AEE-4B83-B2A7-4EADCA3088CD"};
inline constexpr Guid kStandardFormMapGuid{"3BD2F4EC-E524-46E4-A9D8-510117425562"};

#pragma pack(push, 1)

struct EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};

struct EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};

struct EFI_HII_REF {
  uint16_t QuestionId;
  uint16_t FormId;
  Guid FormSetGuid;
  EFI_STRING_ID DevicePath;
};

// A question's value as a driver's callback sees it. `EFI_IFR_TYPE_VALUE value{}` is all zero.
union EFI_IFR_TYPE_VALUE {
  uint8_t buffer[sizeof(EFI_HII_REF)];
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  uint8_t b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
  EFI_HII_REF ref;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

// Each structure below is the fixed part of an opcode; a comment names what follows it.

struct EFI_IFR_OP_HEADER {
  IfrOp OpCode;
  uint8_t Length : 7;  // Header included.
  uint8_t Scope : 1;   // The opcodes up to the matching End belong to this one.
};
static_assert(sizeof(EFI_IFR_OP_HEADER) == 2);

struct EFI_IFR_STATEMENT_HEADER {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};

struct EFI_IFR_QUESTION_HEADER {
  EFI_IFR_STATEMENT_HEADER Statement;
  uint16_t QuestionId;
  uint16_t VarStoreId;
  uint16_t VarStoreInfo;  // An offset, or the string id of a name in a name/value store.
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_QUESTION_HEADER) == 13);

struct EFI_IFR_FORM_SET {
  EFI_IFR_OP_HEADER Header;
  Guid FormSetGuid;
  EFI_STRING_ID FormSetTitle;
  EFI_STRING_ID Help;
  uint8_t Flags;  // The low two bits count the class GUIDs that follow.
};
static_assert(sizeof(EFI_IFR_FORM_SET) == 23);

struct EFI_IFR_FORM {
  EFI_IFR_OP_HEADER Header;
  uint16_t FormId;
  EFI_STRING_ID FormTitle;
};

// Followed by one or more methods.
struct EFI_IFR_FORM_MAP {
  EFI_IFR_OP_HEADER Header;
  uint16_t FormId;
};

struct EFI_IFR_FORM_MAP_METHOD {
  EFI_STRING_ID MethodTitle;
  Guid MethodIdentifier;
};
static_assert(sizeof(EFI_IFR_FORM_MAP_METHOD) == 18);

// Followed by the name in ASCII.
struct EFI_IFR_VARSTORE {
  EFI_IFR_OP_HEADER Header;
  Guid VendorGuid;
  uint16_t VarStoreId;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE) == 22);

struct EFI_IFR_VARSTORE_NAME_VALUE {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  Guid VendorGuid;
};

// Followed by the name in ASCII.
struct EFI_IFR_VARSTORE_EFI {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  Guid VendorGuid;
  uint32_t Attributes;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE_EFI) == 26);

struct EFI_IFR_VARSTORE_DEVICE {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
};

struct EFI_IFR_TEXT {
  EFI_IFR_STATEMENT_HEADER Statement;
  EFI_STRING_ID TextTwo;
};

struct EFI_IFR_RESET_BUTTON {
  EFI_IFR_STATEMENT_HEADER Statement;
  uint16_t DefaultId;
};

// Also a one-of. Followed by the minimum, maximum and step, each of the size that Flags gives.
struct EFI_IFR_NUMERIC {
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};

struct EFI_IFR_CHECKBOX {
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};

struct EFI_IFR_DATE_TIME {
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};

struct EFI_IFR_PASSWORD {
  EFI_IFR_QUESTION_HEADER Question;
  uint16_t MinSize;
  uint16_t MaxSize;
};

struct EFI_IFR_STRING {
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t MinSize;
  uint8_t MaxSize;
  uint8_t Flags;
};

struct EFI_IFR_ORDERED_LIST {
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t MaxContainers;
  uint8_t Flags;
};

// QuestionConfig is optional.
struct EFI_IFR_ACTION {
  EFI_IFR_QUESTION_HEADER Question;
  EFI_STRING_ID QuestionConfig;
};

// The longest form; the opcode may end after any member.
struct EFI_IFR_REF {
  EFI_IFR_QUESTION_HEADER Question;
  uint16_t FormId;
  uint16_t QuestionId;
  Guid FormSetId;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_REF) == 35);

// Followed by a value of the given type.
struct EFI_IFR_ONE_OF_OPTION {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Option;
  uint8_t Flags;
  uint8_t Type;
};

// Followed by a value of the given type, or by a scope that holds a Value expression.
struct EFI_IFR_DEFAULT {
  EFI_IFR_OP_HEADER Header;
  uint16_t DefaultId;
  uint8_t Type;
};

struct EFI_IFR_REFRESH {
  EFI_IFR_OP_HEADER Header;
  uint8_t RefreshInterval;  // In seconds.
};

struct EFI_IFR_REFRESH_ID {
  EFI_IFR_OP_HEADER Header;
  Guid RefreshEventGroupId;
};

// InconsistentIf and NoSubmitIf.
struct EFI_IFR_CHECK {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Error;
};

// Rule and RuleRef.
struct EFI_IFR_RULE {
  EFI_IFR_OP_HEADER Header;
  uint8_t RuleId;
};

// Followed by data that the GUID's owner defines.
struct EFI_IFR_GUID {
  EFI_IFR_OP_HEADER Header;
  Guid Identifier;
};

// The extension that gives a form set its class or subclass.
struct EFI_IFR_GUID_CLASS {
  EFI_IFR_GUID Extension;
  uint8_t ExtendOpCode;
  uint16_t Class;
};

struct EFI_IFR_EQ_ID_VAL {
  EFI_IFR_OP_HEADER Header;
  uint16_t QuestionId;
  uint16_t Value;
};

struct EFI_IFR_EQ_ID_ID {
  EFI_IFR_OP_HEADER Header;
  uint16_t QuestionId1;
  uint16_t QuestionId2;
};

// Followed by ListLength 16-bit values.
struct EFI_IFR_EQ_ID_VAL_LIST {
  EFI_IFR_OP_HEADER Header;
  uint16_t QuestionId;
  uint16_t ListLength;
};

// Both members are optional.
struct EFI_IFR_QUESTION_REF3 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
  Guid FormSetGuid;
};

// Get and Set.
struct EFI_IFR_GET_SET {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  uint16_t VarStoreInfo;
  uint8_t VarStoreType;
};

#pragma pack(pop)
