// Fuzz target for the settings file reader: any text read as an INI file gives sections
// and keys that can be listed, read and written back, and the lines it writes read back
// to the same values; anything else (a crash, a sanitizer report, an exception) is a
// fault.
#include <cstdlib>

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"

namespace {

// Every value of every section, in order.
String Values(TMemIniFile& Ini) {
    TStringList sections, keys;
    Ini.ReadSections(&sections);
    String all;
    for (int s = 0; s < sections.Count(); ++s) {
        keys.Clear();
        Ini.ReadSection(sections.Strings(s), &keys);
        for (int k = 0; k < keys.Count(); ++k)
            all += sections.Strings(s) + "/" + keys.Strings(k) + "=" +
                   Ini.ReadString(sections.Strings(s), keys.Strings(k), "") + "\n";
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        TStringList lines;
        lines.SetText(String(reinterpret_cast<const char*>(data), size));
        TMemIniFile ini("");
        ini.SetStrings(&lines);
        const String first = Values(ini);
        ini.WriteString("Settings", "NetAddr", "247");
        ini.DeleteKey("Settings", "NetAddr");
        TStringList written;
        ini.GetStrings(&written);
        TMemIniFile again("");
        again.SetStrings(&written);
        if (Values(again) != Values(ini)) std::abort();
        (void)first;
    } catch (...) {
        std::abort();
    }
    return 0;
}
