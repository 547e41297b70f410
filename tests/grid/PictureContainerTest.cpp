// Markup pictures: GIF frames and their animation, loading from files, streams and
// addresses, the cache and the container, and the picture control on a form.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

#include "grid/PictureContainer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphic.h"
#include "platform/gfx/Resources.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Forms.h"
#include "tests/platform/gfx/PictureTestHelpers.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

using namespace picture_test;

namespace {

const std::vector<std::uint32_t> Palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// An 8 x 6 animation: a red screen, a green 4 x 3 image at (2, 1), a blue 2 x 2 corner.
TBytes ThreeFrames() {
    GifFrameSpec Red{0, 0, 8, 6, std::vector<std::uint8_t>(48, 1), 10};
    GifFrameSpec Green{2, 1, 4, 3, std::vector<std::uint8_t>(12, 2), 20};
    GifFrameSpec Blue{0, 0, 2, 2, std::vector<std::uint8_t>(4, 3), 30};
    return MakeGif(8, 6, Palette, {Red, Green, Blue});
}

TBytes Frames(int Count) {
    std::vector<GifFrameSpec> List;
    for (int i = 0; i < Count; ++i) List.push_back(GifFrameSpec{0, 0, 2, 2, std::vector<std::uint8_t>(4, 1), 10});
    return MakeGif(2, 2, Palette, List);
}

void Load(THTMLPicture& Picture, const TBytes& Bytes) {
    TMemoryStream Stream;
    Stream.WriteBuffer(Bytes.data(), Int64(Bytes.size()));
    Picture.LoadFromStream(&Stream);
}

String WriteFile(const String& Name, const TBytes& Bytes) {
    const String Path = SnapshotPath(Name);
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    return Path;
}

// A two-colour BMP: the left half red, the right half blue.
TBytes TwoColourBmp(int W, int H) {
    std::vector<std::vector<std::uint8_t>> Rows;
    for (int y = 0; y < H; ++y) {
        std::vector<std::uint8_t> Row;
        for (int x = 0; x < W; ++x) {
            const bool Left = x < W / 2;
            Row.insert(Row.end(), {std::uint8_t(Left ? 0 : 255), 0, std::uint8_t(Left ? 255 : 0)});
        }
        Rows.push_back(Row);
    }
    return HandBmp(W, H, 24, {}, Rows, false);
}

// The picture drawn at its natural size on a white canvas.
TColor DrawnAt(THTMLPicture& Picture, int X, int Y) {
    TBitmap Canvas;
    Canvas.SetSize(20, 20);
    Canvas.Canvas()->Brush()->SetColor(clWhite);
    Canvas.Canvas()->FillRect(TRect{0, 0, 20, 20});
    Canvas.Canvas()->Draw(0, 0, &Picture);
    return Canvas.Canvas()->Pixels(X, Y);
}

}  // namespace

TEST(HTMLPicture, GifFramesDecodeOneByOneWithTheirPlaceOnTheScreen) {
    THTMLPicture Picture;
    Load(Picture, ThreeFrames());
    EXPECT_TRUE(Picture.IsGIFFile());
    EXPECT_EQ(Picture.GetFrameCount(), 3);
    EXPECT_EQ(Picture.GetFrameTime(2), 20);
    EXPECT_EQ(Picture.GetFrameTime(4), -1);
    EXPECT_EQ(Picture.GetMaxWidth(), 8);
    EXPECT_EQ(Picture.GetMaxHeight(), 6);
    EXPECT_EQ(DrawnAt(Picture, 0, 0), clRed);

    int Changes = 0;
    Picture.OnFrameChange = [&](TObject*) { ++Changes; };
    Picture.SetFrame(2);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Picture.FrameLeft(), 2);
    EXPECT_EQ(Picture.FrameTop(), 1);
    EXPECT_EQ(Picture.GetWidth(), 4);  // the second image on its own
    EXPECT_EQ(Picture.GetHeight(), 3);
    EXPECT_EQ(Picture.GetMaxWidth(), 8);
    EXPECT_EQ(DrawnAt(Picture, 0, 0), clLime);
    EXPECT_EQ(DrawnAt(Picture, 4, 2), clWhite);

    Picture.SetFrame(3);
    EXPECT_EQ(Picture.FrameNext(), 1);
    Picture.SetFrame(1);
    EXPECT_EQ(Picture.FramePrev(), 3);
    EXPECT_EQ(Picture.FrameNext(), 2);

    // A new load starts over: its own frame count, the first frame.
    Picture.SetFrame(3);
    Load(Picture, Frames(2));
    EXPECT_EQ(Picture.GetFrameCount(), 2);
    EXPECT_EQ(Picture.Frame(), 1);
}

