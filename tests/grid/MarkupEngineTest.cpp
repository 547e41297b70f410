// The markup engine of cell texts: tags and entities, line layout, fonts, colours,
// lists and paragraphs, hit tests, controls and rotated text. Layouts are checked
// against the canvas's own text measures.
#include <gtest/gtest.h>

#include "grid/PictureContainer.h"
#include "grid/Zozuzori.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextOut.h"
#include "tests/support/Snapshots.h"

namespace {

// A white canvas with a 10-point Arial font, and one call of the engine on it.
struct Markup {
    TBitmap Bitmap;
    TCanvas* C;
    String AnchorVal, StripVal, FocusAnchor, ControlID, ControlValue, ControlType;
    int XSize = 0, YSize = 0, Links = 0, MouseLink = 0;
    TRect HoverRect, ControlRect;

    explicit Markup(int W = 400, int H = 200) {
        Bitmap.SetSize(W, H);
        C = Bitmap.Canvas();
        Clear();
        C->Font()->SetName("Arial");
        C->Font()->SetSize(10);
        C->Font()->SetColor(clBlack);
    }
    void Clear() {
        C->Brush()->SetColor(clWhite);
        C->FillRect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()});
    }
    // Kinds of call: painting, measuring only, hit-testing at (X, Y).
    bool Draw(const String& Text, bool WordWrap = true, TRect R = {}) { return Call(Text, R, false, false, WordWrap, 0, 0); }
    bool Measure(const String& Text, bool WordWrap = true, TRect R = {}) {
        return Call(Text, R, false, true, WordWrap, 0, 0);
    }
    bool Hit(const String& Text, int X, int Y) { return Call(Text, {}, true, false, true, X, Y); }

    bool Call(const String& Text, TRect R, bool HotSpot, bool Height, bool WordWrap, int X, int Y) {
        if (R.Right == 0) R = TRect{0, 0, Bitmap.Width(), Bitmap.Height()};
        return HTMLDrawEx(C, Text, R, nullptr, X, Y, -1, 0, 1, HotSpot, Height, false, false, true, false, WordWrap,
                          false, 1.0, clBlue, clNone, clNone, TColor(0x808080), AnchorVal, StripVal, FocusAnchor,
                          XSize, YSize, Links, MouseLink, HoverRect, ControlRect, ControlID, ControlValue,
                          ControlType, nullptr, nullptr, nullptr);
    }

    // The canvas's own measures, in a font changed by Change.
    template <class F>
    int Width(const String& Text, F Change) {
        TFont Saved;
        Saved.Assign(C->Font());
        Change(C->Font());
        const int W = C->TextWidth(Text);
        C->Font()->Assign(&Saved);
        return W;
    }
    int Width(const String& Text) { return C->TextWidth(Text); }
    int LineHeight() { return C->TextHeight("gh"); }
    int Pixels(TColor Colour, TRect Area) {
        int N = 0;
        for (int y = Area.Top; y < Area.Bottom; ++y)
            for (int x = Area.Left; x < Area.Right; ++x) N += C->Pixels(x, y) == Colour;
        return N;
    }
    // The columns of Area holding anything but white.
    std::pair<int, int> Inked(TRect Area) {
        int Left = Area.Right, Right = -1;
        for (int y = Area.Top; y < Area.Bottom; ++y)
            for (int x = Area.Left; x < Area.Right; ++x)
                if (C->Pixels(x, y) != clWhite) {
                    Left = std::min(Left, x);
                    Right = std::max(Right, x);
                }
        return {Left, Right};
    }
};

auto Bold = [](TFont* F) { F->SetStyle({fsBold}); };

}  // namespace

TEST(MarkupEngine, TagsChangeOnlyTheTextTheyEnclose) {
    Markup M;
    M.Measure("a<B>mmm</B>c");
    EXPECT_EQ(M.StripVal, "ammmc");
    EXPECT_EQ(M.XSize, M.Width("a") + M.Width("mmm", Bold) + M.Width("c"));
    ASSERT_NE(M.Width("mmm", Bold), M.Width("mmm"));

    M.Measure("<B>a<BR>mmmm");  // bold goes on across lines
    EXPECT_EQ(M.XSize, M.Width("mmmm", Bold));
    EXPECT_EQ(M.StripVal, "a\rmmmm");

    struct Case {
        const char* Text;
        const char* Visible;
    };
    for (Case C : {Case{"x<Q>y", "xy"}, Case{"a <", "a "}, Case{"&lt;B&gt;", "<B>"}, Case{"&amp;", "&"},
                   Case{"<#x>", "#x"}, Case{"&quot;q&QUOT;", "\"q\""},
                   Case{"a<B", "a"}, Case{"<BOLD>b", "b"}}) {
        M.Measure(C.Text);
        EXPECT_EQ(M.StripVal, C.Visible) << C.Text;
    }
    M.Measure("&lt;B&gt;x");
    EXPECT_EQ(M.XSize, M.Width("<B>x"));  // shown as text, in normal weight
}

