/*
 * Splits a stream into lines over one page buffer. NextLine and Eof see the data through
 * Available, which refills the buffer when too few bytes are unread. Both first drop a line feed
 * left over from the previous CR, so calling Eof between lines does not change what NextLine
 * returns.
 */
#include "serial/SioLineReader.h"

#include <cstring>

#include "platform/rtl/Streams.h"

namespace {
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kEndOfText = 26;  // ^Z
}  // namespace

TLineReader::TLineReader(TStream* AStream) : FStream(AStream) { Available(1); }

TLineReader::~TLineReader() = default;

int TLineReader::Available(int Need) {
    while (FCount - FPos < Need && !FEndOfData) {
        int keep = FCount - FPos;  // 0 or 1
        // The unread byte moves to the front and the page is read in behind it; 1 + 4096 bytes
        // just fill FPage.
        if (keep > 0) std::memmove(FPage, FPage + FPos, static_cast<size_t>(keep));
        FPos = 0;
        FCount = keep;
        int n = FStream ? FStream->Read(FPage + keep, PageSize) : 0;
        if (n <= 0) {
            FEndOfData = true;
        } else {
            if (n > PageSize) n = PageSize;  // never more than was asked for
            FCount += n;
            FBytesRead += n;
        }
    }
    int avail = FCount - FPos;
    return avail < Need ? avail : Need;
}

void TLineReader::SkipLineFeedAfterCR() {
    if (!FAfterCR) return;
    FAfterCR = false;
    if (Available(1) > 0 && FPage[FPos] == kLF) ++FPos;
}

// The next byte is a ^Z with nothing after it.
bool TLineReader::AtEndOfText() { return FPage[FPos] == kEndOfText && Available(2) == 1; }

String TLineReader::NextLine() {
    String line;
    SkipLineFeedAfterCR();
    while (Available(1) > 0) {
        // A ^Z with more data behind it stays an ordinary character of the line.
        if (AtEndOfText()) {
            ++FPos;
            break;
        }
        char c = FPage[FPos++];
        if (c == kCR) {
            FAfterCR = true;
            break;
        }
        line += c;
    }
    return line;
}

bool TLineReader::Eof() {
    SkipLineFeedAfterCR();
    if (Available(1) == 0) return true;
    return AtEndOfText();
}
