// Fuzz target for the workbook reader, which reads files from anywhere. An input whose
// first byte is 0 is a whole file. Otherwise the rest is a workbook's parts, separated
// by "|": the workbook, its relationships, a worksheet (xl/s.xml) and the shared strings,
// packed into a valid package, so that short inputs reach the XML readers. Reading may
// end in the package error; a crash, another exception or a sanitizer report is a fault.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ole/WorkbookFile.h"
#include "platform/ole/ZipPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    if (data[0] == 0) {
        file = std::string(input);
    } else {
        static const char* const parts[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/s.xml",
                                            "xl/sharedStrings.xml"};
        TZipWriter zip;
        for (const char* name : parts) {
            const std::size_t bar = input.find('|');
            zip.Add(name, std::string(input.substr(0, bar)));
            if (bar == std::string_view::npos) break;
            input.remove_prefix(bar + 1);
        }
        file = zip.Finish();
    }
    try {
        const TWorkbookData book = ReadWorkbook(file);
        WriteWorkbook(book);
    } catch (const EPackageError&) {
    }
    return 0;
}
