/*
 * Checks that Assign between unrelated classes raises an error naming the source, then the target,
 * and that narrow literals hold Windows-1251 bytes.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Object.h"

namespace {
class TAlpha : public TPersistent {};
class TBeta : public TPersistent {};
}  // namespace

TEST(Persistent, AssignBetweenUnrelatedClassesNamesBoth) {
    TAlpha a;
    TBeta b;
    try {
        a.Assign(&b);
        FAIL() << "Assign should raise";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TBeta to a TAlpha");
    }
}

TEST(Charset, NarrowLiteralsAreWindows1251) {
    const String text = "Таймаут данных";
    // One byte for each letter; in UTF-8 the Cyrillic ones would take two.
    ASSERT_EQ(text.size(), 14u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xD2);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xE0);
}
