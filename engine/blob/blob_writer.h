#pragma once

#include "engine/blob/setup_data_blob.h"

namespace engine {

// The stored form that ParseSetupDataBlob reads. Names are cut to what a record holds.
Bytes WriteSetupDataBlob(const SetupDataBlob& blob);

}  // namespace engine
