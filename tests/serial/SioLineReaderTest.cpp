#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Streams.h"
#include "serial/SioLineReader.h"

namespace {
// A stream that hands out its text a few bytes per read, as a slow device would, so that
// line ends and the final ^Z fall across reads.
class TrickleStream : public TStringStream {
public:
    TrickleStream(const String& text, int chunk) : TStringStream(text), FChunk(chunk) {}
    int Read(void* Buffer, int Count) override { return TStringStream::Read(Buffer, Count < FChunk ? Count : FChunk); }

private:
    int FChunk;
};

std::vector<String> ReadAll(TLineReader& reader) {
    std::vector<String> lines;
    while (!reader.Eof() && lines.size() < 100) lines.push_back(reader.NextLine());
    return lines;
}

struct ReaderCase {
    const char* text;
    std::vector<String> lines;
};
const ReaderCase kCases[] = {
    {"A\r\nB\rC\r\n\r\nD", {"A", "B", "C", "", "D"}},
    {"A\r\n\x1A", {"A"}},
    {"A\x1A" "B\x1A", {"A\x1A" "B"}},
    {"\x1A", {}},
    {"", {}},
};
}  // namespace

TEST(LineReader, LinesEndAtCRAndCRLFWhateverTheReadSizes) {
    for (int chunk : {1, 2, 3, TLineReader::PageSize}) {
        for (const ReaderCase& c : kCases) {
            TLineReader reader(new TrickleStream(c.text, chunk));
            EXPECT_EQ(ReadAll(reader), c.lines) << "chunk " << chunk << " text " << c.text;
            EXPECT_EQ(reader.NextLine(), "");
        }
    }
}

TEST(LineReader, ACRLFSplitAcrossPagesIsOneLineBreak) {
    String text(TLineReader::PageSize - 1, 'a');
    text += "\r\nB\r\n\x1A";  // CR ends the first page, LF starts the second
    TLineReader reader(new TStringStream(text));
    std::vector<String> lines = ReadAll(reader);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], String(TLineReader::PageSize - 1, 'a'));
    EXPECT_EQ(lines[1], "B");
}

TEST(LineReader, ALineMaySpanPages) {
    String text(TLineReader::PageSize * 2 + 10, 'x');
    TLineReader reader(new TStringStream(text + "\ry"));
    EXPECT_EQ(reader.NextLine(), text);
    EXPECT_EQ(reader.NextLine(), "y");
    EXPECT_TRUE(reader.Eof());
}
