#pragma once

// The mainboard and the firmware release that this build is for.
namespace settings {

inline constexpr char kBoardModel[] = "KR350-PLUS";

// The version is shown as these two parts, one after the other.
inline constexpr char kFirmwareVersionMajor[] = "01";
inline constexpr char kFirmwareVersionMinor[] = "04";
inline constexpr char kFirmwareDate[] = "11/20/2026";

}  // namespace settings