TEST(MarkupEngine, StyleHiddenTextRulesAndIndents) {
    Markup M;
    const int Line = M.LineHeight();
    auto Italic = [](TFont* F) { F->SetStyle({fsItalic}); };
    struct Case {
        const char* Text;
        int Width;
        int Lines;
        const char* Visible;
    };
    for (Case C : {Case{"a<I>mmm</I>", M.Width("a") + M.Width("mmm", Italic), 1, "ammm"},
                   Case{"<U>mm</U><S>m</S>", M.Width("mmm"), 1, "mmm"},
                   // Hidden text takes no room but stays in the visible text.
                   Case{"<Z>hidden</Z>x", M.Width("x"), 1, "hiddenx"},
                   Case{"ab<HR>c", M.Width("ab"), 2, "abc"},
                   // An indent moves the position forward, never back.
                   Case{"a<IND x=\"40\">b", 40 + M.Width("b"), 1, "ab"},
                   Case{"abcdef<IND x=\"2\">b", M.Width("abcdefb"), 1, "abcdefb"}}) {
        M.Measure(C.Text);
        EXPECT_EQ(M.XSize, C.Width) << C.Text;
        EXPECT_EQ(M.YSize, C.Lines * Line) << C.Text;
        EXPECT_EQ(M.StripVal, C.Visible) << C.Text;
    }
}

TEST(MarkupEngine, ColoursComeFromNamesOrHexDigits) {
    EXPECT_EQ(HTMLColorValue("#FF0000"), TColor(0x0000FF));
    EXPECT_EQ(HTMLColorValue("#ff0000"), TColor(0x0000FF));
    EXPECT_EQ(HTMLColorValue("clRed"), TColor(0x0000FF));
    EXPECT_EQ(HTMLColorValue("clNavy"), TColor(0x800000));
    EXPECT_EQ(HTMLColorValue("#F"), TColor(0x0000F0));   // missing digits read as 0
    EXPECT_EQ(HTMLColorValue("#0000FF"), TColor(0xFF0000));
    EXPECT_EQ(HTMLColorValue("clNoSuchColour"), TColor(0));
    EXPECT_EQ(HTMLColorValue("clHighlight"), TColor(0x8000000D));

    Markup M;
    M.C->Font()->SetSize(24);
    M.C->Font()->SetStyle({fsBold});
    for (auto [Text, Colour] : {std::pair{"<FONT COLOR=\"#F\">M</FONT>", TColor(0x0000F0)},
                                std::pair{"<FONT COLOR=\"clRed\">M</FONT>", TColor(0x0000FF)},
                                std::pair{"<FONT COLOR=\"#00FF00\">M</FONT>", TColor(0x00FF00)}}) {
        M.Clear();
        M.Draw(Text);
        EXPECT_GT(M.Pixels(Colour, TRect{0, 0, 60, 60}), 20) << Text;
    }
}

