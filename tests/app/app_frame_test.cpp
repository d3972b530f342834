/*
 * Checks that the shown main frame has its title and opens at its 800 by 800 minimum.
 */
#include "app_frame.h"

#include <gtest/gtest.h>

TEST(AppFrameTest, OpensAtMinimumSizeWithTitle) {
    AppFrame frame;
    frame.show();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Halvora Vantrel+™"));
    EXPECT_EQ(frame.minimumSize(), QSize(800, 800));
    EXPECT_EQ(frame.size(), QSize(800, 800));
}
