/*
 * Tests the seeded random generator. SeedRandom fills a table from text, NextRandom draws values
 * from 0 to 999999999, RandomBetween maps draws onto an inclusive range, DrawFromDeck deals a
 * shuffled deck of values, and BuildBlockGrid lays out a grid of cell positions. The expected
 * sequences come from an independent calculation, so any change to seeding or drawing shows up as
 * a mismatch. Draw and Seeded keep each case to one line.
 */
#include "saverlib/random_numbers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace saver;

// The start-up's seed form: date, time and seconds since midnight as number text.
const std::string kStartSeed = std::string("03-07-2001") + "12:34:56" + " 45296";

// Draws in order, so the state advances by count values.
std::vector<std::int32_t> Draw(RandomState& random, int count) {
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(NextRandom(random));
    return values;
}

// Starts from a default RandomState so no earlier draws can leak into the sequence.
RandomState Seeded(const std::string& text) {
    RandomState random;
    SeedRandom(random, text);
    return random;
}

// The expected values below were computed by a separate transcription of the algorithm, not by
// running this code.
TEST(RandomNumbers, SeedsGiveTheirKnownSequences) {
    struct Case {
        std::string seed;
        std::vector<std::int32_t> first;
    };
    const Case cases[] = {
        {"", {375857348, 891635996, 554000649, 433636239, 376923328, 957550951, 597067396, 74210398, 230276822,
              264947412}},
        {kStartSeed, {646318881, 256842098, 25652409, 262766790, 74668234, 538091887, 12958050, 187823956,
                      422228514, 621309487}},
        {std::string("12-31-1999") + "23:59:59" + " 86399",
         {90935044, 638744392, 56759376, 521410820, 708745855, 763692857, 726362929, 863192538, 678528830,
          963380220}},
    };
    for (const Case& c : cases) {
        RandomState random = Seeded(c.seed);
        // The seed is printed in quotes so a failing empty seed is still visible.
        EXPECT_EQ(Draw(random, 10), c.first) << '"' << c.seed << '"';
    }
}

// Seeding the same, already used state replays the sequence, so SeedRandom replaces the whole
// table rather than mixing into it. Texts that share their first 86 characters give the same
// draws. A text one character shorter gives different draws.
TEST(RandomNumbers, ReseedingReplaysAndOnlyTheFirst86CharactersCount) {
    RandomState random = Seeded(kStartSeed);
    const std::vector<std::int32_t> first = Draw(random, 50);
    SeedRandom(random, kStartSeed);
    EXPECT_EQ(Draw(random, 50), first);

    const std::string text86(86, 'x');
    RandomState cut = Seeded(text86);
    RandomState longer = Seeded(text86 + "anything after the cut");
    EXPECT_EQ(Draw(longer, 20), Draw(cut, 20));
    RandomState shorter = Seeded(text86.substr(1));
    EXPECT_NE(Draw(shorter, 20), Draw(longer, 20));
}

// At is indexed from 1, and table entries 1 to 97 must all lie in the output range after seeding.
// ASSERT stops the 20000 draws at the first bad value instead of reporting thousands.
TEST(RandomNumbers, StateAndOutputsStayInRange) {
    RandomState random = Seeded(kStartSeed);
    for (int i = 1; i <= 97; ++i) {
        EXPECT_GE(random.At(i), 0) << i;
        EXPECT_LE(random.At(i), 999999999) << i;
    }
    for (std::int32_t value : Draw(random, 20000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 999999999);
    }
}

// Entries 98 and 99 hold the two lags. Each value set here (0 or 56 for the first lag, -5 or 200
// for the second) makes drawing fall back to the empty-seed sequence, just as a state that was
// never seeded does.
TEST(RandomNumbers, AStateNeverSeededOrWithItsLagsOutOfRangeDrawsAsTheEmptySeed) {
    RandomState empty = Seeded("");
    const std::vector<std::int32_t> expected = Draw(empty, 10);
    struct Case {
        const char* what;
        int index;  // 0: leave the fresh state as it is
        std::int32_t value;
    };
    const Case cases[] = {{"never seeded", 0, 0}, {"first lag 0", 98, 0},  {"first lag 56", 98, 56},
                          {"second lag -5", 99, -5}, {"second lag 200", 99, 200}};
    for (const Case& c : cases) {
        // Index 0 marks the never-seeded case, which keeps the default state.
        RandomState random = c.index == 0 ? RandomState{} : Seeded(kStartSeed);
        if (c.index != 0) random.At(c.index) = c.value;
        // DeckRemaining serves as a marker: the fallback reseeding must leave it at 7.
        random.DeckRemaining = 7;
        EXPECT_EQ(Draw(random, 10), expected) << c.what;
        EXPECT_EQ(random.DeckRemaining, 7) << c.what << ": the state beside the table is untouched";
    }
}

