// Fuzz target for the library's block compressor: any input read as a block stream, and
// as one packed block, either unpacks or raises the stream read error; anything else (a
// crash, a sanitizer report, another exception) is a fault. The input's first bytes
// packed and unpacked again must come back unchanged.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls/base/ZEVLZRW.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        TMemoryStream source, dest;
        source.WriteBuffer(data, static_cast<Int64>(size));
        source.SetPosition(0);
        try {
            LoadCompressedStream(&source, &dest);
        } catch (const EReadError&) {
        } catch (...) {
            std::abort();
        }
    }
    if (size > 0 && size <= static_cast<std::size_t>(ZEVLZRWPackedSize)) {
        // Exactly the block's bytes on the heap, so a read past them is reported.
        std::vector<Byte> block(data, data + size), output(ZEVLZRWBlockSize);
        try {
            ZEVLZRWDecompress(block.data(), output.data(), static_cast<Word>(size));
        } catch (const EReadError&) {
        } catch (...) {
            std::abort();
        }
    }
    const std::size_t n = std::min<std::size_t>(size, ZEVLZRWBlockSize);
    std::vector<Byte> input(data, data + n), packed(ZEVLZRWWorkSize), back(ZEVLZRWBlockSize);
    const Word packedSize = ZEVLZRWCompress(input.data(), packed.data(), static_cast<Word>(n));
    if (packedSize > n + 1) std::abort();
    const Word length = ZEVLZRWDecompress(packed.data(), back.data(), packedSize);
    if (length != n || (n > 0 && std::memcmp(back.data(), input.data(), n) != 0)) std::abort();
    return 0;
}
