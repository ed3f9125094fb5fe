#pragma once

// What the controls of the fan page show and do.

#include <span>

#include "protocols/fan_table.h"
#include "uefi/types.h"

namespace frontend {

struct FanDescriptor {
  FanId id;
  StringId name;
};

std::span<const FanDescriptor> FanDescriptorTable();

// Its place in that table, and its published curves.
size_t CurrentFan();
const FanTable& CurrentFanTable();

// While the focus is among the fans, the editor waits, greyed, for one of them to be chosen.
bool IsFanEditorActive();
void OnFanButtonFocus(bool gained);
void SelectFan(size_t place);

void SelectFanProfile(FanProfile profile);
void SelectFanVariant(FanVariant variant);

// The manual curve and the stop flag take effect only when they are applied.
bool IsFanStopEnabled();
void ToggleFanStop();
void OnFanCurveChanged();
bool HasFanEdits();
void ApplyFanCurve();
void UndoFanCurve();

void OptimizeAllFans();
void LeaveCoolixPage();

}  // namespace frontend
