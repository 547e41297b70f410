// Fuzz target for the rich-text reader of the rich edit: any input reads as some text
// in some formats, and what was read writes out again; a crash or a sanitizer report is
// a fault.
#include <cstdint>

#include "platform/ui/controls/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String source(reinterpret_cast<const char*>(data), size);
    TRichText text = ReadRichText(source, TRichFormat());
    ReadRichText(WriteRichText(text), TRichFormat());
    return 0;
}