TEST(MarkupEngine, LinesBreakAtBlanksOrEndInAnEllipsis) {
    Markup M;
    const int Line = M.LineHeight();
    // Wide enough for "aaa " but not for "aaa bbb" (lines start one pixel in).
    const TRect Narrow{0, 0, M.Width("aaa ") + 2, 100};
    ASSERT_LT(M.Width("aaa ") + 1, M.Width("aaa bbb"));
    M.Measure("aaa bbb", true, Narrow);
    EXPECT_EQ(M.YSize, 2 * Line);
    EXPECT_EQ(M.XSize, M.Width("aaa"));
    M.Measure("aaa bbb", false, Narrow);
    EXPECT_EQ(M.YSize, Line);

    // Without word wrap the line is drawn as the platform draws it with an ellipsis.
    M.Draw("aaa bbb", false, Narrow);
    Markup Reference;
    TRect R{1, 0, Narrow.Right, Line};
    DrawTextEx(Reference.C->Handle(), "aaa bbb", 7, &R, 0xA68 | 0x8000, nullptr);
    for (int y = 0; y < Line; ++y)
        for (int x = 0; x < Narrow.Right + 4; ++x)
            ASSERT_EQ(M.C->Pixels(x, y), Reference.C->Pixels(x, y)) << x << "," << y;

    // A word wider than the line stands on a line of its own.
    const TRect Short{0, 0, M.Width("wwwwwwww") - 10, 200};
    M.Measure("a wwwwwwww b", true, Short);
    EXPECT_EQ(M.YSize, 3 * Line);
    EXPECT_EQ(M.XSize, M.Width("wwwwwwww"));

    EXPECT_FALSE(M.Measure("a\r\nb"));
    EXPECT_EQ(M.StripVal, "a\rb");
    EXPECT_EQ(M.YSize, 2 * Line);
    EXPECT_FALSE(M.Measure(""));
    EXPECT_EQ(M.YSize, Line);
}

TEST(MarkupEngine, OnlyTheEnclosedTextIsDrawnBold) {
    Markup M;
    M.Draw("a<B>b</B>c");
    // The same runs drawn one by one as the engine lays them: bottom-aligned on one line
    // starting one pixel in, b in bold.
    Markup Reference;
    const int Line = Reference.LineHeight();
    TFont Normal;
    Normal.Assign(Reference.C->Font());
    int X = 1;
    for (auto [Run, IsBold] : {std::pair{"a", false}, std::pair{"b", true}, std::pair{"c", false}}) {
        Reference.C->Font()->Assign(&Normal);
        if (IsBold) Reference.C->Font()->SetStyle({fsBold});
        TRect R{X, 0, 400, Line};
        SetBkMode(Reference.C->Handle(), TRANSPARENT);
        DrawTextEx(Reference.C->Handle(), Run, 1, &R, 0xA68, nullptr);
        X += Reference.C->TextWidth(Run);
    }
    for (int y = 0; y < Line; ++y)
        for (int x = 0; x < X + 4; ++x) ASSERT_EQ(M.C->Pixels(x, y), Reference.C->Pixels(x, y)) << x << "," << y;
}

TEST(MarkupEngine, FontSizesFromOneToFiveAreSteps) {
    Markup M;
    M.C->Font()->SetSize(8);
    struct Case {
        const char* Tag;
        int Points;
    };
    for (Case C : {Case{"<FONT SIZE=\"3\">", 12}, Case{"<FONT SIZE=2>", 10}, Case{"<FONT SIZE=\"20\">", 20},
                   Case{"<FONT SIZE=\"1\">", 8}, Case{"<FONT face=\"Courier New\" size=\"5\">", 16}}) {
        M.Measure(String(C.Tag) + "MMMM</FONT>");
        const bool Courier = String(C.Tag).find("Courier") != String::npos;
        EXPECT_EQ(M.XSize, M.Width("MMMM", [&](TFont* F) {
            F->SetSize(C.Points);
            if (Courier) F->SetName("Courier New");
        })) << C.Tag;
    }
    // The closing tag goes back to the call's font.
    M.Measure("<FONT SIZE=\"5\">M</FONT>M");
    EXPECT_EQ(M.XSize, M.Width("M", [](TFont* F) { F->SetSize(16); }) + M.Width("M"));
}

TEST(MarkupEngine, ListItemsStandOnLinesOfTheirOwnIndentedPastTheirBullets) {
    Markup M;
    const int Line = M.LineHeight();
    M.Measure("<UL><LI>one<LI>two</UL>");
    EXPECT_EQ(M.StripVal, "onetwo");
    EXPECT_EQ(M.YSize, 3 * Line);  // the list's own line, then one line per item
    EXPECT_EQ(M.XSize, 12 + std::max(M.Width("one"), M.Width("two")));

    M.Draw("<UL><LI>one<LI>two</UL>");
    for (int Item = 1; Item <= 2; ++Item) {
        const TRect Band{0, Item * Line, 200, (Item + 1) * Line};
        // A bullet inside the first 12 pixels of the line, the text after them.
        const auto [BulletLeft, BulletRight] = M.Inked(TRect{0, Band.Top, 13, Band.Bottom});
        EXPECT_LE(BulletLeft, BulletRight) << "no bullet on item " << Item;
        const auto [TextLeft, TextRight] = M.Inked(TRect{13, Band.Top, 200, Band.Bottom});
        EXPECT_GE(TextLeft, 13);
        EXPECT_LE(TextRight, 13 + M.Width(Item == 1 ? "one" : "two"));
    }
    EXPECT_EQ(M.Inked(TRect{0, 0, 200, Line}).second, -1);  // the list's first line is empty
}