TEST(HTMLPicture, StepsChangeFramesByTheirDelays) {
    THTMLPicture Single;
    Load(Single, Frames(1));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Single.Step());
    EXPECT_EQ(Single.Frame(), 1);

    THTMLPicture Animation;
    Load(Animation, ThreeFrames());
    std::vector<int> Changed;
    for (int Tick = 0; Tick < 5; ++Tick)
        if (Animation.Step()) Changed.push_back(Tick);
    // The first frame shows for its 10 hundredths and one tick, the second for 20.
    EXPECT_EQ(Changed, (std::vector<int>{2, 4}));
    EXPECT_EQ(Animation.Frame(), 3);
}

TEST(HTMLPicture, AGifCutShortIsReadWithinItsBytes) {
    const TBytes Whole = ThreeFrames();
    THTMLPicture Full;
    Load(Full, Whole);
    // Cut the data inside the second frame's image descriptor.
    const std::size_t Second = [&] {
        int Seen = 0;
        for (std::size_t o = 13; o + 2 < Whole.size(); ++o)
            if (Whole[o] == 0x21 && Whole[o + 1] == 0xF9 && Whole[o + 2] == 4 && ++Seen == 2) return o;
        return std::size_t(0);
    }();
    ASSERT_GT(Second, 0u);
    for (std::size_t Cut : {Second + 3, Second + 9, Second + 11, Second + 12}) {
        const TBytes Part(Whole.begin(), Whole.begin() + std::ptrdiff_t(Cut));
        THTMLPicture Picture;
        try {
            Load(Picture, Part);
        } catch (const Exception&) {
        }
        EXPECT_EQ(Picture.GetFrameCount(), 1) << Cut;
        EXPECT_EQ(Picture.GetFrameTime(2), -1);
        try {
            Picture.SetFrame(2);  // a frame that is not there: the data as it is
        } catch (const Exception&) {
        }
    }
}

