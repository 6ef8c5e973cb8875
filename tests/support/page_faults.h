#pragma once
// The page faults the calling thread took so far: a drawing whose pages are mapped ahead takes
// none where a fresh one takes one for each page it touches.
#include <sys/resource.h>

namespace testsupport {

inline long PageFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace testsupport
