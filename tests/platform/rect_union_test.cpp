#include "platform/forms/rect_union.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

QRegion UnitedOneByOne(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& rect : rects) region += rect;
    return region;
}

TEST(UnionOfRects, CoversWhatTheRectanglesCoverTogether) {
    std::mt19937 random(35);
    // Cells of a grid that overlap (a diamond's), thin slats, large overlapping areas, empty ones,
    // and rows one pixel high (a circle's), overlapping and touching in a row and from row to row.
    const int sides[] = {1, 6, 40, 400};
    for (int run = 0; run < 400; ++run) {
        std::vector<QRect> rects;
        const int count = static_cast<int>(random() % 60);
        const int side = sides[random() % std::size(sides)];
        const bool rows = run % 4 == 0;
        for (int i = 0; i < count; ++i) {
            const int x = static_cast<int>(random() % 200) - 20, width = static_cast<int>(random() % side);
            rects.push_back(rows ? QRect(x % 40, static_cast<int>(random() % 30), width, 1)
                                 : QRect(x, static_cast<int>(random() % 200) - 20, width, static_cast<int>(random() % side)));
        }
        SCOPED_TRACE(testing::Message() << "run " << run << ", " << count << (rows ? " rows" : " rectangles") << " up to " << side);
        const QRegion wanted = UnitedOneByOne(rects);
        const QRegion made = platform::UnionOfRects(rects);
        EXPECT_TRUE((made ^ wanted).isEmpty());
        EXPECT_EQ(made.boundingRect(), wanted.boundingRect());
        EXPECT_EQ(made, wanted) << "in the region's own form";
        // It serves further region arithmetic as any region does.
        EXPECT_TRUE(((made - QRect(10, 10, 50, 50)) ^ (wanted - QRect(10, 10, 50, 50))).isEmpty());
    }
}

TEST(UnionOfRects, NoneOrEmptyOnesGiveAnEmptyRegion) {
    EXPECT_TRUE(platform::UnionOfRects({}).isEmpty());
    EXPECT_TRUE(platform::UnionOfRects({QRect(5, 5, 0, 3), QRect()}).isEmpty());
    EXPECT_EQ(platform::UnionOfRects({QRect(1, 2, 3, 4)}), QRegion(1, 2, 3, 4));
}

}  // namespace
