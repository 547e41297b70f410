// A box with no display to show it on is a line on the standard error stream, in the
// character set of the user's locale, and is answered with its default button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/rtl/LocaleText.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageBoxes.h"

namespace {

// The environment's locale variables set to one locale for as long as this lives.
class TLocaleEnvironment {
public:
    explicit TLocaleEnvironment(const char* Name) {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(Vars[i]);
            FHad[i] = v != nullptr;
            if (v != nullptr) FOld[i] = v;
        }
        setenv("LC_ALL", Name, 1);
        unsetenv("LC_CTYPE");
        unsetenv("LANG");
    }
    ~TLocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (FHad[i]) setenv(Vars[i], FOld[i].c_str(), 1);
            else unsetenv(Vars[i]);
        }
    }
    TLocaleEnvironment(const TLocaleEnvironment&) = delete;
    TLocaleEnvironment& operator=(const TLocaleEnvironment&) = delete;

private:
    static constexpr const char* Vars[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    bool FHad[3] = {};
    std::string FOld[3];
};

}  // namespace

TEST(HeadlessBoxes, ABoxIsWrittenInTheLocalesCharacterSetAndAnsweredWithItsDefault) {
    ASSERT_EQ(DisplayBackend(), nullptr);
    TMessageBoxPresenter old = SetMessageBoxPresenter(nullptr);
    struct TCase {
        const char* Locale;
        const char* Written;
    };
    // UTF-8 locales get UTF-8; so do C and POSIX, whose ASCII would lose every letter.
    const TCase cases[] = {
        {"C.UTF-8", "[\xD0\x92\xD1\x8B\xD0\xB9\xD1\x82\xD0\xB8] \xD0\x95\xD1\x81\xD1\x82\xD1\x8C \xE2\x84\x96 1?\n"},
        {"POSIX", "[\xD0\x92\xD1\x8B\xD0\xB9\xD1\x82\xD0\xB8] \xD0\x95\xD1\x81\xD1\x82\xD1\x8C \xE2\x84\x96 1?\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Locale);
        TLocaleEnvironment locale(c.Locale);
        testing::internal::CaptureStderr();
        const int answer = MessageBox(nullptr, "Есть № 1?", "Выйти", MB_YESNO | MB_DEFBUTTON2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Written);
        EXPECT_EQ(answer, IDNO);
    }
    SetMessageBoxPresenter(std::move(old));
}

TEST(HeadlessBoxes, TextTakesTheNamedCharacterSetWithAMarkForWhatItLacks) {
    EXPECT_EQ(AnsiToCharset("Ёж €", "KOI8-R"), "\xB3\xD6 ?");
    EXPECT_EQ(AnsiToCharset("Ёж €", "CP1251"), "Ёж €");
    EXPECT_EQ(AnsiToCharset("Ёж", "no such set"), "\xD0\x81\xD0\xB6");
}
