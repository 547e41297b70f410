// The serial library's message map, its texts and the errors its result codes raise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "platform/sys/SystemMessages.h"
#include "serial/SioExcept.h"
#include "serial/SioStrMap.h"

namespace {
// The numbers whose map entry has no text of its own.
const std::set<LongInt> kEmptyTexts = {4200, 4600, 4630, 4660, 4725, 4726, 4727, 4728, 4730, 10000, 15100};
}  // namespace

// Strict order by absolute value also rules out a number and its negative standing in the map
// together. That is why looking up n or -n can give the same index, and why one lookup serves
// negative result codes and positive message numbers alike.
TEST(SioMessageMap, HoldsEveryNumberOnceInOrderOfItsAbsoluteValueAndFindsEach) {
    const TSioMessageRecord* map = SioMessageNumberLookup();
    std::set<LongInt> seen;
    for (int i = 0; i < kSioMessageCount; ++i) {
        const LongInt n = map[i].Number;
        if (i > 0) {
            EXPECT_LT(std::abs(map[i - 1].Number), std::abs(n)) << "entry " << i;
        }
        EXPECT_TRUE(seen.insert(n).second) << n;
        EXPECT_EQ(FindMessageNumber(n), i) << n;
        EXPECT_EQ(FindMessageNumber(-n), i) << n;
        EXPECT_EQ(MessageNumberToString(n), map[i].Text) << n;
        // With at most 255 characters, a text and its terminating zero fit the 256-byte buffer
        // that the next test passes to SioLoadZ.
        EXPECT_LE(map[i].Text.size(), 255u);
        // Holds in both directions: a listed number that gains a text fails, and so does an
        // unlisted one that loses its text. The set keeps positive numbers, so the sign is dropped
        // before the lookup.
        EXPECT_EQ(map[i].Text.empty(), kEmptyTexts.count(std::abs(n)) == 1) << n;
    }
    EXPECT_EQ(map[0].Number, 0);
    EXPECT_EQ(map[kSioMessageCount - 1].Number, 15742);
    // The values cover gaps between entries as well as numbers past the last entry, 15742, on both
    // sides of zero.
    for (LongInt absent : {1, 7, 999, 4100, 9000, 20000, -16000})
        EXPECT_EQ(FindMessageNumber(absent), -1) << absent;
}

TEST(SioMessageMap, TextsOfTheCodesAndLogNames) {
    struct Case {
        LongInt Number;
        const char* Text;
    };
    for (const Case& c : {Case{0, "OK"}, Case{-5, "File access denied"}, Case{-1002, "Bad argument passed to function"},
                          Case{-2001, "ie_BadId - Specified comport doesn't exist"},
                          Case{-2008, "ie_Open - device already open"}, Case{-3006, "Output buffer too small for block"},
                          Case{-5003, "Bad trigger handle"}, Case{15003, "Trigger"}, Case{15119, "Method"},
                          Case{15501, "Time      Type      SubType       Data      OtherData"},
                          Case{15502, "--------  --------  ------------  --------  ---------"},
                          Case{15605, "CTS "}}) {
        EXPECT_EQ(SioLoadStr(c.Number), c.Text) << c.Number;
    }
    EXPECT_EQ(SioLoadStr(-2011), "The ComNumber property of the TSioComPort has not been set");
    EXPECT_EQ(SioLoadStr(2011), SioLoadStr(-2011));
    EXPECT_EQ(ErrorMsg(-3007), "Buffer is empty");
    char buffer[256];
    EXPECT_STREQ(SioLoadZ(buffer, -3007), "Buffer is empty");
}

