/*
 * Fixes glibc's mmap threshold at 9 MiB, which also stops it growing.
 */
#include "platform/runtime/memory_return.h"

#include <malloc.h>

namespace platform {

void ReturnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 9 << 20); }

}  // namespace platform