TEST(MarkupEngine, ARightAlignedParagraphAlignsItsLineAndTheLinesAfter) {
    Markup M(200, 100);
    const int Line = M.LineHeight();
    M.Draw("xx<BR>y<P ALIGN=\"RIGHT\">y<BR>zz</P>");
    const auto First = M.Inked(TRect{0, 0, 200, Line});
    EXPECT_LT(First.second, M.Width("xx") + 2);
    for (auto [Row, Text] : {std::pair{1, "yy"}, std::pair{2, "zz"}}) {
        const auto [Left, Right] = M.Inked(TRect{0, Row * Line, 200, (Row + 1) * Line});
        EXPECT_GE(Left, 200 - M.Width(Text)) << Row;
        EXPECT_GT(Right, 200 - 4) << Row;
    }
}

TEST(MarkupEngine, HitTestsFindAnchorsAndControls) {
    Markup M;
    const int Line = M.LineHeight();
    const String Text = "ab <A HREF=\"x\">link</A> cd";
    const int LinkX = 1 + M.Width("ab ") + M.Width("link") / 2;
    EXPECT_TRUE(M.Hit(Text, LinkX, Line / 2));
    EXPECT_EQ(M.AnchorVal, "x");
    EXPECT_EQ(M.MouseLink, 1);
    EXPECT_EQ(M.Links, 1);
    const int OutsideX = 1 + M.Width("ab link ") + M.Width("cd") / 2;
    EXPECT_FALSE(M.Hit(Text, OutsideX, Line / 2));
    EXPECT_EQ(M.AnchorVal, "");
    EXPECT_EQ(M.MouseLink, -1);

    // The last word of a right-aligned line is an anchor like any other.
    const String Right = "<P ALIGN=\"RIGHT\">ab <A HREF=\"y\">link</A>";
    EXPECT_TRUE(M.Hit(Right, 400 - M.Width("link") / 2, Line / 2));
    EXPECT_EQ(M.AnchorVal, "y");
    EXPECT_EQ(M.MouseLink, 1);
    EXPECT_EQ(M.HoverRect.Right, 400);

    // A control without a width is not there: nothing drawn, nothing hit, not even by id.
    const String NoWidth = "<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"v\">";
    M.Draw(NoWidth);
    EXPECT_EQ(M.Inked(TRect{0, 0, 400, 200}).second, -1);
    M.ControlID = "e1";
    EXPECT_FALSE(M.Hit(NoWidth, 5, 5));
    EXPECT_EQ(M.ControlType, "");

    const String Edit = "<CONTROL TYPE=\"edit\" WIDTH=\"60\" ID=\"e1\" VALUE=\"a&lt;b\">";
    M.Draw(Edit);
    EXPECT_GT(M.Pixels(TColor(0x808080), TRect{0, 0, 70, 40}), 60);  // its grey frame
    M.ControlID = "";
    EXPECT_TRUE(M.Hit(Edit, 30, 5));
    EXPECT_EQ(M.AnchorVal, "ctrl");
    EXPECT_EQ(M.ControlType, "EDIT");
    EXPECT_EQ(M.ControlValue, "a<b");
    EXPECT_EQ(M.ControlID, "e1");
    EXPECT_EQ(M.ControlRect, (TRect{1, 0, 61, Line + 6}));
    // Hit-testing looks a control up by its id wherever the point is.
    M.ControlID = "e1";
    EXPECT_TRUE(M.Hit(Edit, 300, 150));
    M.ControlID = "e2";
    EXPECT_FALSE(M.Hit(Edit, 300, 150));
}

TEST(MarkupEngine, ARotatedFontLeftOpenIsGoneAfterTheCall) {
    Markup M;
    for (const char* Text : {"<R>x", "<R 90>x", "<R 90>x</R>y"}) {
        M.Draw(Text);
        // The canvas draws with its own font again (the leak check covers the rest).
        EXPECT_EQ(GetCurrentObject(M.C->Handle(), OBJ_FONT), M.C->Font()->Handle()) << Text;
        EXPECT_EQ(M.C->Font()->Name(), "Arial");
    }
}
