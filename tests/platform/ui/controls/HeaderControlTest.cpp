// Header controls: resizing a section by its edge within its limits, clicks, and the
// geometry of the sections.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/controls/HeaderControl.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Puts a header with sections 80, 40 and 100 pixels wide on a form, so that their right edges
// stand at 80, 120 and 220, and works it with simulated drags and clicks. The handlers record
// widths and tracking states in resized and tracked, which the tests read afterwards. The x
// coordinates in the tests follow from these widths.
struct HeaderFixture : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    THeaderControl* header = nullptr;
    std::vector<std::pair<int, int>> resized;  // section index, width
    std::vector<TSectionTrackState> tracked;

    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 200);
        header = new THeaderControl(form);
        header->SetParent(form);
        for (auto [text, width] : {std::pair{"Прибор", 80}, {"ID", 40}, {"Адрес", 100}}) {
            THeaderSection* s = header->Sections()->Add();
            s->SetText(text);
            s->SetWidth(width);
        }
        // Hooked up after the widths are set, so the setup itself records nothing in resized.
        header->OnSectionResize = [this](THeaderControl*, THeaderSection* s) { resized.push_back({s->Index(), s->Width()}); };
        header->OnSectionTrack = [this](THeaderControl*, THeaderSection*, int, TSectionTrackState st) { tracked.push_back(st); };
        form->Show();
        app.RunUntilIdle();
    }
};

TEST_F(HeaderFixture, DraggingTheRightEdgeResizesTheSection) {
    EXPECT_EQ(header->Sections()->Items(1)->Left(), 80);
    // The grabbed edge is at 80 + 40 = 120; moving it 15 pixels gives a width of 55 and pushes the
    // next section to 135.
    app.Drag(header->Handle(), {120, 8}, {135, 8});
    EXPECT_EQ(header->Sections()->Items(1)->Width(), 55);
    EXPECT_EQ(header->Sections()->Items(2)->Left(), 135);
    ASSERT_FALSE(resized.empty());
    EXPECT_EQ(resized.back(), std::make_pair(1, 55));
    ASSERT_GE(tracked.size(), 3u);
    EXPECT_EQ(tracked.front(), tsTrackBegin);
    EXPECT_EQ(tracked.back(), tsTrackEnd);
}

TEST_F(HeaderFixture, TheMinimumWidthHolds) {
    THeaderSection* first = header->Sections()->Items(0);
    first->SetMinWidth(60);
    first->SetMaxWidth(90);
    // The drag asks for a width of 20 but stops at 60, which is why the next drag takes hold of
    // the edge at x = 60.
    app.Drag(header->Handle(), {80, 8}, {20, 8});
    EXPECT_EQ(first->Width(), 60);
    app.Drag(header->Handle(), {60, 8}, {200, 8});
    EXPECT_EQ(first->Width(), 90);
    first->SetWidth(10);  // the program is held to the limits too
    EXPECT_EQ(first->Width(), 60);
}

TEST_F(HeaderFixture, AClickOnASectionBodyFiresTheClick) {
    THeaderSection* clicked = nullptr;
    header->OnSectionClick = [&](THeaderControl*, THeaderSection* s) { clicked = s; };
    app.Click(header->Handle(), {150, 8});
    EXPECT_EQ(clicked, header->Sections()->Items(2));
    EXPECT_TRUE(resized.empty());
    EXPECT_EQ(header->SectionAt(150), 2);
    // One pixel past the edge at 120 still finds section 1's divider, while 100, in the middle of
    // that section, finds none.
    EXPECT_EQ(header->DividerAt(121), 1);
    EXPECT_EQ(header->DividerAt(100), -1);
}

}  // namespace
