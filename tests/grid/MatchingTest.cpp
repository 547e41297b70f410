// The matcher behind filtering and finding: operators between masks, comparisons
// against numbers, dates and text, and wildcards.
#include <gtest/gtest.h>

#include "grid/VerUtilText.h"
#include "tests/grid/EnglishNumbers.h"

namespace {

// One row of a table: the mask, the text it is tried on, and whether letter case counts.
struct MatchCase {
    const char* Mask;
    const char* Text;
    bool CaseSensitive;
    bool Expected;
};

// GoogleTest builds a new fixture for each test, so Numbers exists from before the test body until
// after it.
class Matching : public ::testing::Test {
protected:
    EnglishNumbers Numbers;
};

}  // namespace

// The operators have equal rank. "a*|b*&*z" on "ab" is read as (a* or b*) and *z, which is false;
// if & bound tighter, a* alone would make it true. Numbers compare by value: "7" passes "<10",
// though as text "7" sorts after "10".
TEST_F(Matching, ExpressionsCombineTheirPartsFromLeftToRight) {
    for (MatchCase C : {MatchCase{"> 5", "7", false, true}, MatchCase{">5 & <10", "12", false, false},
                        MatchCase{">5 & <10", "7", false, true}, MatchCase{"a*|b*", "Bob", false, true},
                        MatchCase{"a*|b*", "Bob", true, false}, MatchCase{"a*|b*&*z", "abz", true, true},
                        MatchCase{"a*|b*&*z", "ab", true, false}, MatchCase{"=x", "x", true, true},
                        MatchCase{">=7", "7", false, true}, MatchCase{"<=6.5", "7", false, false},
                        MatchCase{">1,000", "1,500", false, true}})
        EXPECT_EQ(MatchStrEx(C.Mask, C.Text, C.CaseSensitive), C.Expected)
            << '"' << C.Mask << "\" on \"" << C.Text << '"';
}

// These are single masks without & or |. A leading "!" turns the result round, and a backslash
// makes the next star an ordinary character, so a\* matches "a*" but not "ab". "?" needs exactly
// one character while "*" may match none, hence "a**" matches "a". Quotes round a mask are not
// part of the text sought, and an empty mask matches only an empty text.
TEST_F(Matching, MasksCompareDatesAndTextAndMatchWildcards) {
    for (MatchCase C : {MatchCase{"!a*", "abc", true, false}, MatchCase{"!a*", "xbc", true, true},
                        MatchCase{"a\\*", "a*", true, true}, MatchCase{"a\\*", "ab", true, false},
                        MatchCase{"", "", true, true}, MatchCase{"", "x", true, false},
                        MatchCase{"a?c", "abc", true, true}, MatchCase{"a?c", "ac", true, false},
                        MatchCase{"*c", "abc", true, true}, MatchCase{"a**", "a", true, true},
                        MatchCase{">01.02.2003", "15.03.2003", true, true},
                        MatchCase{"<01.02.2003", "15.03.2003", true, false},
                        // An impossible date is no date, so the texts compare byte by byte.
                        MatchCase{">31.04.2003", "01.05.2003", true, false}, MatchCase{">b", "c", false, true},
                        MatchCase{"\"a b\"", "a b", true, true}, MatchCase{"ABC", "abc", false, true}})
        EXPECT_EQ(MatchStr(C.Mask, C.Text, C.CaseSensitive), C.Expected)
            << '"' << C.Mask << "\" on \"" << C.Text << '"';
}
