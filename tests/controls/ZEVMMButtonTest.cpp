// The image-faced button: the face each state shows (and the faces it falls back on),
// sizing to the picture, clicks only on the picture's own pixels, and the face table as
// a window description stores it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "controls/ZEVMMButton.h"
#include "controls/base/ZEVBitmapList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using MMButton = ControlsTest;

// A button whose state a test may set directly.
class ProbeMMButton : public TZEVCustomMMButton {
public:
    using TZEVCustomMMButton::TZEVCustomMMButton;
    using TZEVCustomMMButton::SetStateField;
};

// A 30 x 30 face: a square of Colour on white, white being the transparent colour.
std::unique_ptr<TBitmap> Face(TColor Colour) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(30, 30);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, 30, 30});
    c->Brush()->SetColor(Colour);
    c->FillRect({5, 5, 25, 25});
    return b;
}

// Item 0 the up face (green), item 1 the down face (red), item 2 without a picture.
TZEVBitmapList* Faces(TComponent* Owner) {
    auto* list = new TZEVBitmapList(Owner);
    for (TColor c : {clLime, clRed}) {
        list->Add();
        list->Item(list->Count() - 1)->SetBitmap(Face(c).get());
    }
    list->Add();
    return list;
}

constexpr TZEVButtonFaceIndex NoFace{7, 0};  // a list index the list does not have

TEST_F(MMButton, AStateWithoutAValidFaceFallsBackOnTheUpOrDownFace) {
    TForm* form = ShownForm();
    form->SetColor(clBlue);
    app.RunUntilIdle();
    auto* button = Place<ProbeMMButton>(form, 20, 20, 30, 30);
    button->SetButtonFaceImageList(Faces(form));
    button->SetColor(clSilver);
    TZEVButtonFaceTable faces;
    faces.fill(NoFace);
    faces[zev_button::bsUp] = {0, 0};
    faces[zev_button::bsDown] = {1, 0};
    button->SetButtonFaceIndices(faces);
    struct Case {
        TZEVButtonState state;
        std::uint32_t centre;
    };
    for (const Case& c : {Case{zev_button::bsUp, 0x00FF00}, Case{bsDisabledUp, 0x00FF00},
                          Case{bsMouseOver, 0x00FF00}, Case{bsDragOver, 0x00FF00}, Case{zev_button::bsDown, 0xFF0000},
                          Case{bsOptionSet, 0xFF0000}, Case{bsDropDownOpen, 0xFF0000},
                          Case{bsDisabledDown, 0xFF0000}}) {
        button->SetStateField(c.state);
        button->Invalidate();
        EXPECT_EQ(Rgb(form, 35, 35), c.centre) << int(c.state);
        EXPECT_EQ(Rgb(form, 22, 22), 0xC0C0C0u) << int(c.state);  // the button's colour shows through the white
        EXPECT_EQ(button->HitRect(), TRect(0, 0, 30, 30));
    }
    app.SaveToPNG(form->Handle(), SnapshotPath("mmbutton_down_face.png"));

    // bsUp (and bsDefaultEd) without a face paint nothing at all.
    button->SetButtonFaceIndex(zev_button::bsUp, NoFace);
    button->SetStateField(zev_button::bsUp);
    button->SetVisible(false);
    app.RunUntilIdle();
    button->SetVisible(true);
    EXPECT_EQ(Rgb(form, 35, 35), 0x0000FFu);  // the form's blue
    EXPECT_TRUE(IsRectEmpty(button->HitRect()));
    EXPECT_EQ(button->GetButtonFaceIndex(zev_button::bsDown), 1);
    EXPECT_EQ(button->GetButtonFaceIndex(bsMouseOver), 7);
}

TEST_F(MMButton, AutosizeTakesThePicturesSizeAndTwentyForAnEmptyOne) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVCustomMMButton>(form, 20, 20, 50, 40);
    button->SetButtonFaceImageList(Faces(form));
    button->SetButtonFaceStyle(sbAutosize);
    app.RunUntilIdle();
    EXPECT_EQ(button->Width(), 30);
    EXPECT_EQ(button->Height(), 30);
    button->SetButtonFaceIndex(zev_button::bsUp, {2, 0});  // no picture
    app.RunUntilIdle();
    EXPECT_EQ(button->Width(), 20);
    EXPECT_EQ(button->Height(), 20);
}

TEST_F(MMButton, ClicksOnTheTransparentColourDoNothing) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVCustomMMButton>(form, 20, 20, 30, 30);
    button->SetButtonFaceImageList(Faces(form));
    app.RunUntilIdle();
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    app.Click(form->Handle(), {20 + 2, 20 + 2});
    EXPECT_EQ(clicks, 0);
    app.Click(form->Handle(), {20 + 15, 20 + 15});
    EXPECT_EQ(clicks, 1);
    // Without the test the whole rectangle clicks.
    button->SetAllowTransparency(false);
    app.Click(form->Handle(), {20 + 2, 20 + 2});
    EXPECT_EQ(clicks, 2);
}

