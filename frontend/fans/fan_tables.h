#pragma once

// The curves of every fan that setup controls: built from the working copies of Coolix and
// CoolixConfig, and published as COOLIX_FAN_DATA_PROTOCOL.

#include "protocols/coolix_fan_data.h"
#include "uefi/status.h"

namespace frontend {

// Both round to the nearest.
constexpr uint32_t PercentToDuty(uint32_t percent) { return (percent * kFullDuty + 50) / 100; }
constexpr uint32_t DutyToPercent(uint32_t duty) { return (duty * 100 + kFullDuty / 2) / kFullDuty; }

// Builds the tables afresh and installs the protocol once more, so that its listeners run.
// EFI_NOT_FOUND, with the tables left as they are, without the two working copies.
EFI_STATUS CoolixInit();

// The published table of one of the three fans.
const FanTable& FanSlot(FanId fan);

// Programs the controller at once; the setting is stored by the next save. `points` and `stop`
// count for the manual profile only.
void ApplyFanSetting(FanId fan, FanProfile profile, const FanCurve& points, FanVariant variant,
                     bool stop);

// Switches the header's output, and publishes the fan's table for that variant.
void SetFanVariant(FanId fan, FanVariant variant);

// Starts the curve at `base`, and keeps its points in order, apart and at most at 75 degrees.
void NormalizeManualTemps(std::array<uint32_t, FanCurve::kPoints>& temperatures, uint8_t base);

// Has the board's fan firmware calibrate every fan. CoolixInit then finds the results.
void SignalFanOptimization();

}  // namespace frontend
