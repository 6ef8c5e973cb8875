// The random choice of effect types and the out-type rules of a display step.
#include "saver/show/transitions/transition_table.h"
#include "saverlib/random_numbers.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

using show::ChooseOutType;
using show::OutTypeOfPick;
using show::PickEffectVariant;
using show::PickRandomEffect;

// A generator whose next draws satisfy wanted (tried on a copy), found among fixed seeds.
saver::RandomState GeneratorWhere(const std::function<bool(saver::RandomState&)>& wanted) {
    // Seeds "seed 0", "seed 1" and so on are tried in order, and the loop has no limit. The
    // predicate runs on a copy, so the state returned has drawn nothing yet.
    for (int seed = 0;; ++seed) {
        saver::RandomState random;
        saver::SeedRandom(random, "seed " + std::to_string(seed));
        saver::RandomState trial = random;
        if (wanted(trial)) return random;
    }
}

// A generator whose next two draws are a = RandomBetween(1, 2) and b = RandomBetween(1, 3).
saver::RandomState GeneratorDrawing(std::int16_t a, std::int16_t b) {
    return GeneratorWhere([&](saver::RandomState& r) {
        // The first draw is stored before the second is made, which fixes the order of the two
        // draws inside the && test.
        const std::int16_t first = saver::RandomBetween(r, 1, 2);
        return first == a && saver::RandomBetween(r, 1, 3) == b;
    });
}

// The state after `draws` more values.
saver::RandomState Advanced(saver::RandomState random, int draws) {
    // Comparing the values after a call with those after a known number of NextRandom steps shows
    // exactly how many draws the call used.
    for (int i = 0; i < draws; ++i) saver::NextRandom(random);
    return random;
}

TEST(EffectVariant, DrawsTwoNumbersForEveryType) {
    // For every type from 1 to 25 the variant pick uses exactly two draws, whether or not the
    // result depends on them.
    for (std::int16_t type = 1; type <= 25; ++type) {
        SCOPED_TRACE(type);
        saver::RandomState random = GeneratorDrawing(1, 1);
        const saver::RandomState before = random;
        PickEffectVariant(random, type);
        EXPECT_EQ(random.values, Advanced(before, 2).values);
    }
}

TEST(EffectVariant, SiblingsByTheFirstDrawOnly) {
    struct Case {
        std::int16_t type, a, b, result;
    };
    // As read from these cases: the first draw a decides between pairs (2 and 8, 5 and 4, 11 and
    // 12, 3 and 7); for type 18, a = 1 lets b pick 19 (b = 2) or 20 (b = 3); the other types
    // listed stay themselves.
    const Case cases[] = {
        {2, 1, 3, 2},  {2, 2, 1, 8},   {5, 1, 2, 5},   {5, 2, 2, 4},   {11, 1, 1, 11}, {11, 2, 3, 12},
        {8, 2, 1, 8},  {4, 2, 2, 4},   {12, 2, 3, 12}, {1, 2, 3, 1},   {6, 2, 2, 6},
        {3, 1, 2, 3},  {3, 2, 1, 7},   {7, 2, 3, 7},   {18, 2, 1, 18}, {18, 1, 2, 19}, {18, 1, 3, 20},
        {20, 2, 2, 20}, {24, 2, 3, 24},
        {13, 2, 2, 13}, {21, 2, 3, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " a " << c.a << " b " << c.b);
        saver::RandomState random = GeneratorDrawing(c.a, c.b);
        EXPECT_EQ(PickEffectVariant(random, c.type), c.result);
    }
}

TEST(RandomEffect, CountsTheEnabledEntriesUpToTheDrawnOne) {
    struct Case {
        std::vector<std::int16_t> enabled;
        std::int16_t count;  // EnabledEffectCount
        std::int16_t k;      // the draw
        std::int16_t result;
    };
    // The result is the k-th enabled type counted upwards. For example, enabled {2, 6, 12} with k
    // = 2 gives 6. With nothing enabled and a count of 1, the pick is 2.
    const Case cases[] = {
        {{1}, 1, 1, 1},
        {{2, 6, 11}, 3, 1, 2},
        {{2, 6, 11}, 3, 3, 11},
        {{2, 6, 12}, 3, 2, 6},
        {{}, 1, 1, 2},        // nothing enabled
        {{3}, 1, 1, 3},
        {{9}, 1, 1, 9},
        {{5, 25}, 2, 2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " k " << c.k);
        saver::SaverContext saver;
        // Entry type - 1 holds type's flag; -1 marks it enabled.
        for (const std::int16_t type : c.enabled) saver.settings.EffectFlags[static_cast<std::size_t>(type - 1)] = -1;
        saver.settings.EnabledEffectCount = c.count;
        // A seed is chosen so that the single draw between 1 and the count equals k.
        saver.random =
            GeneratorWhere([&](saver::RandomState& r) { return saver::RandomBetween(r, 1, c.count) == c.k; });
        const saver::RandomState before = saver.random;
        EXPECT_EQ(PickRandomEffect(saver), c.result);
        EXPECT_EQ(saver.random.values, Advanced(before, 1).values);
    }
}

TEST(OutType, FollowsTheAnimationOnScreenOrAFreshDraw) {
    struct Case {
        std::int16_t outBase;
        bool floatRunning;
        std::int16_t previous;
        std::int16_t result;
        int draws;
    };
    // Only "Curtains" enabled; the variant draws give a = 2.
    const Case cases[] = {
        {99, true, 5, 16, 0},    // any Float running
        {99, false, 13, 14, 0},  {99, false, 14, 14, 0}, {99, false, 21, 21, 0},
        {99, false, 22, 22, 0},  {99, false, 23, 22, 0},
        {99, false, 5, 2, 1},    // a fresh random pick
        {99, false, 16, 2, 1},
        {2, true, 13, 8, 2},     // a fixed type: its variant, whatever is on the screen
        {6, false, 21, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.outBase << " float " << c.floatRunning << " previous "
                                        << c.previous);
        saver::SaverContext saver;
        // Index 1 enables type 2 only, which makes every fresh pick predictable.
        saver.settings.EffectFlags[1] = -1;
        saver.settings.EnabledEffectCount = 1;
        saver.random = GeneratorDrawing(2, 1);
        const saver::RandomState before = saver.random;
        EXPECT_EQ(ChooseOutType(saver, c.outBase, c.floatRunning, c.previous), c.result);
        EXPECT_EQ(saver.random.values, Advanced(before, c.draws).values);
    }
}

TEST(OutType, APickNeedingItsOwnAnimationGivesWayToTheTypeThePictureCameWith) {
    // These picks fall back to the type the picture came in with (5 here); the other picks are
    // used as they are.
    for (const std::int16_t pick : {9, 13, 14, 15, 21, 22, 23}) EXPECT_EQ(OutTypeOfPick(pick, 5), 5) << pick;
    for (const std::int16_t pick : {1, 2, 16, 24}) EXPECT_EQ(OutTypeOfPick(pick, 5), pick) << pick;
}

}  // namespace