// A number without a map text falls through to the system's message, which must come back without
// line breaks, tabs or double spaces.
TEST(SioMessageMap, ANumberOnlyTheSystemKnowsGivesItsTextOnOneLine) {
    // 10000 is in the map without a text; 1 and 2 (no map entry) are the system's.
    for (LongInt n : {1, 10000}) {
        const String system = SysErrorMessage(static_cast<DWORD>(n));
        const String text = SioLoadStr(n);
        // The system may have no message for the number; the library must then give an empty text
        // as well, and there is nothing more to compare.
        if (system.empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_EQ(text.find_first_of("\r\n\t"), String::npos) << text;
        EXPECT_EQ(text.find("  "), String::npos) << text;
        // Just the start is compared, so SioLoadStr may put more text after the system's own.
        EXPECT_EQ(text.substr(0, system.size()), system);
    }
    // Known neither to the map nor to the system, the number gives an empty text rather than an
    // error.
    EXPECT_EQ(SioLoadStr(99999), "");
}

namespace {
// What CheckException raised: its class, message and code.
struct Caught {
    String ClassName, Message;
    LongInt Code = 0;
};
// The overload is chosen by the class named in the catch clause, not by the object's real class.
// An error caught as plain Exception, or as EOutOfMemory, therefore reports code 0.
LongInt CodeOf(const ESIOException& E) { return E.ErrorCode; }
LongInt CodeOf(const EInOutError& E) { return E.ErrorCode; }
LongInt CodeOf(const Exception&) { return 0; }

// Raises through CheckException, expecting an error of class E (or one derived from it).
template <class E>
Caught Raised(LongInt Code, const TComponent* Component = nullptr) {
    try {
        // The returned value is dropped because a return is itself the failure here: control then
        // reaches the "raised nothing" report below.
        CheckException(Component, Code);
    } catch (const E& e) {
        // ClassName is asked of the caught object, so it gives the real class even when E is a
        // base: -2008 caught as EOpenComm still reads "EAlreadyOpen".
        return {e.ClassName(), e.Message(), CodeOf(e)};
    } catch (const std::exception& e) {
        // The failure is recorded without ending the test, so the remaining codes of a table are
        // still tried.
        ADD_FAILURE() << Code << " raised another class: " << e.what();
        return {};
    }
    ADD_FAILURE() << Code << " raised nothing";
    return {};
}
// A default argument is not part of a function's type, so Raised cannot be stored in a pointer
// that takes just the code. This one-argument form can.
template <class E>
Caught RaisedIn(LongInt Code) {
    return Raised<E>(Code);
}
}  // namespace

TEST(SioExceptions, EachCodeRaisesItsClassWithTheMapsText) {
    const Caught empty = Raised<EBufferIsEmpty>(-3007);
    EXPECT_EQ(empty.ClassName, "EBufferIsEmpty");
    EXPECT_EQ(empty.Message, "Buffer is empty");
    EXPECT_EQ(empty.Code, -3007);
    EXPECT_EQ(Raised<ENoPortSelected>(-2011).Message, "The ComNumber property of the TSioComPort has not been set");
    EXPECT_EQ(Raised<EBadId>(-2001).Code, -2001);

    // Each class belongs to its family.
    struct Case {
        LongInt Code;
        const char* ClassName;
        // Catches by the family class, so a row passes only if the raised class derives from that
        // family.
        Caught (*RaiseInFamily)(LongInt);
    };
    const Case cases[] = {
        {-2008, "EAlreadyOpen", RaisedIn<EOpenComm>},     {-5002, "ETriggerTooLong", RaisedIn<ETrigger>},
        {-1002, "EBadArgument", RaisedIn<EGeneral>},      {-7003, "EInternal", RaisedIn<EGeneral>},
        {-7014, "EBadFieldForIndex", RaisedIn<EINI>},     {-6008, "EProtocol", RaisedIn<ESIOException>},
        {-4005, "EAlreadyDialing", RaisedIn<EModem>},     {-8053, "EInvalidPageNumber", RaisedIn<EFax>},
        {-13942, "ETapiTranslateFail", RaisedIn<ETapi>},  {-13980, "ERasLoadFail", RaisedIn<ERas>},
        {-3010, "EBaseAddressNotSet", RaisedIn<ESerialIO>},
    };
    for (const Case& c : cases) {
        const Caught caught = c.RaiseInFamily(c.Code);
        EXPECT_EQ(caught.ClassName, c.ClassName) << c.Code;
        EXPECT_EQ(caught.Code, c.Code);
        EXPECT_EQ(caught.Message, SioLoadStr(c.Code)) << c.Code;
    }

    // Input/output errors carry the code with its sign turned: -5 is raised with ErrorCode 5 and
    // -162 with 162. The library's own classes keep the negative code.
    const Caught io = Raised<EInOutError>(-5);
    EXPECT_EQ(io.Message, "File access denied");
    EXPECT_EQ(io.Code, 5);
    EXPECT_EQ(Raised<EInOutError>(-162).Code, 162);
    EXPECT_EQ(Raised<EOutOfMemory>(-8).ClassName, "EOutOfMemory");

    // A code with no class of its own raises the base class with a fixed text and code 0, so the
    // number passed in cannot be read back from the error.
    const Caught other = Raised<ESIOException>(-9000);
    EXPECT_EQ(other.ClassName, "ESIOException");
    EXPECT_EQ(other.Message, "Sio exception");
    EXPECT_EQ(other.Code, 0);
    EXPECT_EQ(Raised<ESIOException>(-1).Message, "Sio exception");
}

// A code of zero or more is a result and is handed back. A negative code is handed back too while
// the component is loading, so the caller must look at the return value then.
TEST(SioExceptions, NonNegativeCodesAndCodesWhileLoadingAreReturned) {
    EXPECT_EQ(CheckException(nullptr, 0), 0);
    EXPECT_EQ(CheckException(nullptr, 17), 17);
    TComponent owner(nullptr);
    TComponent component(&owner);
    // Loading is started on the owner but tested through the component it owns, so the state has
    // to reach owned components. After EndLoading the same call raises.
    owner.BeginLoading();
    EXPECT_EQ(CheckException(&component, -3007), -3007);
    EXPECT_EQ(CheckException(&component, -5), -5);
    owner.EndLoading();
    EXPECT_THROW(CheckException(&component, -3007), EBufferIsEmpty);
}

TEST(SioExceptions, ErrorsTranslateBackToCodes) {
    EXPECT_EQ(XlatException(EBadId(-2001, false)), -2001);
    // An error built from a text alone has no code, so 0 comes back although an error did occur.
    EXPECT_EQ(XlatException(ESIOException("x", false)), 0);
    // The sign is turned back here, undoing what CheckException does: 103 becomes -103.
    EXPECT_EQ(XlatException(EInOutError("x", 103)), -103);
    EXPECT_EQ(XlatException(EOutOfMemory("x")), -8);
    // EConvertError is neither a library, an input/output nor a memory error, and gets the
    // catch-all code -9999.
    EXPECT_EQ(XlatException(EConvertError("x")), -9999);

    ESioParserError parser(3, 7, "unexpected tag");
    EXPECT_EQ(parser.FilePos, 0);
    EXPECT_EQ(parser.Line, 3);
    EXPECT_EQ(parser.LinePos, 7);
    EXPECT_EQ(parser.Message(), "unexpected tag");
    ESioPagerException pager(12, "no page");
    EXPECT_EQ(pager.ErrorCode, 12);
    EXPECT_EQ(pager.Message(), "no page");
}
