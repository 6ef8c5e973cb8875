#pragma once
// How freed memory goes back to the system.

namespace platform {

// Blocks of a megabyte or more get pages of their own, given back when freed: the allocator's own
// threshold grows with each large block freed, after which such blocks would stay in its heaps.
void ReturnLargeBlocksWhenFreed();

}  // namespace platform
