#pragma once

#include "frontend/tree/layout.h"

namespace frontend {

enum class DashboardNode {
  Reading,  // By DashboardReading.
  FanIcon,  // The same.
  Temperature,
  TemperatureGraph,
  MemoryProfile,
  MemoryProfileName,
  FanGraph,
  CoolixButton,
  ChoicesColumn,  // Holds all of the following.
  TuningPicture,
  TuningKnob,
  TuningName,
  PreviousTuning,
  NextTuning,
  ExpandBootList,
  BootList,
  BootEntry,  // By option number.
  BootMenuButton,
};

// The graph of the processor fan's curve, and the room around the plot in it.
inline constexpr int kFanPlotWidth = 276;
inline constexpr int kFanPlotHeight = 118;
inline constexpr int kFanPlotMargin = 4;

// The choices column is left empty.
Layout PexoDashboard();

// The tuning choice and the boot priority, or only the latter when that is expanded.
Layout BuildChoicesColumn();

}  // namespace frontend
