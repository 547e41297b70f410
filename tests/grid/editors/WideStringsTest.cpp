// Wide string lists: comma text both ways, text split at every kind of line break,
// names and values, case-blind search, and the narrow view.
#include <gtest/gtest.h>

#include <vector>

#include "grid/editors/RuzUniStrings.h"
#include "platform/rtl/CodePages.h"
#include "platform/sys/LocaleInfo.h"

namespace {

// The simplest list: entries and objects in vectors.
class TPlainWideList : public TWideStrings {
public:
    // at() throws on a bad index; a negative one turns into a huge size_t and is caught the same
    // way.
    WideString Get(int Index) const override { return Items.at(static_cast<size_t>(Index)); }
    int GetCount() const override { return static_cast<int>(Items.size()); }
    TObject* GetObject(int Index) const override { return Objects.at(static_cast<size_t>(Index)); }
    void PutObject(int Index, TObject* AObject) override { Objects.at(static_cast<size_t>(Index)) = AObject; }
    void Clear() override {
        Items.clear();
        Objects.clear();
    }
    // Items and Objects run in step, so an entry leaves both at once; otherwise later objects
    // would belong to the wrong text. Index must name an existing entry, as erase does not check
    // it.
    void Delete(int Index) override {
        Items.erase(Items.begin() + Index);
        Objects.erase(Objects.begin() + Index);
    }
    // Index may equal the count, which appends. The new entry gets an empty object slot to keep
    // both vectors equally long.
    void Insert(int Index, const WideString& S) override {
        Items.insert(Items.begin() + Index, S);
        Objects.insert(Objects.begin() + Index, nullptr);
    }
    void SetUpdateState(bool Updating) override { States.push_back(Updating); }
    std::vector<WideString> Items;
    std::vector<TObject*> Objects;
    std::vector<bool> States;
};

}  // namespace

TEST(WideStrings, CommaTextQuotesWhatNeedsItAndReadsBack) {
    TPlainWideList L;
    EXPECT_EQ(L.CommaText(), u"");
    // One empty entry must not look like an empty list, so it is written as a pair of quotes.
    L.Add(u"");
    EXPECT_EQ(L.CommaText(), u"\"\"");
    L.Clear();
    for (const char16_t* S : {u"a b", u"c", u"d"}) L.Add(S);
    EXPECT_EQ(L.CommaText(), u"\"a b\",c,d");
    L.Clear();
    L.Add(u"say \"hi\"");
    L.Add(u"x,y");
    const WideString Quoted = L.CommaText();
    EXPECT_EQ(Quoted, u"\"say \"\"hi\"\"\",\"x,y\"");
    TPlainWideList Back;
    Back.SetCommaText(u"  \"a b\" , c,d");
    EXPECT_EQ(Back.Items, (std::vector<WideString>{u"a b", u"c", u"d"}));
    Back.SetCommaText(Quoted);
    EXPECT_EQ(Back.Items, L.Items);
    EXPECT_EQ(Back.States, (std::vector<bool>{true, false, true, false}));  // one bracket per setting
}

TEST(WideStrings, TextBreaksAtEveryLineEnd) {
    TPlainWideList L;
    L.SetTextValue(u"\u03A9\u2028two\r\nthree\nfour\u2029five\rsix");
    EXPECT_EQ(L.Items, (std::vector<WideString>{u"\u03A9", u"two", u"three", u"four", u"five", u"six"}));
    // The seven characters are Ω, CR LF, the three letters of the second entry and the next CR;
    // U+2028 has become CR LF.
    EXPECT_EQ(L.Text().substr(0, 7), u"\u03A9\r\ntwo\r");
    // A blank line is kept as an empty entry, but the break at the very end adds none.
    L.SetTextValue(u"a\r\n\r\nb\n");
    EXPECT_EQ(L.Items, (std::vector<WideString>{u"a", u"", u"b"}));
    // GetText hands over a copy that the caller must free with WideStrDispose.
    char16_t* Copy = L.GetText();
    EXPECT_EQ(WideString(Copy), u"a\r\n\r\nb\r\n");
    WideStrDispose(Copy);
}

