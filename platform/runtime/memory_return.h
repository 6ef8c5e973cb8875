#pragma once
// How freed memory goes back to the system.

namespace platform {

// Blocks larger than a full-HD frame get pages of their own, given back when freed: the allocator's
// own threshold grows with each large block freed, after which such blocks would stay in its heaps.
// Smaller ones (a zoom's frames, a reduced picture) come from the heap, where the next picture's
// find their pages still mapped: fresh pages fault in one by one, which under a hypervisor costs
// more than the scaling.
void ReturnLargeBlocksWhenFreed();

}  // namespace platform