TEST_F(MMButton, TheFaceTableCaptionShiftAndTransparentColourSurviveAStream) {
    TForm* form = ShownForm();
    TZEVBitmapList* list = Faces(form);
    auto fuchsia = Face(clRed);
    fuchsia->Canvas()->Brush()->SetColor(clFuchsia);
    fuchsia->Canvas()->FillRect({0, 0, 30, 5});
    fuchsia->Canvas()->FillRect({0, 25, 30, 30});
    list->Item(0)->SetBitmap(fuchsia.get());
    for (Integer captionDown : {3, -2}) {
        TZEVCustomMMButton written(nullptr);
        written.SetButtonFaceImageList(list);
        TZEVButtonFaceTable faces;
        for (size_t i = 0; i < faces.size(); ++i)
            faces[i] = {static_cast<Word>(i + 1), static_cast<Word>(0x100 + 7 * i)};
        faces[zev_button::bsUp] = {0, 0};
        written.SetButtonFaceIndices(faces);
        written.SetCaptionDown(captionDown);
        written.SetTransCol();
        EXPECT_EQ(written.TransColor(), clFuchsia);

        TMemoryStream s;
        s.WriteComponent(&written);
        // "ButtonFaceIndicesNew2" holds 72 bytes.
        const auto* bytes = static_cast<const char*>(s.Memory());
        const std::string all(bytes, static_cast<size_t>(s.Size()));
        const size_t at = all.find("ButtonFaceIndicesNew2");
        ASSERT_NE(at, std::string::npos);
        const size_t value = at + std::strlen("ButtonFaceIndicesNew2");
        EXPECT_EQ(static_cast<Byte>(all[value]), vaBinary);
        std::uint32_t size = 0;
        std::memcpy(&size, all.data() + value + 1, 4);
        EXPECT_EQ(size, 72u);

        TZEVCustomMMButton read(nullptr);
        s.SetPosition(0);
        s.ReadComponent(&read);
        EXPECT_EQ(read.GetButtonFaceIndices(), faces);
        EXPECT_EQ(read.CaptionDown(), captionDown);
        EXPECT_EQ(read.TransColor(), clFuchsia);
    }
}

TEST_F(MMButton, OlderDescriptionsAreReadIntoTheFaceTableOnly) {
    TZEVCustomMMButton button(nullptr);
    button.SetCaptionDown(4);
    const auto word = [](std::vector<Byte>& B, Word V) {
        B.push_back(static_cast<Byte>(V));
        B.push_back(static_cast<Byte>(V >> 8));
    };
    TMemoryStream s;
    {
        TWriter w(&s);
        w.WriteSignature();
        w.WriteStr(button.ClassName());
        w.WriteStr("");
        // 64 bytes as they lay: the nine records, then what followed them in memory.
        std::vector<Byte> old;
        for (Word i = 0; i < 9; ++i) {
            word(old, static_cast<Word>(i + 1));
            word(old, static_cast<Word>(0x200 + i));
        }
        old.resize(64, 0x55);
        w.WritePropName("ButtonFaceIndices");
        w.Stream()->WriteBuffer(old.data(), 64);
        // Sixteen words: records 0-7, then eight words two bytes into the table.
        std::vector<Byte> newer;
        for (Word i = 0; i < 8; ++i) {
            word(newer, static_cast<Word>(20 + i));
            word(newer, 0xFFFF);
        }
        for (Word i = 0; i < 8; ++i) {
            word(newer, static_cast<Word>(40 + i));      // item index of face i
            word(newer, static_cast<Word>(20 + i + 1));  // list index of face i + 1
        }
        w.WritePropName("ButtonFaceIndicesNew");
        const Byte binary = vaBinary;
        const std::uint32_t size = 64;
        w.Stream()->WriteBuffer(&binary, 1);
        w.Stream()->WriteBuffer(&size, 4);
        w.Stream()->WriteBuffer(newer.data(), 64);
        w.WritePropName("ButtonFaceTransCol");
        const Byte colour[4] = {0x00, 0x80, 0x80, 0x00};
        w.Stream()->WriteBuffer(colour, 4);
        w.WriteListEnd();
        w.WriteListEnd();
    }
    s.SetPosition(0);
    s.ReadComponent(&button);
    const TZEVButtonFaceTable& faces = button.GetButtonFaceIndices();
    EXPECT_EQ(faces[0], (TZEVButtonFaceIndex{20, 40}));
    EXPECT_EQ(faces[5], (TZEVButtonFaceIndex{25, 45}));
    EXPECT_EQ(faces[8], (TZEVButtonFaceIndex{28, 0x208}));  // its item index from the oldest table
    EXPECT_EQ(button.CaptionDown(), 4);  // the bytes after the old table are not taken
    EXPECT_EQ(button.TransColor(), static_cast<TColor>(0x808000));
}

}  // namespace
