/*
 * Cuts a long display time into steps of at most 60 s, with the remaining milliseconds kept as
 * decimal text between ticks.
 */
#include "saverlib/display_delay.h"

#include "platform/runtime/number_text.h"

namespace saver {

namespace {

constexpr std::int32_t kStepMs = 60000;

}  // namespace

void SplitDelay(std::int32_t& seconds, std::string& rest) {
    if (seconds <= 60) {
        seconds *= 1000;
        rest.clear();
        return;
    }
    rest = platform::NumberText(static_cast<std::int64_t>(seconds) * 1000 - kStepMs);
    seconds = kStepMs;
}

// total is set once, at the first tick, to rest + 60000, the whole time in ms.
int DelayElapsed(std::int32_t& total, std::int16_t& started, std::int32_t& ms, std::string& rest) {
    if (rest.empty()) return 1;
    if (started == 0) {
        total = platform::LeadingNumber(rest) + kStepMs;
        started = -1;
    }
    return NextDelayStep(total, ms, rest) == 0 ? 0 : 1;
}

// Traced from SplitDelay(150): rest "90000" gives ms 60000 and rest "30000", then ms 30000 and
// rest "0", then a return of 1 with rest back at "90000" for the next display.
int NextDelayStep(std::int32_t total, std::int32_t& ms, std::string& rest) {
    if (rest.empty()) return 1;
    const std::int32_t left = platform::LeadingNumber(rest);
    if (left != 0) {
        if (left >= kStepMs) {
            rest = platform::NumberText(left - kStepMs);
            ms = kStepMs;
        } else {
            ms = left;
            rest.assign(1, '0');  // assigning the literal trips a false -Wrestrict in GCC 12
        }
        return 0;
    }
    ms = kStepMs;
    rest = platform::NumberText(total - kStepMs);
    return 1;
}

}  // namespace saver
