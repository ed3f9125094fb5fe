#pragma once

// Where this board's processors keep the value of each question, by the string id of its prompt.

#include <span>

#include "protocols/board_readings.h"

namespace frontend {

struct TimingField {
  EFI_STRING_ID prompt;
  uint32_t address;
  uint8_t shift;
  uint32_t mask;
  // For a register that holds both channels: how much higher the second one lies.
  uint8_t channel_b_shift = 0;
  uint8_t bias = 0;
};

// clang-format off
inline constexpr TimingField kDctTimingTable[] = {
    {2022, 0xC2200, 0, 0x1F},    {2024, 0xC2200, 8, 0x1F},    {2026, 0xC2200, 16, 0x1F},
    {2028, 0xC2200, 24, 0x3F},   {2030, 0xC2204, 0, 0x7F},    {2107, 0xC2204, 24, 0xF},
    {2109, 0xC2204, 8, 0xF},     {2115, 0xC2204, 12, 0xF},    {2032, 0xC220C, 8, 0xF},
    {2117, 0xC220C, 12, 0xF},    {2105, 0xC220C, 0, 0x1F},    {2111, 0xC222C, 0, 0x1F},
    {2113, 0xC2204, 16, 0x3F},   {2127, 0xC2218, 30, 0x3},    {2129, 0xC2218, 24, 0xF},
    {2131, 0xC2218, 16, 0xF},    {2133, 0xC2218, 8, 0xF},     {2135, 0xC2218, 0, 0xF},
    {2137, 0xC221C, 28, 0xF},    {2139, 0xC221C, 24, 0xF},    {2141, 0xC221C, 16, 0x1F},
    {2143, 0xC221C, 8, 0x1F},    {2170, 0xC2214, 16, 0xF},    {2172, 0xC2214, 8, 0xF},
    {2174, 0xC2214, 0, 0xF},     {2176, 0xC220C, 20, 0x7FF},  {2168, 0xC2094, 15, 0x1},
    {2178, 0xC2208, 20, 0x3FF},  {2180, 0xC2208, 0, 0xFFFF},  {2182, 0xC2220, 8, 0x3F},
    {2184, 0xC2220, 0, 0xF},     {2186, 0xC2224, 24, 0xFF},   {2188, 0xC2224, 8, 0xF},
    {2190, 0xC2224, 0, 0x1F},    {2196, 0xC222C, 24, 0xFF},
    {.prompt = 2068, .address = 0xC2094, .shift = 20, .mask = 0x1, .bias = 1},
    {.prompt = 2034, .address = 0xC22A0, .shift = 0, .mask = 0x7FF, .channel_b_shift = 16},
    {.prompt = 2192, .address = 0xC2228, .shift = 0, .mask = 0xFF, .channel_b_shift = 8},
};

inline constexpr TimingField kUmcTimingTable[] = {
    {2022, 0x204, 0, 0x3F},      {2026, 0x208, 16, 0x3F},     {2028, 0x204, 8, 0x7F},
    {2145, 0x204, 16, 0x3F},     {2147, 0x204, 24, 0x3F},     {2115, 0x20C, 8, 0x1F},
    {2109, 0x20C, 0, 0x1F},      {2198, 0x208, 0, 0xFF},      {2200, 0x20C, 0, 0x1F},
    {2202, 0x20C, 8, 0x1F},      {2204, 0x210, 0, 0x7F},      {2206, 0x214, 8, 0x1F},
    {2208, 0x214, 16, 0x7F},     {2210, 0x218, 0, 0x7F},      {2212, 0x21C, 20, 0xFFF},
    {2214, 0x220, 24, 0xF},      {2216, 0x224, 24, 0xF},      {2218, 0x260, 0, 0x7FF},
    {2220, 0x260, 11, 0x7FF},    {2222, 0x260, 22, 0x3FF},    {2224, 0x214, 0, 0x3F},
    {2226, 0x20C, 24, 0x1F},     {2228, 0x228, 8, 0x1F},      {2230, 0x228, 0, 0xF},
    {2232, 0x224, 16, 0xF},      {2234, 0x224, 8, 0xF},       {2236, 0x224, 0, 0xF},
    {2238, 0x220, 16, 0xF},      {2240, 0x220, 8, 0xF},       {2242, 0x220, 0, 0xF},
    {2244, 0x254, 24, 0x1F},
};
// clang-format on

struct Resistance {
  uint8_t code;
  const char16_t* ohms;
};

inline constexpr Resistance kDriveStrengths[] = {
    {1, u"  120"}, {3, u"   60"}, {7, u"   40"}, {15, u"   30"}, {31, u"   24"}, {63, u"   20"},
};

inline constexpr Resistance kDataTerminations[] = {
    {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},  {13, u"   96"},
    {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},  {52, u"   48"},
    {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"}, {117, u"   32"},
    {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"},
};

// An indirect register.
struct TerminationField {
  EFI_STRING_ID prompt;
  uint32_t index;
  uint32_t mask;
  std::span<const Resistance> values;
};

inline constexpr TerminationField kDctTerminationTable[] = {
    {2070, 0x3041, 0x3F, kDriveStrengths},    {2071, 0x209041, 0x3F, kDriveStrengths},
    {2072, 0x4041, 0x3F, kDriveStrengths},    {2073, 0x102041, 0x3F, kDriveStrengths},
    {2074, 0x10041, 0x7F, kDataTerminations}, {2075, 0x18041, 0x7F, kDataTerminations},
    {2076, 0x1B04D, 0xF, kDataTerminations},
};

struct VoltageReadout {
  EFI_STRING_ID prompt;
  Guid protocol;
};

inline constexpr VoltageReadout kVoltageReadoutTable[] = {
    {1855, VOLTAGE_READOUT_PROTOCOL::kCore},
    {1881, VOLTAGE_READOUT_PROTOCOL::kSoc},
    {1954, VOLTAGE_READOUT_PROTOCOL::kMemory},
    {1957, VOLTAGE_READOUT_PROTOCOL::kChipset},
    {1960, VOLTAGE_READOUT_PROTOCOL::kChipsetIo},
    {1979, VOLTAGE_READOUT_PROTOCOL::kVddpStandby},
    {1963, VOLTAGE_READOUT_PROTOCOL::kPll},
    {1967, VOLTAGE_READOUT_PROTOCOL::kMemoryTermination},
    {1975, VOLTAGE_READOUT_PROTOCOL::kMemoryVpp},
    {1977, VOLTAGE_READOUT_PROTOCOL::kVddp},
};

}  // namespace frontend
