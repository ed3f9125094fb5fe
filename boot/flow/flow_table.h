#pragma once

// What each boot-flow code asks of the flow.

#include "boot/flow/boot_flow_state.h"

namespace boot {

enum class FlowStart { WaitForKeys, SkipWait, ForbidBoot };

// Carries out the code in TPMBootFlow or else BootFlow, before the wait for keys.
FlowStart ProcessBootFlowStart();

enum class FlowFailure { GiveUp, TryAgain };

// The same after every boot option has failed. It may boot the default media.
FlowFailure ProcessBootFlowFailure();

EFI_STATUS WriteBootFlowCode(BootFlowCode code);

}  // namespace boot
