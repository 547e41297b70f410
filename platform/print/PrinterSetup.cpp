/*
 * Keeps the process-wide printer list, which is built from the environment the first time it is
 * read or replaced. That same first use gives the print dialogs a source that reads the list, so
 * access to it goes through List(). Replacing the list raises a generation number, by which a
 * holder of copied names can tell that they are out of date.
 */
#include "platform/print/PrinterSetup.h"

#include <cstdlib>
#include <fstream>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/dialogs/CommonDialogs.h"

namespace {

// The user's documents folder as the desktop names it (user-dirs.dirs), else the home
// folder.
std::string DocumentsFolder() {
    const char* home = std::getenv("HOME");
    const std::string homeDir = home != nullptr ? home : "/tmp";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs = (config != nullptr && *config != 0 ? std::string(config) : homeDir + "/.config") +
                             "/user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // Both quotes must be there to be stripped; the length test keeps a lone quote from
        // counting as a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With HOME=/home/me, "$HOME/Documents" becomes /home/me/Documents.
        if (value.compare(0, 5, "$HOME") == 0) value = homeDir + value.substr(5);
        // A relative or empty value is passed over and the search goes on, ending in the home
        // folder.
        if (!value.empty() && value.front() == '/') return value;
    }
    return homeDir;
}

std::vector<TPrinterSetup> EnvironmentPrinters() {
    // A variable that is set but empty is not null here: it parses to no printers, and the default
    // PDF printer is not added.
    if (const char* text = std::getenv("PRINTERS")) return ParsePrinterList(text);
    TPrinterSetup pdf;
    pdf.Name = "PDF";
    pdf.Folder = FromNativeFileName(DocumentsFolder());
    return {pdf};
}

struct TPrinterList {
    std::vector<TPrinterSetup> Printers;
    // Starts at 1, so a reader whose own number starts at 0, as TPrinter's does, takes in the
    // first list as new.
    unsigned Generation = 1;
};

TPrinterList& List() {
    static TPrinterList list = [] {
        // The print dialogs list these printers from now on.
        SetPrinterListSource([] {
            // Reads the list at each request, so the dialogs see later replacements. It must not
            // run before this initializer ends, because it enters List() again.
            std::vector<String> names;
            for (const TPrinterSetup& p : ConfiguredPrinters()) names.push_back(p.Name);
            return names;
        });
        return TPrinterList{EnvironmentPrinters()};
    }();
    return list;
}

} // namespace

// The reference stays bound to the current list, but references to single entries do not survive
// SetPrinters.
const std::vector<TPrinterSetup>& ConfiguredPrinters() { return List().Printers; }

void SetPrinters(std::vector<TPrinterSetup> Printers) {
    TPrinterList& list = List();
    list.Printers = std::move(Printers);
    ++list.Generation;
}

void ResetPrinters() { SetPrinters(EnvironmentPrinters()); }

unsigned PrinterListGeneration() { return List().Generation; }

std::vector<TPrinterSetup> ParsePrinterList(const std::string& Text) {
    std::vector<TPrinterSetup> out;
    size_t start = 0;
    while (start <= Text.size()) {
        size_t end = Text.find(';', start);
        if (end == std::string::npos) end = Text.size();
        const std::string entry = Text.substr(start, end - start);
        const size_t eq = entry.find('=');
        // In "PDF=/tmp/a;Draft" the second entry has no "=" and is skipped. The first "=" splits,
        // so a folder may contain more of them.
        if (eq != std::string::npos) {
            TPrinterSetup p;
            p.Name = Trim(Utf8ToAnsi(entry.substr(0, eq)));
            p.Folder = FromNativeFileName(entry.substr(eq + 1));
            if (!p.Name.empty() && !p.Folder.empty()) out.push_back(std::move(p));
        }
        start = end + 1;
    }
    return out;
}
