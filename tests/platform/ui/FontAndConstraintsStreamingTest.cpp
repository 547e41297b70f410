// A font, a brush and size limits held by a component are stored with it as nested
// properties and read back whole.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/Brushes.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Controls.h"

namespace {

// Holds the three objects by value and publishes them as nested properties. The getters return the
// addresses of the members, so streaming works on the objects already inside the holder.
class THolder : public TComponent {
public:
    THolder() : TComponent(nullptr) {}
    const TPropList& PublishedProperties() const override {
        // The list is built on the first call and shared by all holders, which is why the getters
        // take the holder as a parameter and capture nothing. It starts from the list of
        // TComponent, so the inherited properties are kept.
        static const TPropList list = TPublisher<THolder>(TComponent::PublishedProperties())
                                          .Object("Font", [](THolder* h) { return &h->font; })
                                          .Object("Constraints", [](THolder* h) { return &h->constraints; })
                                          .Object("Brush", [](THolder* h) { return &h->brush; })
                                          .List();
        return list;
    }
    TFont font;
    TSizeConstraints constraints{nullptr};
    TBrush brush;
};

void RoundTrip(THolder& From, THolder& To) {
    TMemoryStream stream;
    stream.WriteComponent(&From);
    // Writing leaves the position at the end of the data; without the rewind the reader would find
    // nothing to read.
    stream.SetPosition(0);
    stream.ReadComponent(&To);
}

}  // namespace

TEST(FontAndConstraintsStreaming, EveryFontValueComesBack) {
    struct Case {
        const char* name;
        std::function<void(TFont&)> set;
    };
    const Case cases[] = {
        // The start: the window text colour, a system colour (0x80000008), is above the
        // range of a plain integer and must still read back.
        {"start", [](TFont&) {}},
        {"every value",
         [](TFont& f) {
             f.SetName("Arial");
             // A negative height is that of the characters, a positive one that of the whole cell,
             // so the sign must survive as well; the next case uses a positive height.
             f.SetHeight(-16);
             f.SetColor(0x0000FF);
             f.SetStyle(TFontStyles{fsBold, fsUnderline});
             f.SetCharset(204);
             f.SetPitch(fpFixed);
         }},
        {"cell height and a system colour",
         [](TFont& f) {
             f.SetHeight(20);
             f.SetColor(static_cast<Cardinal>(clHighlight));
             f.SetStyle(TFontStyles{fsItalic, fsStrikeOut});
             f.SetPitch(fpVariable);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THolder from, to;
        // Only the source is changed. The target keeps its starting values, so a value lost on the
        // way shows up as a difference; in the "start" case both are equal beforehand and the
        // reading itself is what is tested.
        c.set(from.font);
        RoundTrip(from, to);
        EXPECT_EQ(to.font.Name(), from.font.Name());
        EXPECT_EQ(to.font.Height(), from.font.Height());
        EXPECT_EQ(to.font.Size(), from.font.Size());
        EXPECT_EQ(to.font.Color(), from.font.Color());
        EXPECT_EQ(to.font.Style(), from.font.Style());
        EXPECT_EQ(to.font.Charset(), from.font.Charset());
        EXPECT_EQ(to.font.Pitch(), from.font.Pitch());
    }
}

TEST(FontAndConstraintsStreaming, TheSizeFollowsTheStoredHeight) {
    THolder from;
    from.font.SetSize(14);
    const TPropInfo* size = GetPropInfo(&from.font, "Size");
    ASSERT_NE(size, nullptr);
    // Size is published but not stored: the height alone goes into the stream, and the size is
    // worked out from it after reading. The 14 expected below therefore also proves that the
    // conversion to a height and back loses nothing for this size.
    EXPECT_FALSE(IsStoredProp(&from.font, size));
    THolder to;
    RoundTrip(from, to);
    EXPECT_EQ(to.font.Size(), 14);
    EXPECT_EQ(to.font.Height(), from.font.Height());
}

TEST(FontAndConstraintsStreaming, SizeLimitsComeBack) {
    THolder from, to;
    // The four limits all differ, so two properties swapped in the published list would be
    // noticed. Each maximum is above its minimum, which keeps the limits consistent at every step.
    from.constraints.SetMaxHeight(300);
    from.constraints.SetMaxWidth(400);
    from.constraints.SetMinHeight(20);
    from.constraints.SetMinWidth(30);
    RoundTrip(from, to);
    EXPECT_EQ(to.constraints.MaxHeight(), 300);
    EXPECT_EQ(to.constraints.MaxWidth(), 400);
    EXPECT_EQ(to.constraints.MinHeight(), 20);
    EXPECT_EQ(to.constraints.MinWidth(), 30);
}

// The colour is read before the style: a clear brush stays clear though setting a colour
// makes a brush solid.
TEST(FontAndConstraintsStreaming, EveryBrushValueComesBack) {
    const struct {
        TColor color;
        TBrushStyle style;
    } cases[] = {{clWhite, bsSolid}, {clRed, bsClear}, {clHighlight, bsDiagCross}, {clWhite, bsClear}, {clNavy, bsSolid}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color << " " << c.style);
        THolder from, to;
        // The colour goes first here too: setting it after the style would turn bsClear into
        // bsSolid before anything was written.
        from.brush.SetColor(c.color);
        from.brush.SetStyle(c.style);
        RoundTrip(from, to);
        EXPECT_EQ(to.brush.Color(), c.color);
        EXPECT_EQ(to.brush.Style(), c.style);
    }
}
