/*
 * Tests the single-instance lock taken in a given folder, and the static Preferences calls against
 * a settings file in a temporary folder.
 */
#include "platform/preferences.h"
#include "platform/single_instance.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SingleInstanceTest, OnlyTheFirstHoldsTheLockUntilItEnds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto first = std::make_unique<SingleInstance>(folder.path());
    EXPECT_TRUE(first->isFirstInstance());
    EXPECT_TRUE(first->isFirstInstance()); // asking again keeps the answer

    SingleInstance second(folder.path());
    EXPECT_FALSE(second.isFirstInstance());

    // Destroying the first holder releases the lock, which is why a third instance made afterwards
    // is first again.
    first.reset();
    SingleInstance third(folder.path());
    EXPECT_TRUE(third.isFirstInstance());
}

TEST(PreferencesTest, StringsAndBooleansInATemporaryFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Preferences::useSettingsFile(folder.filePath(QStringLiteral("prefs.ini")));
    // A fresh file holds no keys, so getString falls back to the given default.
    EXPECT_FALSE(Preferences::contains(QStringLiteral("username")));
    EXPECT_EQ(Preferences::getString(QStringLiteral("username"), QStringLiteral("none")),
              QStringLiteral("none"));
    Preferences::setString(QStringLiteral("username"), QStringLiteral("ada"));
    Preferences::setBool(QStringLiteral("rememberUser"), true);
    EXPECT_EQ(Preferences::getString(QStringLiteral("username")), QStringLiteral("ada"));
    EXPECT_TRUE(Preferences::getBool(QStringLiteral("rememberUser")));
    Preferences::remove(QStringLiteral("username"));
    EXPECT_FALSE(Preferences::contains(QStringLiteral("username")));
    // Switched away from prefs.ini before the temporary folder is deleted at the end of the scope.
    Preferences::useSettingsFile(QString());
}