TEST(HTMLPicture, FilesStreamsAndAddresses) {
    const String Text = WriteFile("not-a-picture.txt", TBytes{'h', 'e', 'l', 'l', 'o', '\n'});
    THTMLPicture FromFile;
    EXPECT_NO_THROW(FromFile.LoadFromFile(Text));
    EXPECT_TRUE(FromFile.Empty());
    THTMLPicture FromStream;
    try {
        Load(FromStream, TBytes{'h', 'e', 'l', 'l', 'o', '\n'});
        ADD_FAILURE() << "text loaded as a picture";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Could not load image. Invalid format");
    }
    EXPECT_FALSE(FromStream.Empty());  // loaded, but nothing to draw
    EXPECT_EQ(FromStream.GetWidth(), 0);

    const String Bmp = WriteFile("two-colours.bmp", TwoColourBmp(4, 4));
    THTMLPictureCache Cache;
    for (const String& Scheme : {String("FILE://"), String("file://"), String("FiLe://")}) {
        THTMLPicture* P = Cache.AddPicture();
        P->LoadFromURL(Scheme + Bmp);
        EXPECT_FALSE(P->Empty()) << Scheme;
        EXPECT_EQ(P->GetWidth(), 4);
        EXPECT_EQ(P->URL(), Scheme + Bmp);
        EXPECT_EQ(Cache.FindPicture(Scheme + Bmp), P);
    }
    EXPECT_EQ(Cache.FindPicture("FILE://" + UpperCase(Bmp) + "x"), nullptr);
    EXPECT_EQ(Cache.FindPicture("fILE://" + Bmp), nullptr);

    // Other schemes fetch nothing: the address is recorded, or handed once to the
    // download worker, which does no work.
    THTMLPicture* Remote = Cache.AddPicture();
    Remote->SetAsynch(false);
    Remote->LoadFromURL("http://127.0.0.1:9/x.bmp");
    EXPECT_TRUE(Remote->Empty());
    EXPECT_EQ(Cache.FindPicture("http://127.0.0.1:9/x.bmp"), Remote);
    THTMLPicture Worker;
    Worker.LoadFromURL("http://127.0.0.1:9/y.bmp");
    EXPECT_TRUE(Worker.Busy());
    EXPECT_EQ(Worker.FetchURL(), "http://127.0.0.1:9/y.bmp");
    EXPECT_TRUE(Worker.Empty());
    Worker.LoadFromURL("http://127.0.0.1:9/z.bmp");
    EXPECT_EQ(Worker.FetchURL(), "http://127.0.0.1:9/y.bmp");

    // Resources of the program by name.
    static const TBytes Resource = TwoColourBmp(6, 2);
    RegisterResource(RT_RCDATA, "MARKUPPICTURE", Resource.data(), Resource.size());
    THTMLPicture FromResource;
    FromResource.LoadFromURL("res://MARKUPPICTURE");
    EXPECT_EQ(FromResource.GetWidth(), 6);
    THTMLPicture Missing;
    EXPECT_NO_THROW(Missing.LoadFromURL("RES://NOSUCHPICTURE"));
    EXPECT_TRUE(Missing.Empty());

    // Assign copies the picture, an empty one as empty.
    THTMLPicture Copy;
    Copy.Assign(&FromResource);
    EXPECT_EQ(Copy.GetWidth(), 6);
    Copy.Assign(&Missing);
    EXPECT_TRUE(Copy.Empty());
}

