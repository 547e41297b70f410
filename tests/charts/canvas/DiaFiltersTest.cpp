/*
 * Paints small bitmaps whose pixels are known in advance, runs filters over them in place and
 * compares single pixels with values worked out by hand. Picture builds a bitmap, Apply creates a
 * filter, lets the caller set its properties and runs it, and At reads the result. Later tests put
 * filters into lists and pictures, and send those through a stream and back. The last ones draw a
 * gradient, a text shadow and a sheet with a sample of each filter. Tests share the class registry
 * and the DiaGradientRotate hook, so a test that registers its own class or clears the hook puts
 * things back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "charts/canvas/DiaFilters.h"
#include "charts/canvas/DiaFloatXYZ.h"
#include "charts/canvas/DiaFont.h"
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaPicture.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Filer.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

using TPixelOf = std::function<TRGB(int X, int Y)>;

// A 24-bit bitmap of W x H, each pixel as Pixel says.
std::unique_ptr<TBitmap> Picture(int W, int H, const TPixelOf& Pixel) {
    auto bitmap = std::make_unique<TBitmap>();
    // The rows are written as TRGB, three bytes a pixel, so the format must be 24-bit before the
    // first ScanLine.
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(W, H);
    for (int y = 0; y < H; ++y) {
        // The row pointer is fetched anew for each line, because bitmap rows may be padded and
        // need not follow one another in memory.
        auto* row = static_cast<TRGB*>(bitmap->ScanLine(y));
        for (int x = 0; x < W; ++x) row[x] = Pixel(x, y);
    }
    return bitmap;
}

TRGB Grey(Byte Level) { return {Level, Level, Level}; }
// Works on 24-bit bitmaps and checks no bounds. It returns a copy, so changing the result does not
// touch the bitmap.
TRGB At(TBitmap& Bitmap, int X, int Y) { return static_cast<TRGB*>(Bitmap.ScanLine(Y))[X]; }

// Every pixel knows where it came from: red its column, green its row.
TRGB Whereabouts(int X, int Y) { return {7, Byte(Y), Byte(X)}; }

// The filter is made without an owner and lives for this one call. Set runs before Apply, and
// without it the defaults are used. The filter works on the bitmap itself and may change its size,
// so callers read Width and Height again afterwards.
template <typename T>
void Apply(TBitmap& Bitmap, const std::function<void(T&)>& Set = nullptr) {
    T filter(nullptr);
    if (Set) Set(filter);
    filter.Apply(&Bitmap);
}

TEST(FlipFilter, SwapsRowsAboutTheMiddle) {
    // With an even height each row has a partner: row 0 gets row 3, and row 1 gets row 2. With
    // five rows the middle one, row 2, stays where it is.
    auto four = Picture(3, 4, Whereabouts);
    Apply<TFlipFilter>(*four);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(At(*four, 1, y).Green, 3 - y);
    auto five = Picture(3, 5, Whereabouts);
    Apply<TFlipFilter>(*five);
    EXPECT_EQ(At(*five, 1, 2).Green, 2);
    EXPECT_EQ(At(*five, 1, 0).Green, 4);
    // TReverseFilter does the same across columns: of five, column 0 gets column 4 and column 2
    // stays.
    auto reversed = Picture(5, 2, Whereabouts);
    Apply<TReverseFilter>(*reversed);
    EXPECT_EQ(At(*reversed, 0, 1).Red, 4);
    EXPECT_EQ(At(*reversed, 2, 1).Red, 2);
}

// One bitmap size, used for both width and height, and the place where its last block must begin.
struct MosaicCase {
    int Size;
    int LastStart;   // first column (and row) of the last block
};
class MosaicFilter : public ::testing::TestWithParam<MosaicCase> {};

TEST_P(MosaicFilter, TheLastBlockTakesWhatIsLeft) {
    const int n = GetParam().Size, last = GetParam().LastStart;
    // Blue grows by 2 with each column and green by 2 with each row, so a block's mean tells which
    // columns and rows went into it. At size 100 the highest value is 198, which still fits a
    // byte.
    auto bitmap = Picture(n, n, [](int X, int Y) { return TRGB{Byte(X * 2), Byte(Y * 2), 0}; });
    Apply<TMosaicFilter>(*bitmap);
    // The mean of the columns last..n-1 (and rows alike), doubled.
    const Byte expected = Byte(std::lround((last + n - 1) / 2.0 * 2));
    EXPECT_NEAR(At(*bitmap, last, last).Blue, expected, 1);
    EXPECT_EQ(At(*bitmap, n - 1, last).Blue, At(*bitmap, last, last).Blue);
    EXPECT_EQ(At(*bitmap, last, n - 1).Green, At(*bitmap, last, last).Green);
    // The column just before must belong to another block; otherwise a block that began too early
    // would pass.
    EXPECT_NE(At(*bitmap, last - 1, last).Blue, At(*bitmap, last, last).Blue);
    EXPECT_EQ(At(*bitmap, 0, 0).Blue, 7) << "a first block of 8: the mean of 0..14";
    EXPECT_EQ(At(*bitmap, 7, 7).Blue, 7);
}

// 100 leaves four columns after twelve blocks of 8, and they form a smaller block. 97 would leave
// a single column, which joins the block before it and makes it 9 wide.
INSTANTIATE_TEST_SUITE_P(Sizes, MosaicFilter, ::testing::Values(MosaicCase{100, 96}, MosaicCase{97, 88}));

struct ChannelCase {
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* Name;
    std::function<void(TBitmap&)> Filter;
    Byte Before, After;
};
class ChannelFilters : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelFilters, MapEveryChannel) {
    // One even grey is enough, since these filters map each pixel by its own value. The first and
    // the last pixel are checked to show that the whole bitmap was covered.
    auto bitmap = Picture(4, 3, [&](int, int) { return Grey(GetParam().Before); });
    GetParam().Filter(*bitmap);
    EXPECT_EQ(At(*bitmap, 0, 0), Grey(GetParam().After));
    EXPECT_EQ(At(*bitmap, 3, 2), Grey(GetParam().After));
}

// By default brightness is a percentage of the full range: 50 adds about half of 255, so 10
// becomes 138. Contrast pushes levels away from the middle, 160 up to 170 and 96 down to 90, which
// is why both sides have a case.
INSTANTIATE_TEST_SUITE_P(
    Filters, ChannelFilters,
    ::testing::Values(
        ChannelCase{"BrightnessHalf",
                    [](TBitmap& B) { Apply<TBrightnessFilter>(B, [](auto& F) { F.SetAmount(50); }); }, 10, 138},
        ChannelCase{"BrightnessSteps",
                    [](TBitmap& B) {
                        Apply<TBrightnessFilter>(B, [](auto& F) {
                            F.SetAmount(-20);
                            // With percent off the amount is in plain levels: 10 - 20 would be
                            // below zero and is held at 0 instead of wrapping round to 246.
                            F.SetPercent(false);
                        });
                    },
                    10, 0},
        ChannelCase{"Gamma", [](TBitmap& B) { Apply<TGammaCorrectionFilter>(B); }, 128, 95},
        ChannelCase{"Invert", [](TBitmap& B) { Apply<TInvertFilter>(B); }, 100, 155},
        ChannelCase{"Contrast",
                    [](TBitmap& B) { Apply<TContrastFilter>(B, [](auto& F) { F.SetAmount(50); }); }, 160, 170},
        ChannelCase{"ContrastBelowTheMiddle",
                    [](TBitmap& B) { Apply<TContrastFilter>(B, [](auto& F) { F.SetAmount(50); }); }, 96, 90}),
    [](const ::testing::TestParamInfo<ChannelCase>& Info) { return std::string(Info.param.Name); });

TEST(GrayScaleFilter, WeighsTheChannelsByItsMethod) {
    const TRGB orange{40, 128, 250};   // blue, green, red
    // gmSimple is the plain mean, (40 + 128 + 250) / 3 = 139. The other two let the weak blue
    // count for less and come out brighter. They differ by a single level, so the comparison has
    // to be exact.
    for (auto [method, grey] : {std::pair{gmSimple, 139}, std::pair{gmEye, 155}, std::pair{gmEye2, 156}}) {
        auto bitmap = Picture(2, 2, [&](int, int) { return orange; });
        // The method is copied into m because a structured binding cannot be captured directly
        // before C++20.
        Apply<TGrayScaleFilter>(*bitmap, [m = method](auto& F) { F.SetMethod(m); });
        EXPECT_EQ(At(*bitmap, 1, 1), Grey(Byte(grey))) << method;
    }
}

TEST(FilterRegion, WidthZeroReachesTheLastColumnAndWidthTenCoversEleven) {
    auto bitmap = Picture(30, 4, [](int, int) { return Grey(0); });
    TInvertFilter invert(nullptr);
    invert.Region()->SetLeft(5);
    // Left 5 and width 10 cover columns 5 to 15, both ends included, so columns 4 and 16 are the
    // first ones left alone.
    invert.Region()->SetWidth(10);
    invert.Apply(bitmap.get());
    EXPECT_EQ(At(*bitmap, 4, 1), Grey(0));
    EXPECT_EQ(At(*bitmap, 5, 1), Grey(255));
    EXPECT_EQ(At(*bitmap, 15, 1), Grey(255));
    EXPECT_EQ(At(*bitmap, 16, 1), Grey(0));

    invert.Region()->SetLeft(20);
    // A width of 0 means "up to the right edge", here columns 20 to 29. The height was never set
    // and reaches the last row in the same way.
    invert.Region()->SetWidth(0);
    invert.Apply(bitmap.get());
    EXPECT_EQ(At(*bitmap, 19, 3), Grey(0));
    EXPECT_EQ(At(*bitmap, 29, 3), Grey(255));
    // GetRectangle gives the stored numbers and does not replace the zeros by the bitmap's size.
    EXPECT_EQ(invert.Region()->GetRectangle(), (TRect{20, 0, 20, 0}));
}

// A filter that computes each pixel from its neighbours, with its settings applied inside the
// function.
struct ConvolveCase {
    const char* Name;
    std::function<void(TBitmap&)> Filter;
};
class Convolutions : public ::testing::TestWithParam<ConvolveCase> {};

TEST_P(Convolutions, LeaveTheBorderOfTheRectangleAsItWas) {
    auto bitmap = Picture(8, 6, [](int X, int Y) { return Grey(Byte(X * 20 + Y * 5)); });
    // A second copy of the same ramp, because the filter overwrites the first one.
    auto before = Picture(8, 6, [](int X, int Y) { return Grey(Byte(X * 20 + Y * 5)); });
    // On an even ramp the mean of a pixel's neighbours is the pixel itself, so a blur would seem
    // to do nothing. The checkerboard of 40 and 200 makes any mixing visible.
    auto checker = Picture(8, 6, [](int X, int Y) { return Grey((X + Y) % 2 ? 200 : 40); });
    GetParam().Filter(*bitmap);
    GetParam().Filter(*checker);
    // The outermost rows and columns lack neighbours on one side, so they must come through
    // unchanged.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(At(*bitmap, x, 0), At(*before, x, 0));
        EXPECT_EQ(At(*bitmap, x, 5), At(*before, x, 5));
    }
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(At(*bitmap, 0, y), At(*before, 0, y));
        EXPECT_EQ(At(*bitmap, 7, y), At(*before, 7, y));
    }
    EXPECT_NE(At(*checker, 3, 3), Grey(40)) << "inside, the pixels change";
}

// Two blur steps are listed apart from one, since the second pass must leave the border alone as
// well.
INSTANTIATE_TEST_SUITE_P(
    Filters, Convolutions,
    ::testing::Values(ConvolveCase{"Blur", [](TBitmap& B) { Apply<TBlurFilter>(B); }},
                      ConvolveCase{"BlurTwice",
                                   [](TBitmap& B) { Apply<TBlurFilter>(B, [](auto& F) { F.SetSteps(2); }); }},
                      ConvolveCase{"Sharpen", [](TBitmap& B) { Apply<TSharpenFilter>(B); }},
                      ConvolveCase{"Emboss", [](TBitmap& B) { Apply<TEmbossFilter>(B); }},
                      ConvolveCase{"Soften", [](TBitmap& B) { Apply<TSoftenFilter>(B); }}),
    [](const ::testing::TestParamInfo<ConvolveCase>& Info) { return std::string(Info.param.Name); });

// Weights that add up to 0 cannot be divided by their sum: the plain weighted sum is
// taken, which on an even grey is 0.
TEST(Convolution, WeightsAddingUpToZeroGiveThePlainWeightedSum) {
    auto bitmap = Picture(5, 5, [](int, int) { return Grey(100); });
    // With an amount of -8 the weights cancel out, so the inner pixel becomes 0. Column 0 is
    // border and keeps its 100.
    Apply<TBlurFilter>(*bitmap, [](auto& F) { F.SetAmount(-8); });
    EXPECT_EQ(At(*bitmap, 2, 2), Grey(0));
    EXPECT_EQ(At(*bitmap, 0, 2), Grey(100));
}

TEST(RotateFilter, TurnsByQuartersAndGrowsForOtherAngles) {
    auto bitmap = Picture(100, 50, Whereabouts);
    Apply<TRotateFilter>(*bitmap, [](auto& F) { F.SetAngle(90); });
    ASSERT_EQ(bitmap->Width(), 50);
    ASSERT_EQ(bitmap->Height(), 100);
    // A quarter turn goes clockwise: the pixel at (x, y) moves to (49 - y, x). For example (37,
    // 21) ends at (28, 37), and the top left corner goes to the top right.
    for (TPoint p : {TPoint{0, 0}, TPoint{99, 0}, TPoint{37, 21}, TPoint{99, 49}}) {
        const TRGB moved = At(*bitmap, 49 - p.Y, p.X);
        EXPECT_EQ(moved.Red, p.X);
        EXPECT_EQ(moved.Green, p.Y);
    }

    bitmap = Picture(100, 50, Whereabouts);
    // 540 is one full turn and a half, so it acts as 180: the size stays, and column 10 now shows
    // column 99 - 10 = 89.
    Apply<TRotateFilter>(*bitmap, [](auto& F) { F.SetAngle(540); });
    EXPECT_EQ(bitmap->Width(), 100);
    EXPECT_EQ(At(*bitmap, 0, 0).Red, 99);
    EXPECT_EQ(At(*bitmap, 0, 0).Green, 49);
    EXPECT_EQ(At(*bitmap, 10, 4).Red, 89);

    bitmap = Picture(100, 50, Whereabouts);
    TRotateFilter turn(nullptr);
    turn.SetAngle(45);
    turn.Apply(bitmap.get());
    // At 45 degrees each side needs (100 + 50) * 0.7071 = 106 pixels to hold the turned picture.
    EXPECT_EQ(bitmap->Width(), 106);
    EXPECT_EQ(bitmap->Height(), 106);
    EXPECT_EQ(At(*bitmap, 0, 0), Grey(255)) << "the corners take the background";
    // Whereabouts gives each pixel a blue of 7, while the background has 255, so a 7 in the centre
    // proves that it came from the picture.
    EXPECT_EQ(At(*bitmap, 53, 53).Blue, 7);

    // A bitmap a single row high is left as it was, even for a quarter turn: the width stays 20
    // and column 5 still holds 5.
    auto line = Picture(20, 1, Whereabouts);
    Apply<TRotateFilter>(*line, [](auto& F) { F.SetAngle(90); });
    EXPECT_EQ(line->Width(), 20);
    EXPECT_EQ(At(*line, 5, 0).Red, 5);
}

TEST(MirrorFilter, DoublesTheBitmapWithItsMirrorImage) {
    for (TMirrorDirection d : {mdDown, mdUp, mdRight, mdLeft}) {
        auto bitmap = Picture(4, 3, Whereabouts);
        Apply<TMirrorFilter>(*bitmap, [d](auto& F) { F.SetDirection(d); });
        // Down and up double the height, left and right the width.
        const bool vertical = d == mdDown || d == mdUp;
        ASSERT_EQ(bitmap->Width(), vertical ? 4 : 8) << d;
        ASSERT_EQ(bitmap->Height(), vertical ? 6 : 3) << d;
        const TRGB first = At(*bitmap, 0, 0), last = vertical ? At(*bitmap, 0, 5) : At(*bitmap, 7, 0);
        EXPECT_EQ(first, last) << "the two halves meet as mirror images, " << d;
        // With down and right the original comes first, so the first pixel is row or column 0.
        // With up and left the mirror image comes first and starts with the last row, 2, or the
        // last column, 3.
        const bool imageFirst = d == mdDown || d == mdRight;
        EXPECT_EQ(vertical ? first.Green : first.Red, imageFirst ? 0 : (vertical ? 2 : 3)) << d;
    }
}

TEST(TileFilter, RepeatsTheShrunkBitmapAndTakesAtLeastOneColumn) {
    TTileFilter tile(nullptr);
    // Zero columns is raised to 1 when it is set, so it never gets as far as Apply.
    tile.SetNumCols(0);
    EXPECT_EQ(tile.NumCols(), 1);
    tile.SetNumCols(2);
    tile.SetNumRows(2);
    // The dark corner takes about half of each side. In a tile of about 20 pixels it shrinks to
    // about 10, so (3, 3) is dark and (17, 17), in the same tile, is light.
    auto bitmap = Picture(41, 41, [](int X, int Y) { return X < 20 && Y < 20 ? Grey(0) : Grey(255); });
    tile.Apply(bitmap.get());
    EXPECT_EQ(At(*bitmap, 3, 3), Grey(0));
    EXPECT_EQ(At(*bitmap, 23, 23), Grey(0)) << "the second tile's dark corner";
    EXPECT_GT(At(*bitmap, 17, 17).Red, 200);
}

TEST(ResizeAndCrop, ResizeChangesTheSizeAndCropKeepsIt) {
    auto bitmap = Picture(40, 20, [](int X, int) { return Grey(X < 20 ? 0 : 255); });
    Apply<TResizeFilter>(*bitmap, [](auto& F) {
        F.SetWidth(80);
        F.SetHeight(10);
    });
    EXPECT_EQ(bitmap->Width(), 80);
    EXPECT_EQ(bitmap->Height(), 10);
    // The edge between black and white is now at column 40. The checks keep well away from it and
    // allow a few levels, as stretching may blend pixels near the edge.
    EXPECT_LT(At(*bitmap, 5, 5).Red, 10);
    EXPECT_GT(At(*bitmap, 75, 5).Red, 245);

    auto cropped = Picture(40, 40, [](int X, int) { return Grey(X < 20 ? 0 : 255); });
    // The piece from column 20, 20 by 20 in size, is enlarged to the old 40 by 40. Pixel (2, 2)
    // was black before and is white now.
    Apply<TCropFilter>(*cropped, [](auto& F) {
        F.SetLeft(20);
        F.SetWidth(20);
        F.SetHeight(20);
    });
    EXPECT_EQ(cropped->Width(), 40);
    EXPECT_EQ(At(*cropped, 2, 2), Grey(255)) << "the right half fills the bitmap";
}

// TRGB lists blue, green, red, so {0, 0, 255} is red. The components run to 240, with red at hue
// 0, green at 80 and blue at 160. Greys have no hue of their own and are given 160.
struct HLSCase {
    TRGB Color;
    Word Hue, Luminance, Saturation;
    // Kept apart from Color because whole numbers lose a little on the way: grey 128 has luminance
    // 121 and comes back as 129.
    TRGB Back;
};
class HueLuminanceSaturation : public ::testing::TestWithParam<HLSCase> {};

TEST_P(HueLuminanceSaturation, ConvertsBothWays) {
    const HLSCase& c = GetParam();
    Word h, l, s;
    RGBToHLS(c.Color, h, l, s);
    EXPECT_EQ(h, c.Hue);
    EXPECT_EQ(l, c.Luminance);
    EXPECT_EQ(s, c.Saturation);
    EXPECT_EQ(HLSToRGB(h, l, s), c.Back);
}

INSTANTIATE_TEST_SUITE_P(Colours, HueLuminanceSaturation,
                         ::testing::Values(HLSCase{{0, 0, 255}, 0, 120, 240, {0, 0, 255}},
                                           HLSCase{{0, 255, 0}, 80, 120, 240, {0, 255, 0}},
                                           HLSCase{{255, 0, 0}, 160, 120, 240, {255, 0, 0}},
                                           HLSCase{{0, 0, 0}, 160, 0, 0, {0, 0, 0}},
                                           HLSCase{{255, 255, 255}, 160, 240, 0, {255, 255, 255}},
                                           HLSCase{{128, 128, 128}, 160, 121, 0, {129, 129, 129}}));

TEST(HueLuminanceSaturation, TheFilterShiftsAComponent) {
    auto bitmap = Picture(2, 2, [](int, int) { return TRGB{0, 0, 255}; });
    // Red has hue 0, so a shift of 80 lands exactly on green, with luminance and saturation
    // unchanged.
    Apply<THueLumSatFilter>(*bitmap, [](auto& F) { F.SetHue(80); });
    EXPECT_EQ(At(*bitmap, 1, 1), (TRGB{0, 255, 0})) << "red turned green";
    Word h, l, s;
    ColorToHLS(clBlue, h, l, s);
    EXPECT_EQ(HLSToColor(h, l, s), clBlue);

    bitmap = Picture(2, 2, [](int, int) { return Grey(90); });
    Apply<TColorFilter>(*bitmap, [](auto& F) { F.SetRed(200); });
    // Red would go past the top and is held at 255, while blue and green keep their 90.
    EXPECT_EQ(At(*bitmap, 0, 0), (TRGB{90, 90, 255}));
}

TEST(BevelFilter, LightensTheTopLeftAndDarkensTheBottomRight) {
    auto bitmap = Picture(40, 30, [](int, int) { return Grey(128); });
    // Only a frame three pixels wide changes: 128 goes up by 64 to 192 along the top and left, and
    // down by 64 to 64 along the bottom and right. The middle stays 128.
    Apply<TBevelFilter>(*bitmap, [](auto& F) { F.SetSize(3); });
    EXPECT_EQ(At(*bitmap, 20, 0), Grey(192));
    EXPECT_EQ(At(*bitmap, 0, 15), Grey(192));
    EXPECT_EQ(At(*bitmap, 20, 29), Grey(64));
    EXPECT_EQ(At(*bitmap, 39, 15), Grey(64));
    EXPECT_EQ(At(*bitmap, 20, 15), Grey(128));
}

// ---- lists, pictures and streams

TEST(FilterItems, ApplyEnabledFiltersInOrder) {
    TFilterItems list(nullptr);
    // Add takes a class, creates the filter itself and returns it as the base type, hence the
    // cast.
    auto* brighter = static_cast<TBrightnessFilter*>(list.Add(ClassOf<TBrightnessFilter>()));
    brighter->SetAmount(10);
    brighter->SetPercent(false);
    list.Add(ClassOf<TInvertFilter>());
    // Were this second inversion to run, it would undo the first and leave 110 instead of 145.
    list.Add(ClassOf<TInvertFilter>())->SetEnabled(false);
    auto bitmap = Picture(3, 3, [](int, int) { return Grey(100); });
    list.ApplyTo(bitmap.get());
    // 100 + 10 = 110, then 255 - 110 = 145. The other order would give 155 + 10 = 165, so the
    // value also proves the order.
    EXPECT_EQ(At(*bitmap, 1, 1), Grey(145)) << "brighter, inverted once";
    // A picture is no filter, so the class is refused and the list still has its three entries.
    EXPECT_THROW(list.Add(ClassOf<TDiaPicture>()), EInvalidOperation);
    EXPECT_EQ(list.Count(), 3);

    // Needs no list: the static call inverts the 145 from above back to 110.
    TDiaFilter::ApplyTo(ClassOf<TInvertFilter>(), bitmap.get());
    EXPECT_EQ(At(*bitmap, 0, 2), Grey(110)) << "a filter of its own, over the whole bitmap";
}

TEST(DiaPicture, WithoutFiltersDrawsItsGraphicAndWithThemAFilteredCopy) {
    TDiaPicture picture;
    EXPECT_EQ(picture.Filtered(), nullptr);
    auto bitmap = Picture(4, 4, [](int, int) { return Grey(10); });
    picture.SetGraphic(bitmap.get());
    // With no filters there is nothing to compute, and the graphic itself is handed out, not a
    // copy.
    EXPECT_EQ(picture.Filtered(), picture.Graphic());
    EXPECT_FALSE(picture.FiltersStored());
    picture.Filters()->Add(ClassOf<TInvertFilter>());
    TGraphic* filtered = picture.Filtered();
    ASSERT_NE(filtered, picture.Graphic());
    EXPECT_EQ(At(*static_cast<TBitmap*>(filtered), 2, 2), Grey(245));
    EXPECT_EQ(At(*static_cast<TBitmap*>(picture.Graphic()), 2, 2), Grey(10)) << "the graphic stays";
    // Asking again without a change returns the same bitmap, so repeated drawing does not run the
    // filters each time.
    EXPECT_EQ(picture.Filtered(), filtered) << "one cached bitmap";
}

// A component with a chart picture, to stream.
class TPictureHolder : public TComponent {
public:
    explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
    TDiaPicture* Picture() { return &FPicture; }
    // Copies the contents of Value into the holder's own picture, so the caller keeps its object
    // and the address returned by Picture stays the same.
    void SetPicture(TDiaPicture* Value) { FPicture.Assign(Value); }
    const TPropList& PublishedProperties() const override {
        // Built on the first call and shared by all holders. It starts from the base class's list,
        // so the inherited properties are streamed too.
        static const TPropList list = TPublisher<TPictureHolder>(TComponent::PublishedProperties())
                                          .Object("Picture", &TPictureHolder::Picture, &TPictureHolder::SetPicture)
                                          .List();
        return list;
    }

private:
    TDiaPicture FPicture;
};

void Stream(TComponent* From, TComponent* Into) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteRootComponent(From);
    // Writing leaves the position at the end; without going back to 0 the reader would find
    // nothing.
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.ReadRootComponent(Into);
}

TEST(FilterItemsStream, ComesBackWithTheSameClassesOrderAndValues) {
    // Registered for this test alone and taken out again at its end, so that other tests see the
    // registry unchanged.
    RegisterClass(ClassOf<TPictureHolder>());
    TPictureHolder written(nullptr), read(nullptr);
    TFilterItems* list = written.Picture()->Filters();
    auto* blur = static_cast<TBlurFilter*>(list->Add(ClassOf<TBlurFilter>()));
    blur->SetSteps(3);
    blur->Region()->SetLeft(4);
    auto* rotate = static_cast<TRotateFilter*>(list->Add(ClassOf<TRotateFilter>()));
    // 37.5 has an exact binary form, so it can be compared with plain equality after the round
    // trip.
    rotate->SetAngle(37.5);
    rotate->SetBackColor(clNone);
    list->Add(ClassOf<TInvertFilter>())->SetEnabled(false);
    read.Picture()->Filters()->Add(ClassOf<TFlipFilter>());   // replaced by what is read

    Stream(&written, &read);
    TFilterItems* back = read.Picture()->Filters();
    // Three and not four: the flip filter that was already in the list is gone.
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Items(0)->ClassName(), "TBlurFilter");
    EXPECT_EQ(static_cast<TBlurFilter*>(back->Items(0))->Steps(), 3);
    EXPECT_EQ(back->Items(0)->Region()->Left(), 4);
    EXPECT_EQ(back->Items(1)->ClassName(), "TRotateFilter");
    EXPECT_EQ(static_cast<TRotateFilter*>(back->Items(1))->Angle(), 37.5);
    EXPECT_EQ(static_cast<TRotateFilter*>(back->Items(1))->BackColor(), clNone);
    // The rotate filter was never asked for its region, and neither writing nor reading may create
    // one.
    EXPECT_FALSE(back->Items(1)->HasRegion());
    EXPECT_EQ(back->Items(2)->ClassName(), "TInvertFilter");
    EXPECT_FALSE(back->Items(2)->Enabled());

    TImageFiltered image(nullptr), imageBack(nullptr);
    image.Filters()->Add(ClassOf<TMosaicFilter>());
    Stream(&image, &imageBack);
    ASSERT_EQ(imageBack.Filters()->Count(), 1);
    // The amount was never set, so the default of 8 must be there after reading.
    EXPECT_EQ(static_cast<TMosaicFilter*>(imageBack.Filters()->Items(0))->Amount(), 8);
    UnRegisterClass(ClassOf<TPictureHolder>());
}

// A filter nobody registered for streaming.
class TUnlistedFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
};

TEST(FilterItemsStream, AnUnknownClassFailsAsTheStreamingDoes) {
    RegisterClass(ClassOf<TPictureHolder>());
    TPictureHolder written(nullptr), read(nullptr);
    written.Picture()->Filters()->Add(ClassOf<TUnlistedFilter>());
    // Stream writes and reads in a single call. The missing class name surfaces as an exception
    // instead of the filter being silently left out of the list.
    EXPECT_THROW(Stream(&written, &read), EClassNotFound);
    UnRegisterClass(ClassOf<TPictureHolder>());
}

TEST(FilterItems, AssignCopiesClassesAndValues) {
    TFilterItems source(nullptr), copy(nullptr);
    static_cast<TGammaCorrectionFilter*>(source.Add(ClassOf<TGammaCorrectionFilter>()))->SetAmount(40);
    source.Add(ClassOf<TSoftenFilter>());
    copy.Add(ClassOf<TFlipFilter>());
    copy.Assign(&source);
    // The copy's own flip filter is replaced, not kept in front of the new ones.
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(static_cast<TGammaCorrectionFilter*>(copy.Items(0))->Amount(), 40);
    EXPECT_EQ(copy.Items(1)->Description(), DiaMsg_AntiAlias);
}

TEST(FloatXYZ, TellsItsOwnerOfChangesButNotOfAssignments) {
    int changes = 0;
    TFloatXYZ point([&](TObject*) { ++changes; });
    point.SetX(1.5);
    // Setting the value it already has is no change, so the three calls to the setters count as
    // two.
    point.SetX(1.5);
    point.SetZ(-2);
    EXPECT_EQ(changes, 2);
    TFloatXYZ other;
    other.Assign(&point);
    EXPECT_EQ(other.Point(), (TFloatPoint3D{1.5, 0, -2}));
    point.Assign(&other);
    // Assign took place without a call to the owner, so the count is still 2.
    EXPECT_EQ(changes, 2);
}

// ---- the gradient's rotation

TEST(GradientRotation, AfterStartUpTurnsTheGradientAndWithoutItLeavesItUnturned) {
    // Sets the hook through which the gradient code turns its bitmap. It is called here so that
    // the test does not depend on another one having run before.
    StartDiaFiltersUnit();
    ASSERT_NE(DiaGradientRotate, nullptr);
    // This number has to follow when a filter class is added or removed.
    EXPECT_EQ(FilterClasses().size(), 21u);
    EXPECT_NE(GetClass("TZoomFilter"), nullptr);
    auto draw = [](TPaintedCanvas<>& P) {
        TDiaGradient gradient;
        gradient.SetStartColor(clRed);
        gradient.SetEndColor(clBlue);
        gradient.SetAngle(90);
        // Without this an outline would cover the pixels near the edge that are read below.
        P.canvas.Pen()->SetStyle(psClear);
        gradient.Draw(&P.canvas, TRect{20, 20, 120, 70});
    };
    TPaintedCanvas<> turned(140, 90);
    draw(turned);
    // Turned by 90 degrees the colours run from left to right: red at x 21, blue at x 118.
    EXPECT_GT(Red(turned.At(21, 45)), Blue(turned.At(21, 45)));
    EXPECT_GT(Blue(turned.At(118, 45)), Red(turned.At(118, 45)));

    const TDiaGradientRotate hook = DiaGradientRotate;
    // The hook is global, so it is kept aside and put back straight after the drawing, before any
    // check.
    DiaGradientRotate = nullptr;
    TPaintedCanvas<> unturned(140, 90);
    draw(unturned);
    DiaGradientRotate = hook;
    const COLORREF bottom = unturned.At(70, 68), top = unturned.At(70, 21);
    // Without the hook the colours still run from bottom to top, red below and blue above.
    EXPECT_GT(Red(bottom), Blue(bottom));
    EXPECT_GT(Blue(top), Red(top));
    EXPECT_TRUE(unturned.White(30, 40)) << "the unturned bitmap is narrower than the rectangle";
}

// ---- the blurred text shadow

TEST(FontShadow, ASmoothShadowWithExtraBlurIsBlurred) {
    // Counts the pixels that are neither nearly black nor nearly white. Text without antialiasing,
    // white on a black shadow, has no such pixels of its own, so any that appear come from the
    // blur.
    auto shades = [](Integer Blur) {
        TDiaFont font;
        font.SetSize(20);
        font.SetQuality(fqNonAntialiased);
        font.SetColor(Cardinal(clWhite));
        font.Shadow()->SetColor(clBlack);
        font.Shadow()->SetSize(3);
        font.Shadow()->SetSmoothBlur(Blur);
        TPaintedCanvas<> p(160, 60, true);
        p.canvas.AssignFont(&font);
        p.canvas.TextOut(20, 10, "Hk");
        int grey = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 160; ++x) grey += Red(p.At(x, y)) > 10 && Red(p.At(x, y)) < 245;
        return grey;
    };
    EXPECT_EQ(shades(0), 0) << "hard-edged glyphs: black shadow, white text";
    EXPECT_GT(shades(2), 100);
}

// ---- one picture under each filter, for a person to look at

TEST(FiltersSnapshot, OnePictureUnderEachFilter) {
    // Called here as well, because tests can be run singly or in another order.
    StartDiaFiltersUnit();
    // Paints a new picture on each call, since a filter overwrites the one it is given. The
    // gradient, ellipse and rectangle give it smooth areas as well as hard edges.
    auto source = [] {
        TPaintedCanvas<> p(96, 72);
        p.canvas.GradientFill({0, 0, 96, 72}, TColor(RGB(30, 80, 170)), TColor(RGB(250, 220, 120)), gdTopBottom, 50,
                              0, 0);
        p.canvas.Brush()->SetColor(clRed);
        p.canvas.Ellipse(10, 10, 50, 50);
        p.canvas.Brush()->SetColor(clLime);
        p.canvas.Rectangle(46, 30, 86, 62);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(&p.Target);
        return bitmap;
    };
    const int columns = 6, cell = 110;
    // Four rows of six make 24 cells. The original and the 21 filters take 22 of them; beyond 24
    // pictures the sheet needs another row.
    TPaintedCanvas<> sheet(columns * cell, 4 * cell);
    int i = 0;
    auto place = [&](TBitmap& Bitmap) {
        // Each picture is stretched to 96 by 72 with a margin of 4, so results that changed size,
        // such as a mirrored or turned one, still fit their cell.
        sheet.canvas.StretchDraw(TRect{(i % columns) * cell + 4, (i / columns) * cell + 4,
                                       (i % columns) * cell + 100, (i / columns) * cell + 76},
                                 &Bitmap);
        ++i;
    };
    // Whether two pictures differ in size or in any pixel.
    auto differ = [](TBitmap& A, TBitmap& B) {
        // The sizes are compared first, which keeps the loops below inside both bitmaps.
        if (A.Width() != B.Width() || A.Height() != B.Height()) return true;
        for (int y = 0; y < A.Height(); ++y)
            for (int x = 0; x < A.Width(); ++x)
                if (PixelToColorRef(A.Surface().At(x, y)) != PixelToColorRef(B.Surface().At(x, y))) return true;
        return false;
    };
    auto original = source();
    place(*original);
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(FilterClasses().empty());
    for (TPersistentClass c : FilterClasses()) {
        auto bitmap = source();
        // Created through its class, without an owner, so the unique_ptr has to free it.
        std::unique_ptr<TPersistent> made(c->Create(nullptr));
        auto* filter = static_cast<TDiaFilter*>(made.get());
        // Gives these filters a setting whose effect can be seen. A new filter that does nothing
        // by default needs a line here too, or the check for a difference below fails.
        if (auto* rotate = dynamic_cast<TRotateFilter*>(filter)) rotate->SetAngle(30);
        if (auto* resize = dynamic_cast<TResizeFilter*>(filter)) {
            // Half of 96 by 72, so the proportions are kept and only the detail is lost when it is
            // stretched back.
            resize->SetWidth(48);
            resize->SetHeight(36);
        }
        if (auto* hls = dynamic_cast<THueLumSatFilter*>(filter)) hls->SetHue(60);
        if (auto* colour = dynamic_cast<TColorFilter*>(filter)) colour->SetBlue(90);
        if (auto* brightness = dynamic_cast<TBrightnessFilter*>(filter)) brightness->SetAmount(30);
        if (auto* contrast = dynamic_cast<TContrastFilter*>(filter)) contrast->SetAmount(60);
        if (auto* blur = dynamic_cast<TBlurFilter*>(filter)) blur->SetSteps(4);
        filter->Apply(bitmap.get());
        EXPECT_TRUE(differ(*bitmap, *original)) << c->ClassName() << " changes the picture";
        place(*bitmap);
    }
    SaveSurfaceToPNG(sheet.Painted().Surface(), SnapshotPath("chart-filters.png"));
    // Every cell holds its picture, stretched over the cell's box: hardly any paper shows.
    for (int k = 0; k < i; ++k) {
        const int left = (k % columns) * cell + 4, top = (k / columns) * cell + 4;
        int paper = 0;
        for (int y = top; y < top + 72; ++y)
            for (int x = left; x < left + 96; ++x) paper += sheet.White(x, y);
        // Fewer than half of the 6912 pixels in the box may be white, which leaves room for the
        // white corners of a turned picture.
        EXPECT_LT(paper * 2, 96 * 72) << "cell " << k;
        // The pixel just left of the box lies in the margin and must still be white.
        EXPECT_TRUE(sheet.White(left - 1, top + 36)) << "cell " << k << " stays in its box";
    }
}

} // namespace