TEST(WideStrings, NamesValuesAndCaseBlindSearch) {
    TPlainWideList L;
    TObject Tag;
    L.AddObject(u"Port=COM1", &Tag);
    L.Add(u"\u0416\u0443\u043A");  // Жук
    // No entry is named Baud, so one is added; later the empty value for Port removes its entry,
    // which takes the count from 3 to 2.
    L.SetValue(u"Baud", u"9600");
    EXPECT_EQ(L.Values(u"baud"), u"9600");
    EXPECT_EQ(L.Names(0), u"Port");
    EXPECT_EQ(L.Names(1), u"");
    EXPECT_EQ(L.IndexOf(u"port=com1"), 0);
    EXPECT_EQ(L.IndexOf(u"\u0436\u0423\u043A"), 1);  // жУк
    EXPECT_EQ(L.IndexOfObject(&Tag), 0);
    L.SetValue(u"Port", u"");
    EXPECT_EQ(L.IndexOfName(u"Port"), -1);
    EXPECT_EQ(L.Count(), 2);
    L.Move(0, 1);
    EXPECT_EQ(L.Items, (std::vector<WideString>{u"Baud=9600", u"\u0416\u0443\u043A"}));
}

TEST(WideStrings, TheNarrowViewConvertsBothWays) {
    TPlainWideList L;
    L.Add(u"\u0416");
    L.Add(u"\u03A9");  // no Windows-1251 form
    EXPECT_EQ(L.AnsiStrings()->Strings(0), "Ж");
    EXPECT_EQ(L.AnsiStrings()->Strings(1), "?");
    TStringList Narrow;
    Narrow.Add("Жук");
    L.SetAnsiStrings(&Narrow);
    EXPECT_EQ(L.Items, (std::vector<WideString>{u"\u0416\u0443\u043A"}));
    TStringList Out;
    Out.Assign(&L);
    EXPECT_EQ(Out.Text(), "Жук\r\n");
}

TEST(WideStrings, ZeroTerminatedPrimitives) {
    char16_t* S = WideStrNew(u"ab\u03A9c");
    EXPECT_EQ(WideStrLen(S), 4u);
    EXPECT_EQ(WideStrScan(S, u'\u03A9'), S + 2);
    EXPECT_EQ(WideStrScan(S, u'z'), nullptr);
    EXPECT_EQ(WideStrScan(S, u'\0'), WideStrEnd(S));
    // Copying a and b one place to the right must not read what it has just written: a plain
    // forward copy would give aaac.
    WideStrMove(S + 1, S, 2);  // overlapping
    EXPECT_EQ(WideString(S), u"aabc");
    WideStrDispose(S);
    EXPECT_EQ(WideStrNew(nullptr), nullptr);

    const WideString Quoted = WideQuotedStr(u"say \"hi\"", u'"');
    EXPECT_EQ(Quoted, u"\"say \"\"hi\"\"\"");
    const WideString Rest = Quoted + u",next";
    // P is moved past what was read and points into Rest, so Rest must outlive it.
    const char16_t* P = Rest.c_str();
    EXPECT_EQ(WideExtractQuotedStr(P, u'"'), u"say \"hi\"");
    EXPECT_EQ(WideString(P), u",next");
    EXPECT_EQ(WideExtractQuotedStr(P, u'"'), u"");  // no quote here: nothing taken
    EXPECT_EQ(WideString(P), u",next");
    const char16_t* Open = u"\"unclosed";
    // Without a closing quote the whole rest is taken, and the pointer stops on the terminator,
    // not beyond it.
    EXPECT_EQ(WideExtractQuotedStr(Open, u'"'), u"unclosed");
    EXPECT_EQ(*Open, u'\0');

    EXPECT_EQ(CompareWideTextAnsi(u"\u0416uk", u"\u0436UK", GetUserDefaultLCID()), 0);
    EXPECT_LT(CompareWideTextAnsi(u"a", u"b", GetUserDefaultLCID()), 0);
}