// A picture source names only a regular file of a picture's size: a pipe (which would
// wait for a writer), a device, a folder or a file past the limit leave the picture
// empty at once, and nothing of them is read.
TEST(HTMLPicture, SourcesThatAreNoPictureFilesAreRefusedAtOnce) {
    std::string Folder = (std::filesystem::temp_directory_path() / "markup-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(Folder.data()), nullptr);
    const std::string Pipe = Folder + "/pipe.bmp", Large = Folder + "/large.bmp";
    ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
    // A real picture's header at the head of a file one byte past the limit; the rest
    // is a hole that takes no room on the disk.
    const TBytes Header = TwoColourBmp(4, 4);
    {
        std::ofstream(Large, std::ios::binary)
            .write(reinterpret_cast<const char*>(Header.data()), std::streamsize(Header.size()));
    }
    std::filesystem::resize_file(Large, std::uintmax_t(MaxPictureFileBytes) + 1);

    for (const std::string& Source : {Pipe, std::string("/dev/zero"), Folder, Large}) {
        SCOPED_TRACE(Source);
        THTMLPicture Picture;
        auto Loading = std::async(std::launch::async, [&] { Picture.LoadFromURL("FILE://" + Source); });
        if (Loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // The load waits for a writer: be one, so that the test can end.
            ::close(::open(Pipe.c_str(), O_WRONLY));
            Loading.wait();
            ADD_FAILURE() << "the load waited for a writer";
        }
        EXPECT_TRUE(Picture.Empty());
    }

    // The same picture within the limit loads.
    std::filesystem::resize_file(Large, Header.size());
    THTMLPicture Small;
    Small.LoadFromURL("FILE://" + Large);
    EXPECT_EQ(Small.GetWidth(), 4);
    std::filesystem::remove_all(Folder);
}

TEST(HTMLPicture, StoredDataIsThePictureFileItself) {
    const TBytes File = TwoColourBmp(4, 2);
    THTMLPicture Original;
    Load(Original, File);
    TMemoryStream Saved;
    Original.SaveToStream(&Saved);
    ASSERT_EQ(Saved.Size(), Int64(File.size()));
    EXPECT_EQ(std::memcmp(Saved.Memory(), File.data(), File.size()), 0);
    EXPECT_NO_THROW(Original.SaveToStream(nullptr));

    // Read back as a form reads it: the same picture, without a change event.
    THTMLPicture Read;
    int Changes = 0;
    Read.OnChange = [&](TObject*) { ++Changes; };
    Saved.SetPosition(0);
    Read.ReadData(&Saved);
    EXPECT_EQ(Changes, 0);
    EXPECT_FALSE(Read.GetEmpty());
    EXPECT_EQ(Read.GetWidth(), 4);
    Read.SetWidth(40);  // a picture's size is its own
    EXPECT_EQ(Read.GetWidth(), 4);

    // Resources by number: a missing one is an error, unlike one missing by name.
    static const TBytes Numbered = TwoColourBmp(3, 3);
    RegisterResource(RT_RCDATA, "#4711", Numbered.data(), Numbered.size());
    THTMLPicture ById;
    ById.LoadFromResourceID(nullptr, 4711);
    EXPECT_EQ(ById.GetHeight(), 3);
    EXPECT_THROW(ById.LoadFromResourceID(nullptr, 4712), EResNotFound);
    THTMLPicture ByName;
    EXPECT_NO_THROW(ByName.LoadFromResourceName(nullptr, "NOSUCHRESOURCE"));
    EXPECT_TRUE(ByName.GetEmpty());
}

TEST(HTMLPicture, ContainersFindPicturesByNameInAnyCase) {
    TPictureContainer Container(nullptr);
    TPictureItem* Logo = Container.Items()->Add();
    Logo->SetName("logo");
    TPictureItem* Other = Container.Items()->Add();
    Other->SetName("other");
    EXPECT_EQ(Container.FindPicture("LOGO"), Logo->Picture());
    EXPECT_EQ(Container.FindPicture("Other"), Other->Picture());
    EXPECT_EQ(Container.FindPicture("logos"), nullptr);
    Load(*Logo->Picture(), Frames(2));
    EXPECT_FALSE(Container.Items()->Animate());
    EXPECT_FALSE(Container.Items()->Animate());
    EXPECT_TRUE(Container.Items()->Animate());
}

// Through the headless driver: the picture control shows its picture where its
// position puts it.
TEST(HTMLPicture, TheImageControlPlacesItsPicture) {
    HeadlessApp App;
    TForm* Form = App.CreateForm<TForm>();
    Form->SetBounds(0, 0, 200, 150);
    Form->BeginLoading();
    auto* Image = new THTMLImage(Form);
    Image->SetParent(Form);
    Image->SetBounds(10, 10, 40, 30);
    Form->EndLoading();
    Load(*Image->HTMLPicture(), TwoColourBmp(6, 4));
    Image->SetPicturePosition(bpBottomRight);
    Form->Show();
    App.RunUntilIdle();
    App.SaveToPNG(Form, SnapshotPath("html-image-bottom-right.png"));
    HWND F = Form->Handle();
    auto Colour = [&](int X, int Y) { return TColor(PixelToColorRef(App.Pixel(F, X, Y))); };
    ASSERT_EQ(Colour(100, 100), TColor(ColorToRGB(clBtnFace)));
    // The picture covers (44, 36) to (50, 40) of the form.
    EXPECT_EQ(Colour(44, 36), clRed);
    EXPECT_EQ(Colour(46, 39), clRed);
    EXPECT_EQ(Colour(47, 36), clBlue);
    EXPECT_EQ(Colour(49, 39), clBlue);
    EXPECT_NE(Colour(43, 36), clRed);
    EXPECT_NE(Colour(44, 35), clRed);

    // A picture larger than the control, centred: drawn from the control's corner.
    Load(*Image->HTMLPicture(), TwoColourBmp(60, 50));
    Image->SetPicturePosition(bpCenter);
    App.RunUntilIdle();
    App.SaveToPNG(Form, SnapshotPath("html-image-centre.png"));
    EXPECT_EQ(Colour(10, 10), clRed);
    EXPECT_EQ(Colour(39, 39), clRed);
    EXPECT_NE(Colour(50, 20), clRed);  // clipped to the control
}
