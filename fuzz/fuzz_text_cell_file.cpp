// Fuzz target for the cell texts of the text cell file: any text written comes back
// unchanged and never holds a line break, and any line text read decodes without fault;
// a text read and written again reads the same.
#include <cstdlib>

#include "grid/editors/VerAvurTextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(reinterpret_cast<const char*>(data), size);
    const String written = CellTextToFile(text);
    if (written.find('\r') != String::npos || written.find('\n') != String::npos) std::abort();
    if (CellTextFromFile(written, true) != text) std::abort();
    const String read = CellTextFromFile(text, true);
    if (CellTextFromFile(CellTextToFile(read), true) != read) std::abort();
    (void)CellTextFromFile(text, false);
    return 0;
}
