#pragma once

#include "base/guid.h"

// The stage signals through which other drivers follow what happens to setup's answers.
namespace boot {

inline constexpr Guid kAfterDiscardStage{"AD138458-C1BF-4D2A-A806-6DFDA004024F"};
inline constexpr Guid kDefaultsLoadedStage{"855FBEB3-0535-4A69-9B6C-2A90E5739707"};
inline constexpr Guid kBeforeSaveStage{"F7AE935C-E0CF-42C6-A634-E92D73AEB107"};
inline constexpr Guid kAfterSaveStage{"D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"};
inline constexpr Guid kBootOrderChangedStage{"1B6BC809-C986-4937-934F-1EA58622FE50"};

}  // namespace boot
