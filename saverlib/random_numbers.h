#pragma once
// The generator behind every random choice of the show: a subtractive lagged generator with a
// shuffle table, seeded from a text, so a given seed always replays the same show.
#include "saverlib/random_state.h"

#include <cstdint>
#include <string_view>

namespace saver {

// Seeds the generator; only the first 86 characters of text count. The start-up passes date,
// time and seconds since midnight; text is ASCII.
void SeedRandom(RandomState& random, std::string_view text);

// The next value, 0 to 999,999,999. A state that was never seeded draws as seeded with the empty
// text.
std::int32_t NextRandom(RandomState& random);

// A value from lo to hi; hi must not be below lo.
std::int16_t RandomBetween(RandomState& random, std::int16_t lo, std::int16_t hi);

// "RESET" prepares a deck of the values 0 to n - 1 and returns 0; any other command draws one of
// the remaining values, or refills the deck with n and returns 0 when none remains.
std::int16_t DrawFromDeck(RandomState& random, std::string_view command, std::int16_t n);

// Fills BlockCellX/BlockCellY with a grid of drop positions half a block apart, row by row from
// the bottom edge (y = height) upward, and returns the number of cells. A block of 0 or less, or
// a grid too large to count in 16 bits, gives no cells.
std::int16_t BuildBlockGrid(RandomState& random, std::int32_t block, std::int32_t width, std::int32_t height);

}  // namespace saver