// Covers a one-value range, a two-value range that must show both values within 200 draws, and a
// range with a negative lower bound.
TEST(RandomNumbers, RandomBetweenStaysInItsRange) {
    RandomState random = Seeded(kStartSeed);
    // Computed independently of this code, like the sequences above.
    const std::vector<int> expected = {1, 8, 9, 0, 4, 7, 0, 6, 4, 7, 8, 6};
    std::vector<int> drawn;
    for (std::size_t i = 0; i < expected.size(); ++i) drawn.push_back(RandomBetween(random, 0, 9));
    EXPECT_EQ(drawn, expected);

    std::set<int> coin;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomBetween(random, 5, 5), 5);
        coin.insert(RandomBetween(random, 0, 1));
        const int value = RandomBetween(random, -3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 4);
    }
    EXPECT_EQ(coin, (std::set<int>{0, 1}));
}

// "RESET" returns 0 and fills a deck of n values. The ten "DRAW" calls then deal 0 to 9 once each
// in shuffled order.
TEST(RandomNumbers, DeckDealsEachValueOnceThenRefills) {
    RandomState random = Seeded(kStartSeed);
    EXPECT_EQ(DrawFromDeck(random, "RESET", 10), 0);
    std::vector<int> dealt;
    for (int i = 0; i < 10; ++i) dealt.push_back(DrawFromDeck(random, "DRAW", 10));
    // Computed independently of this code.
    EXPECT_EQ(dealt, (std::vector<int>{1, 8, 9, 6, 4, 2, 5, 7, 0, 3}));

    // The eleventh draw finds the deck empty: it refills with the n of that call and returns 0.
    EXPECT_EQ(DrawFromDeck(random, "DRAW", 100), 0);
    // The 0 returned by the refilling call is not a card, since these next 100 draws still hold 0.
    // Their text "" and n of 0 are ignored while cards remain.
    std::vector<int> refilled;
    for (int i = 0; i < 100; ++i) refilled.push_back(DrawFromDeck(random, "", 0));
    std::sort(refilled.begin(), refilled.end());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(refilled[static_cast<std::size_t>(i)], i);

    // Only the exact "RESET" resets; "reset" draws.
    EXPECT_EQ(DrawFromDeck(random, "RESET", 3), 0);
    // After a reset with 3, three draws with any other text, even "reset", deal 0, 1 and 2 once
    // each.
    std::set<int> three;
    three.insert(DrawFromDeck(random, "reset", 3));
    three.insert(DrawFromDeck(random, "reset", 3));
    three.insert(DrawFromDeck(random, "reset", 3));
    EXPECT_EQ(three, (std::set<int>{0, 1, 2}));
}

// Cells are spaced half a block apart and start at the bottom row, y = height. There are (rows +
// 1) * (cols + 1) cells, numbered row by row. For 160 on 800x600, the half step is 80: rows = 600
// / 80 = 7.5 → 8 and cols = 10, so 9 * 11 = 99 cells. Cell 11 begins row 1 at (0, 600 - 80 = 520).
// Cell 98 is row 8, col 10 at (800, 600 - 640 = -40). A block of 0 gives no cells.
TEST(RandomNumbers, BlockGridRunsFromTheBottomRowUpward) {
    struct Cell {
        std::size_t index;
        std::int32_t x, y;
    };
    struct Case {
        std::int32_t block, width, height;
        int cells;
        std::vector<Cell> probes;
    };
    const Case cases[] = {
        // rows 7.5 rounds to 8, cols 10
        {160, 800, 600, 99, {{0, 0, 600}, {1, 80, 600}, {11, 0, 520}, {98, 800, -40}}},
        // half 102.5: positions round halves to even (102.5 -> 102, 307.5 -> 308, 665.5 -> 666)
        {205, 1024, 768, 88, {{1, 102, 768}, {3, 308, 768}, {11, 0, 666}, {87, 1025, 50}}},
        // rows 6.5 rounds to 6; cols 0.1 becomes 1
        {200, 10, 650, 14, {{1, 100, 650}, {2, 0, 550}, {13, 100, 50}}},
        // a portrait screen needs more cells than a landscape one
        {153, 768, 1024, 154, {{2, 153, 1024}, {3, 230, 1024}, {153, 765, 30}}},
        {0, 800, 600, 0, {}},
    };
    for (const Case& c : cases) {
        RandomState random;
        const std::string label = std::to_string(c.block) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(BuildBlockGrid(random, c.block, c.width, c.height), c.cells) << label;
        // ASSERT here keeps the probe indexing below within the vectors.
        ASSERT_EQ(random.BlockCellX.size(), static_cast<std::size_t>(c.cells)) << label;
        ASSERT_EQ(random.BlockCellY.size(), static_cast<std::size_t>(c.cells)) << label;
        for (const Cell& cell : c.probes) {
            EXPECT_EQ(random.BlockCellX[cell.index], cell.x) << label << " cell " << cell.index;
            EXPECT_EQ(random.BlockCellY[cell.index], cell.y) << label << " cell " << cell.index;
        }
    }
}

}  // namespace
