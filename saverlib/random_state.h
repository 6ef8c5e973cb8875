#pragma once
// The engine's own random generator and the Rain Drops tables beside it.
#include <array>
#include <cstdint>
#include <vector>

namespace saver {

struct RandomState {
    // Entries 1 to 55 the lagged table, 56 to 97 the shuffle table, 98 and 99 the two lag
    // indexes, 100 the last output; At() keeps the 1-based numbering of the algorithm.
    std::array<std::int32_t, 100> values{};
    std::int32_t& At(int index) { return values[static_cast<std::size_t>(index - 1)]; }

    // The no-repeat deck: slots 0 to DeckRemaining - 1 hold the values not drawn yet.
    std::vector<std::int16_t> DeckSlots;
    std::int16_t DeckRemaining = 0;

    // Drop positions of the last block grid, one entry per cell.
    std::vector<std::int32_t> BlockCellX;
    std::vector<std::int32_t> BlockCellY;
};

}  // namespace saver
