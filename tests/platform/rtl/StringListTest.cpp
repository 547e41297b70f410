/*
 * Checks the string list as a sorted or unsorted container, as a converter between lines and
 * delimited text, and as a table of name and value pairs. Most tests fill a list through one form,
 * such as comma text, and read it back through another, so a parsing change can show up in tests
 * about something else. Comparisons ignore case unless the list is told otherwise, which decides
 * lookups, sorting and what counts as a duplicate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TempFolder.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "tests/support/StringLines.h"

TEST(StringList, SortedListHandlesDuplicatesAsTold) {
    struct Case {
        TDuplicates dup;
        int count;
        bool raises;
    };
    // abc and ABC are equal without regard to case, so the second one is dropped, kept or refused.
    // Refusing must leave the list as it was, with 2 lines, and beta stays last in all three
    // cases.
    for (Case c : {Case{dupIgnore, 2, false}, Case{dupAccept, 3, false}, Case{dupError, 2, true}}) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.dup);
        list.Add("beta");
        list.Add("abc");
        if (c.raises) {
            EXPECT_THROW(list.Add("ABC"), EStringListError);
        } else {
            list.Add("ABC");
        }
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list[list.Count() - 1], "beta");
    }
}

TEST(StringList, IndexOfAndFindIgnoreCaseCyrillicIncluded) {
    for (bool sorted : {false, true}) {
        TStringList list;
        list.Add("ABC");
        list.Add("ПРИВЕТ");
        list.Add("ЁЛКА");
        list.Add("zeta");
        list.SetSorted(sorted);
        EXPECT_GE(list.IndexOf("abc"), 0);
        // Sorting moves the lines, so the test checks the line at the index found and not a fixed
        // index.
        EXPECT_EQ(list[list.IndexOf("привет")], "ПРИВЕТ");
        EXPECT_EQ(list[list.IndexOf("ёлка")], "ЁЛКА");
        EXPECT_EQ(list.IndexOf("abd"), -1);
    }
    TStringList cs;
    cs.SetCaseSensitive(true);
    cs.Add("ABC");
    EXPECT_EQ(cs.IndexOf("abc"), -1);
}

TEST(StringList, SortPutsCyrillicAfterLatinAndYoAfterYe) {
    TStringList list;
    list.SetCommaText("ж,ё,b,е,А,A,б");
    list.SetSorted(true);
    // The first A is Latin and the second Cyrillic. By code point ё would come after every other
    // Russian small letter here, so the order cannot be a plain comparison of codes.
    EXPECT_EQ(list.CommaText(), "A,b,А,б,е,ё,ж");
    int index = -1;
    EXPECT_FALSE(list.Find("в", index));
    EXPECT_EQ(index, 4);  // where it would go
    // A sorted list decides the place itself; inserting at a chosen index could break the order
    // that Find depends on.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
}

TEST(StringList, CommaTextQuotesWhatNeedsItAndRoundTrips) {
    TStringList list;
    list.Add("a");
    list.Add("b c");
    list.Add("\"d\"");
    EXPECT_EQ(list.CommaText(), "a,\"b c\",\"\"\"d\"\"\"");
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Lines(back), Lines(list));
}

TEST(StringList, DelimitedTextSplitsAtDelimitersAndBlanks) {
    struct Case {
        const char* text;
        std::vector<String> items;
    };
    // Blanks split like the delimiter, but blanks around a delimiter add no empty items. A
    // trailing comma does add one. Empty text gives no items, while a pair of quotes gives one
    // empty item.
    const Case cases[] = {
        {"a b,c", {"a", "b", "c"}},
        {"\"a,b\" , c", {"a,b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"unclosed", {"unclosed"}},
        {"", {}},
        {"\"\"", {""}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.items) << c.text;
    }
    TStringList semi;
    semi.SetDelimiter(';');
    semi.SetQuoteChar('\'');
    semi.SetDelimitedText("x;'y;z';'it''s'");
    EXPECT_EQ(Lines(semi), (std::vector<String>{"x", "y;z", "it's"}));
    EXPECT_EQ(semi.DelimitedText(), "x;'y;z';'it''s'");
}

TEST(StringList, IndexErrorsNameTheIndex) {
    TStringList list;
    list.SetCommaText("a,b,c");
    try {
        (void)list.Strings(5);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Delete(-1), EStringListError);
    EXPECT_THROW(list.Insert(4, "x"), EStringListError);
}

TEST(StringList, TextEndsEveryLineWithCrLfAndReadsAnyLineEnd) {
    TStringList list;
    // The CR LF pair counts as one line end, and the last line needs none, so the text gives six
    // lines.
    list.SetText("one\r\ntwo\nthree\rfour\r\n\r\nsix");
    EXPECT_EQ(Lines(list), (std::vector<String>{"one", "two", "three", "four", "", "six"}));
    list.SetCommaText("a,b");
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(StringList, NameValueLines) {
    TStringList list;
    list.SetText("Port=2100\r\nИмя=Прибор=1\r\nplain");
    EXPECT_EQ(list.Values("port"), "2100");
    EXPECT_EQ(list.Values("имя"), "Прибор=1");
    EXPECT_EQ(list.Names(2), "");
    // Setting a known name rewrites its line in place, an unknown name is appended, and an empty
    // value removes the line. The Russian entry goes, so New ends up at index 2.
    list.SetValues("Port", "502");
    list.SetValues("New", "x");
    list.SetValues("Имя", "");
    EXPECT_EQ(Lines(list), (std::vector<String>{"Port=502", "plain", "New=x"}));
    EXPECT_EQ(list.IndexOfName("NEW"), 2);
}

TEST(StringList, ChangeEventsComeOncePerUpdateBracket) {
    TStringList list;
    int changing = 0, changed = 0;
    list.OnChanging = [&](TObject*) { ++changing; };
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changed;
    };
    list.Add("a");
    EXPECT_EQ(changed, 1);
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    list.Delete(0);
    list.EndUpdate();
    // One event for the first Add and one for the whole bracket, although it holds three changes.
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
}

TEST(StringList, ObjectsTravelWithTheirLines) {
    TObject one, two, three;
    TStringList list;
    list.AddObject("one", &one);
    list.AddObject("two", &two);
    list.AddObject("three", &three);
    // Move gives two, three, one; exchanging the first two then gives three, two, one. The objects
    // have to follow both steps.
    list.Move(0, 2);
    list.Exchange(0, 1);
    EXPECT_EQ(Lines(list), (std::vector<String>{"three", "two", "one"}));
    EXPECT_EQ(list.Objects(0), &three);
    EXPECT_EQ(list.Objects(2), &one);
    EXPECT_EQ(list.IndexOfObject(&two), 1);

    TStringList copy;
    copy.Assign(&list);
    EXPECT_TRUE(copy.Equals(&list));
    EXPECT_EQ(copy.Objects(1), &two);

    // The sizes are cast to int before subtracting, since an unsigned difference would wrap
    // instead of going negative. one and two have equal length, so just the place of three is
    // checked.
    list.CustomSort([](TStringList* l, int a, int b) {
        return static_cast<int>(l->Strings(a).size()) - static_cast<int>(l->Strings(b).size());
    });
    EXPECT_EQ(list[2], "three");
    EXPECT_EQ(list.Objects(2), &three);
}

TEST(StringList, SavesAndLoadsThroughStreamsAndFiles) {
    TStringList list;
    list.SetCommaText("Ярен-М,ЗУВ-03");
    TStringStream stream;
    list.SaveToStream(&stream);
    EXPECT_EQ(stream.DataString(), "Ярен-М\r\nЗУВ-03\r\n");

    String name = FreshFolder() + "список.txt";
    list.SaveToFile(name);
    TStringList back;
    back.LoadFromFile(name);
    EXPECT_EQ(Lines(back), Lines(list));
    EXPECT_THROW(back.LoadFromFile(name + ".missing"), EFOpenError);
}
