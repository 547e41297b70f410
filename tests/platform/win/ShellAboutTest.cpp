/*
 * Checks how ShellAbout splits its text at the '#': the part before it is recorded as the title,
 * the part after it as the name, and a text without one serves as both.
 */
#include <gtest/gtest.h>

#include "platform/win/ShellAbout.h"

namespace {

TEST(ShellAbout, HeadlessRecordsTheTitleBeforeTheHashAndTheName) {
    ClearShellAboutRecords();
    EXPECT_TRUE(ShellAbout(nullptr, "О программе#Конфигуратор", "© Maker", nullptr));
    EXPECT_TRUE(ShellAbout(nullptr, "Plain", "", nullptr));
    auto records = ShellAboutRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Title, "О программе");
    EXPECT_EQ(records[0].Name, "Конфигуратор");
    EXPECT_EQ(records[0].OtherStuff, "© Maker");
    EXPECT_EQ(records[1].Title, "Plain");
    EXPECT_EQ(records[1].Name, "Plain");
    ClearShellAboutRecords();
}

}  // namespace
