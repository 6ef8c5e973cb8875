/*
 * Checks that KeepPageSettingsInRange pulls values loaded from storage back into what the wizard
 * pages can show. Each case writes one stored number into every checked field at once, then
 * compares each field with its expected result.
 */
#include "wizard/core/page_value_ranges.h"

#include <gtest/gtest.h>

namespace {

using namespace wizard;

TEST(PageValueRanges, StoredValuesAreBroughtIntoWhatThePagesShow) {
    struct Case {
        std::int16_t stored, delayOption, delayFactor, updateWait, flag;
    };
    // Read off the cases, DelayOption ends in 2..180, DelayFactor in 1..10 and IntUpdWait in
    // 1..30. Each flag becomes 0 for 0 and 1 for anything else, negatives included; 31, for one,
    // gives 31, 10, 30 and 1.
    for (const Case& c : {Case{-5, 2, 1, 1, 1}, Case{0, 2, 1, 1, 0}, Case{1, 2, 1, 1, 1}, Case{2, 2, 2, 2, 1},
                          Case{10, 10, 10, 10, 1}, Case{11, 11, 10, 11, 1}, Case{30, 30, 10, 30, 1},
                          Case{31, 31, 10, 30, 1}, Case{180, 180, 10, 30, 1}, Case{181, 180, 10, 30, 1},
                          Case{-1, 2, 1, 1, 1}}) {
        PageSettingsState settings;
        settings.DelayOption = settings.DelayFactor = settings.IntUpdWait = c.stored;
        settings.IntUpdateFlag = settings.HideUpdateUrl = settings.SkipTitleImage = settings.HideEffectsList = c.stored;
        KeepPageSettingsInRange(settings);
        EXPECT_EQ(settings.DelayOption, c.delayOption) << c.stored;
        EXPECT_EQ(settings.DelayFactor, c.delayFactor) << c.stored;
        EXPECT_EQ(settings.IntUpdWait, c.updateWait) << c.stored;
        for (std::int16_t flag : {settings.IntUpdateFlag, settings.HideUpdateUrl, settings.SkipTitleImage,
                                  settings.HideEffectsList})
            EXPECT_EQ(flag, c.flag) << c.stored;
    }
}

}  // namespace
