// Markup texts handled as plain strings: the visible text, highlighting found text and
// taking it away again, escaping, and the form controls a cell text holds.
#include <gtest/gtest.h>

#include "grid/Zozuzori.h"

// Only a complete br or hr tag in either letter case turns into a line break. "<br/>" is dropped
// like an unknown tag, so "x<br/>y" gives "xy". A ">" outside a tag and a "<" that is never closed
// both stay as text.
TEST(MarkupText, HTMLStripKeepsTheVisibleTextAndLineBreaks) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    for (Case C : {Case{"a<b>b</b>c", "abc"}, Case{"x<BR>y", "x\r\ny"}, Case{"x<br>y", "x\r\ny"},
                   Case{"x<hR>y", "x\r\ny"}, Case{"x<br/>y", "xy"}, Case{"a>b<c>d", "a>bd"}, Case{"ab<c", "ab<c"},
                   Case{"<i>a</i><b", "a<b"}})
        EXPECT_EQ(HTMLStrip(C.Text), C.Expected) << C.Text;
    EXPECT_TRUE(HasHTMLControl("x<control type=\"EDIT\">"));
    EXPECT_FALSE(HasHTMLControl("x<contro"));
}

// A find may run through tags. The opening highlight tag then goes in front of the tag before the
// match, so "ab" in "x<b>abc</b>" gives "<hi><b>ab</hi>c</b>", with overlapping tags. An empty
// search changes nothing, and letters after an unclosed "<" are not searched.
TEST(MarkupText, HiLightWrapsEveryFindAndUnHiLightTakesTheTagsAway) {
    struct Case {
        const char* Text;
        const char* Search;
        bool CaseSensitive;
        const char* Expected;
    };
    for (Case C : {Case{"aXa", "a", true, "<hi>a</hi>X<hi>a</hi>"},
                   Case{"x<b>abc</b>", "ab", false, "x<hi><b>ab</hi>c</b>"},
                   Case{"x<b>abc</b>", "AB", true, "x<b>abc</b>"},
                   Case{"aa", "a", true, "<hi>a</hi><hi>a</hi>"},
                   Case{"abab", "AB", false, "<hi>ab</hi><hi>ab</hi>"},
                   Case{"ab<i>x</i>", "b", true, "a<hi>b</hi><i>x</i>"},
                   Case{"abc", "", true, "abc"},
                   Case{"ab<a", "a", true, "<hi>a</hi>b<a"}}) {
        const String Lit = HiLight(C.Text, C.Search, "hi", C.CaseSensitive);
        EXPECT_EQ(Lit, C.Expected) << C.Text << " / " << C.Search;
        EXPECT_EQ(UnHiLight(Lit, "HI"), C.Text) << C.Text;
    }
}

// An ampersand that an escape brings in must not be escaped again: "<" becomes "&lt;", not
// "&amp;lt;". Replacing "&" after the other characters would break this.
TEST(MarkupText, FixMarkupEscapesEachSpecialCharacterOnce) {
    EXPECT_EQ(FixMarkup("a&b"), "a&amp;b");
    EXPECT_EQ(FixMarkup("\"<&>\""), "&quot;&lt;&amp;&gt;&quot;");
    EXPECT_EQ(FixNonBreaking("a b  c"), "a&nbsp;b&nbsp;&nbsp;c");
}

// The chain runs over the EDIT controls and passes the check box: e1 leads to e2, and c1, though
// not in the chain itself, also leads on to e2. Ids compare by exact case, so "E1" finds nothing.
TEST(MarkupText, ControlsAreFoundInOrderAndTypedOnesChained) {
    const String Text = "<CONTROL TYPE=\"EDIT\" ID=\"e1\" WIDTH=\"40\"> <control type=\"check\" id=\"c1\" width=\"15\">"
                        "<CONTROL TYPE=\"EDIT\" ID=\"e2\" WIDTH=\"40\" PROP=\"p\">";
    struct Case {
        const char* From;
        const char* Next;
    };
    for (Case C : {Case{"", "e1"}, Case{"e1", "e2"}, Case{"c1", "e2"}, Case{"e2", ""}, Case{"E1", ""}})
        EXPECT_EQ(GetNextControlID(Text, C.From), C.Next) << C.From;
    EXPECT_EQ(GetControlProp(Text, "e2"), "p");
    EXPECT_EQ(GetControlProp(Text, "zz"), "");
}

TEST(MarkupText, ControlValuesRoundTripThroughTheTag) {
    const String Original = "a <CONTROL TYPE=\"edit\" ID=\"e1\" WIDTH=\"40\" EXTRA=\"x\"> b";
    for (const char* Value : {"<x>", "a&b", "say \"hi\"", "&lt;", ""}) {
        String Text = Original;
        ASSERT_TRUE(SetControlValue(Text, "e1", Value));
        // The preset text shows that a found control's empty value is really written to Read.
        String Read = "untouched";
        ASSERT_TRUE(GetControlValue(Text, "e1", Read));
        EXPECT_EQ(Read, Value);
    }
    String Text = Original;
    SetControlValue(Text, "e1", "<x>");
    // The tag is rebuilt: other attributes go, an empty PROP is not written.
    EXPECT_EQ(Text, "a <CONTROL ID=\"e1\" VALUE=\"&lt;x&gt;\" WIDTH=\"40\" TYPE=\"EDIT\"> b");

    // SetControlValue edits its argument in place, so it gets a copy that can be compared with
    // Original after the failed call.
    String Missing = Original, Read = "untouched";
    EXPECT_FALSE(SetControlValue(Missing, "e9", "v"));
    EXPECT_EQ(Missing, Original);
    EXPECT_FALSE(GetControlValue(Original, "e9", Read));
    EXPECT_EQ(Read, "untouched");
}
