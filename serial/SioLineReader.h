#pragma once
// TLineReader: reads a stream line by line in pages of 4096 bytes. Lines end at CR, at
// CR LF (also when the CR ends one page and the LF starts the next) or at the end of the
// data; a ^Z that is the last byte of the data ends the text.
#include <memory>

#include "platform/rtl/Object.h"

class TStream;

class TLineReader : public TObject {
public:
    // Takes ownership of the stream and reads its first page.
    explicit TLineReader(TStream* AStream);
    ~TLineReader() override;

    // The next line without its line end; an empty text at the end of the data.
    String NextLine();
    // True when no line is left.
    bool Eof();

    static constexpr int PageSize = 4096;

private:
    // Makes up to Need (1 or 2) unread bytes available; returns how many are.
    int Available(int Need);
    void SkipLineFeedAfterCR();
    bool AtEndOfText();

    std::unique_ptr<TStream> FStream;
    // One spare byte in front of a page carries a byte that still needs a look at the
    // next one across the page boundary.
    char FPage[PageSize + 1] = {};
    int FPos = 0;
    int FCount = 0;
    bool FEndOfData = false;
    bool FAfterCR = false;
    Int64 FBytesRead = 0;
};
