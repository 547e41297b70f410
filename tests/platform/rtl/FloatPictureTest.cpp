// A picture format read once: the layout it tells of each value's text, without making
// the text, must be the text's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// The text with every digit made a 0: what two texts of one layout share.
String Shape(String Text) {
    for (char& c : Text)
        if (c >= '0' && c <= '9') c = '0';
    return Text;
}

// Values near every place where a text changes its layout: the powers of ten and the
// halves that round up to them, ties that are exact in binary (0.0625) and those that
// are not (2.675), trailing zeros, the smallest values, both signs; then values of
// every size with noisy digits, as an instrument sends them.
std::vector<double> TrickyValues() {
    std::vector<double> values = {0.0, -0.0, 0.0625, 0.03125, 2.675, 1.0005, 9.9995, 9.99951, 999.9996, 0.0004999,
                                  0.0005, 0.00049, 0.5, 0.05, 9.5, 99.5, 999.5, 1.5, 2.5, 45.1, 45.12, 45.123,
                                  45.1234, 1e-300, 5e-324, 1e11, 123456.0, 1e12, 1e14, 1e15, 1e300,
                                  999999999999.9995, 99999999999.99949};
    for (int k = -6; k <= 14; ++k) {
        const double p = std::pow(10.0, k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p - 0.0005, p - 0.0004999,
                         p * 0.5, p * 1.5})
            values.push_back(v);
    }
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 6000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double unit = double(x >> 11) / double(1ull << 53);
        const int size = int(x % 17) - 6;
        values.push_back(static_cast<float>(unit * std::pow(10.0, size)));
        values.push_back(unit * std::pow(10.0, size));
        values.push_back(std::round(unit * 1000.0) / std::pow(10.0, 1 + int(x % 4)));
    }
    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i) values.push_back(-values[i]);
    return values;
}

class FloatPictureLayout : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { SetFormatSettings(RussianFormatSettings()); }
    TSavedFormatSettings FSaved;
};

TEST_P(FloatPictureLayout, TextsOfOneLayoutDifferInTheirDigitsAlone) {
    const TFloatPicture picture(GetParam());
    std::map<Int64, String> shapeOf;
    Integer told = 0;
    for (double value : TrickyValues()) {
        const String text = FormatFloat(GetParam(), value);
        ASSERT_EQ(picture.Format(value), text) << value;
        const Int64 layout = picture.Layout(value);
        if (layout < 0) continue;
        ++told;
        const auto [shape, added] = shapeOf.emplace(layout, Shape(text));
        EXPECT_EQ(shape->second, Shape(text)) << "value " << value << ", text " << text << ", layout " << layout;
    }
    EXPECT_GT(told, 1000);
    EXPECT_LT(shapeOf.size(), 200u) << "a few layouts, a text for each";
}

// A value's bracket, told without its layout, has an example of the value's layout.
TEST_P(FloatPictureLayout, ABracketsExamplesTakeEveryLayoutOfItsValues) {
    const TFloatPicture picture(GetParam());
    std::map<Int64, std::vector<Int64>> examplesOf;
    Integer bracketed = 0;
    for (double value : TrickyValues()) {
        const Int64 bracket = picture.Bracket(value);
        if (bracket < 0) continue;
        ++bracketed;
        auto [examples, added] = examplesOf.emplace(bracket, std::vector<Int64>());
        if (added)
            for (double example : picture.BracketExamples(bracket)) examples->second.push_back(picture.Layout(example));
        const Int64 layout = picture.Layout(value);
        ASSERT_GE(layout, 0) << value;
        EXPECT_NE(std::find(examples->second.begin(), examples->second.end(), layout), examples->second.end())
            << "value " << value << ", text " << picture.Format(value) << ", bracket " << bracket;
    }
    EXPECT_GT(bracketed, 1000);
}

INSTANTIATE_TEST_SUITE_P(Formats, FloatPictureLayout,
                         ::testing::Values("#,##0.###", "0.00", "#.##", "000", "0;(0);'zero'", "##0.## %",
                                           "#,##0.000000", "0.0", "#", "'Value: '0", "#.##########",
                                           "0.###;-0.###"));

TEST(FloatPicture, LeavesToTheTextWhatItCannotTellWithoutIt) {
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    const TFloatPicture plain("#,##0.###");
    EXPECT_EQ(plain.Layout(std::numeric_limits<double>::quiet_NaN()), -1);
    EXPECT_EQ(plain.Layout(-std::numeric_limits<double>::infinity()), -1);
    EXPECT_EQ(plain.Layout(1e12), -1) << "16 digits shown: rounded to 15 significant ones";
    EXPECT_GE(plain.Layout(999999999999.0), 0);
    EXPECT_EQ(TFloatPicture("0.00E+00").Layout(12.5), -1) << "exponents";
    DecimalSeparator = '5';
    EXPECT_EQ(plain.Layout(12.5), -1) << "a separator that is a digit";
}

}  // namespace
