#pragma once

namespace platform {

// Gives the heap's slabs back to the pool, when the image is about to be unloaded.
void ReleaseHeap();

}  // namespace platform
