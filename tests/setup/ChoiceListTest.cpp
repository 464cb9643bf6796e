// The list in view and the mouse: the chosen line stays in view, and a pixel
// row names the line drawn there.

#include "setup/ChoiceList.h"
#include "setup/SetupLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ChoiceListTest, ShortListShowsEverythingAndGoesRound)
{
    cChoiceList list(3, 1);
    EXPECT_EQ(list.VisibleCount(), 3);
    EXPECT_FALSE(list.MoreAbove());
    EXPECT_FALSE(list.MoreBelow());
    EXPECT_TRUE(list.Move(1));
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_TRUE(list.Move(1));
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_TRUE(list.Move(-1));
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_FALSE(list.MoveClamped(5));
    EXPECT_FALSE(list.Select(2));
    EXPECT_FALSE(list.Select(3));
    EXPECT_FALSE(list.Select(-1));
    EXPECT_EQ(list.LineAtRow(3), -1);
}

TEST(ChoiceListTest, LongListKeepsTheChosenLineInView)
{
    cChoiceList list(20, 10);
    EXPECT_EQ(list.VisibleCount(), 7);
    EXPECT_EQ(list.FirstVisible(), 7);  // opened with the chosen line in the middle
    EXPECT_TRUE(list.MoreAbove());
    EXPECT_TRUE(list.MoreBelow());
    for (int step = 0; step < 45; ++step) {
        list.Move(step < 25 ? 1 : -1);
        EXPECT_GE(list.Selected(), list.FirstVisible());
        EXPECT_LT(list.Selected(), list.FirstVisible() + list.VisibleCount());
        EXPECT_LE(list.FirstVisible() + list.VisibleCount(), list.Count());
    }
    list.Select(19);
    EXPECT_EQ(list.FirstVisible(), 13);
    EXPECT_FALSE(list.MoreBelow());
    EXPECT_EQ(list.LineAtRow(6), 19);
    list.MoveClamped(-7);
    EXPECT_EQ(list.Selected(), 12);
    EXPECT_EQ(list.FirstVisible(), 12);

    cChoiceList empty(0, 0);
    EXPECT_EQ(empty.Selected(), -1);
    EXPECT_FALSE(empty.Move(1));
    EXPECT_EQ(empty.LineAtRow(0), -1);
}

TEST(ChoiceListTest, APixelRowNamesTheRowDrawnThere)
{
    using namespace setuplayout;
    for (int height : {480, 768, 1080})
        for (int rows : {1, 3, 7}) {
            for (int row = 0; row < rows; ++row) {
                const int middle = RowMiddlePixel(row, rows, height);
                EXPECT_EQ(RowAtPixel(middle, height, rows), row) << height << " " << rows;
                EXPECT_NEAR(UnitsAtPixel(middle, height), RowY(row, rows), 2 * kViewHalfHeight / height);
                // The band reaches halfway to each neighbour.
                const int band = static_cast<int>(0.45 * kRowStep / (2 * kViewHalfHeight) * height);
                EXPECT_EQ(RowAtPixel(middle - band, height, rows), row);
                EXPECT_EQ(RowAtPixel(middle + band, height, rows), row);
            }
            EXPECT_EQ(RowAtPixel(0, height, rows), -1) << "the title is no row";
            EXPECT_EQ(RowAtPixel(height - 1, height, rows), -1) << "the key help is no row";
        }
    // The chosen line and its arrows fit across the window, however long it is.
    for (int length = 1; length <= 80; ++length) {
        const float scale = ChosenScale(length);
        EXPECT_LE(scale, kChosenScale);
        EXPECT_LT(0.3125 * length * scale + kArrowGap + kArrowWidth, kViewHalfWidth) << length;
    }
    EXPECT_EQ(ChosenScale(30), kChosenScale) << "the usual lines keep their size";

    // The top pixel row is the top of the view, the bottom one its bottom.
    EXPECT_NEAR(UnitsAtPixel(0, 480), kViewHalfHeight, 0.01);
    EXPECT_NEAR(UnitsAtPixel(479, 480), -kViewHalfHeight, 0.01);
}

}  // namespace
