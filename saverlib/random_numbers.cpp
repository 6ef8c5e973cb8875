/*
 * Runs the show's random generator over a 1-based state of 100 entries. SeedRandom fills the
 * tables from a padded seed text and sets the lag indexes. NextRandom subtracts one lagged entry
 * from another modulo one billion and passes the difference through a shuffle table.
 * RandomBetween, DrawFromDeck and the replayable show all depend on the same RandomState being
 * passed to every call.
 */
#include "saverlib/random_numbers.h"

#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <string>

namespace saver {

namespace {

constexpr std::int32_t kModulus = 1000000000;
constexpr int kLagTableSize = 55;
constexpr int kSeededSize = 97;
constexpr int kShuffleSize = 42;
constexpr int kShuffleOffset = 56;
constexpr int kFirstLag = 98;
constexpr int kSecondLag = 99;
constexpr int kLastOutput = 100;

// Lag indexes count down and wrap from 1 back to the top of their table.
int CountDown(int index, int top) { return index == 1 ? top : index - 1; }

bool IsLagIndex(std::int32_t index) { return index >= 1 && index <= kLagTableSize; }

// Differences of the generator; a seed text outside ASCII could leave the 32-bit range, which
// then wraps instead of being undefined.
std::int32_t Difference(std::int32_t a, std::int32_t b) {
    // The subtraction is widened to 64 bits, and one add brings a negative result back into range:
    // 3 - 10 gives 999,999,993.
    std::int64_t d = std::int64_t{a} - b;
    if (d < 0) d += kModulus;
    return static_cast<std::int32_t>(d);
}

}  // namespace

void SeedRandom(RandomState& random, std::string_view text) {
    // The prefix is 11 characters and the padding 86, so the string is always at least 97 long and
    // the cut keeps exactly 97. An empty text seeds from the prefix and spaces alone.
    const std::string s = ("Abracadabra" + std::string(text) + std::string(86, ' ')).substr(0, kSeededSize);
    for (int i = 1; i <= kSeededSize; ++i) {
        const std::int64_t code = static_cast<unsigned char>(s[static_cast<std::size_t>(i - 1)]);
        random.At(i) = static_cast<std::int32_t>(code * 8171717 + i * 997);
    }
    int a = 12, b = kSeededSize;
    // a starts at 12 and b at 97, and both wrap the same way, so b stays 85 entries ahead of a
    // (modulo 97) on every round.
    for (int round = 0; round < 997; ++round) {
        random.At(b) = Difference(random.At(b), random.At(a));
        a = CountDown(a, kSeededSize);
        b = CountDown(b, kSeededSize);
    }
    random.At(kFirstLag) = 55;
    random.At(kSecondLag) = 24;
    random.At(kLastOutput) = 77;
}

std::int32_t NextRandom(RandomState& random) {
    // A state that was never seeded (or was damaged) has lag indexes outside the table; it starts
    // over as seeded with the empty text rather than reading outside it.
    if (!IsLagIndex(random.At(kFirstLag)) || !IsLagIndex(random.At(kSecondLag))) SeedRandom(random, "");
    const int i1 = random.At(kFirstLag);
    const int i2 = random.At(kSecondLag);
    const std::int32_t d = Difference(random.At(i1), random.At(i2));
    random.At(i1) = d;
    random.At(kFirstLag) = CountDown(i1, kLagTableSize);
    random.At(kSecondLag) = CountDown(i2, kLagTableSize);
    // j falls in 56 to 97, the shuffle table. The previous output picks a slot, that slot's old
    // value becomes the new output, and the fresh difference takes its place.
    const int j = random.At(kLastOutput) % kShuffleSize + kShuffleOffset;
    random.At(kLastOutput) = random.At(j);
    random.At(j) = d;
    return random.At(kLastOutput);
}

std::int16_t RandomBetween(RandomState& random, std::int16_t lo, std::int16_t hi) {
    const std::int32_t span = std::int32_t{hi} - lo + 1;
    return static_cast<std::int16_t>(lo + NextRandom(random) % span);
}

std::int16_t DrawFromDeck(RandomState& random, std::string_view command, std::int16_t n) {
    std::int16_t& r = random.DeckRemaining;
    if (command != "RESET" && r > 0) {
        auto& slots = random.DeckSlots;
        const auto k = static_cast<std::size_t>(RandomBetween(random, 0, static_cast<std::int16_t>(r - 1)));
        const auto last = static_cast<std::size_t>(r - 1);
        // Swapping the pick to the end of the undrawn part and then shrinking that part keeps
        // drawn values out. With slots {0,1,2} and k 0, the deck becomes {2,1,0}, 0 is returned,
        // and only 2 and 1 remain.
        std::swap(slots[k], slots[last]);
        --r;
        return slots[last];
    }
    // A negative n gives an empty deck, but DeckRemaining still takes n, so the next draw refills
    // instead of drawing.
    random.DeckSlots.resize(static_cast<std::size_t>(std::max<std::int16_t>(n, 0)));
    std::iota(random.DeckSlots.begin(), random.DeckSlots.end(), std::int16_t{0});
    r = n;
    return 0;
}

std::int16_t BuildBlockGrid(RandomState& random, std::int32_t block, std::int32_t width, std::int32_t height) {
    random.BlockCellX.clear();
    random.BlockCellY.clear();
    if (block <= 0) return 0;
    const double half = block / 2.0;
    std::optional<std::int16_t> rows = platform::NearestWithin<std::int16_t>(height / half);
    std::optional<std::int16_t> cols = platform::NearestWithin<std::int16_t>(width / half);
    if (!rows || !cols) return 0;
    if (*rows == 0) rows = 1;
    if (*cols == 0) cols = 1;
    // Negative counts skip this test, and the loops below then run zero times. Example: block 20,
    // width 100 and height 60 give half 10, 10 columns and 6 rows, so 7 x 11 = 77 cells.
    if (*rows >= 0 && *cols >= 0 &&
        (std::int64_t{*rows} + 1) * (std::int64_t{*cols} + 1) > std::numeric_limits<std::int16_t>::max())
        return 0;
    for (int j = 0; j <= *rows; ++j) {
        for (int k = 0; k <= *cols; ++k) {
            random.BlockCellX.push_back(platform::NearestLong(half * k));
            random.BlockCellY.push_back(platform::NearestLong(height - half * j));
        }
    }
    return static_cast<std::int16_t>(random.BlockCellX.size());
}

}  // namespace saver
