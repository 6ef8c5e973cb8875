#pragma once
// Display times above 60 s run on a 60-second timer: the timer keeps its interval (ms) and the
// remaining milliseconds as text (rest); its owner keeps the whole time (total) and started.
#include <cstdint>
#include <string>

namespace saver {

// seconds becomes the first interval in ms; rest the milliseconds left after it ("" when none).
void SplitDelay(std::int32_t& seconds, std::string& rest);

// One tick of the display timer: 1 when the display time is over, else 0.
int DelayElapsed(std::int32_t& total, std::int16_t& started, std::int32_t& ms, std::string& rest);

// The next step of a long display time.
int NextDelayStep(std::int32_t total, std::int32_t& ms, std::string& rest);

}  // namespace saver
