/*
 * Turns a COM number into a device path through a table that is built afresh for each lookup, so
 * the answer follows devices as they come and go. ComPortTable picks the source: a COM_PORTS list
 * is parsed by FromEnvironment, otherwise Discover gathers candidates from /dev and numbers them
 * in order. ComPortDevice then takes the first entry with the wanted number, so a found device can
 * change its number when others appear or vanish.
 */
#include "platform/comm/CommPorts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The prefix must be in capitals, since just the letters of text are raised before comparing.
bool StartsWithNoCase(const String& text, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (at + i >= text.size()) return false;
        char c = text[at + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

// Entries without '=', with a name that gives 0 or with an empty path are skipped. Duplicates stay
// in list order, so the first one wins in ComPortDevice.
std::vector<TComPortEntry> FromEnvironment(const char* list) {
    std::vector<TComPortEntry> table;
    std::stringstream entries(list);
    String entry;
    while (std::getline(entries, entry, ';')) {
        auto eq = entry.find('=');
        if (eq == String::npos) continue;
        Integer n = ComPortNumberOfName(entry.substr(0, eq));
        if (n > 0 && eq + 1 < entry.size()) table.push_back({n, entry.substr(eq + 1)});
    }
    return table;
}

// Devices named Prefix<number>, in numeric order.
std::vector<String> NumberedDevices(const String& prefix) {
    std::vector<std::pair<long, String>> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev", ec)) {
        String name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
        String digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        found.emplace_back(std::strtol(digits.c_str(), nullptr, 10), e.path().string());
    }
    // Sorting on the parsed number puts ttyUSB2 before ttyUSB10, which sorting by text would not.
    std::sort(found.begin(), found.end());
    std::vector<String> paths;
    for (auto& f : found) paths.push_back(f.second);
    return paths;
}

// A ttyS device is a port only when the kernel found a UART for it.
bool HasUart(const String& path) {
    std::ifstream type("/sys/class/tty/" + fs::path(path).filename().string() + "/type");
    int value = 0;
    return (type >> value) && value != 0;
}

std::vector<TComPortEntry> Discover() {
    std::vector<String> candidates;
    std::error_code ec;
    std::vector<String> byId;
    for (const auto& e : fs::directory_iterator("/dev/serial/by-id", ec)) byId.push_back(e.path().string());
    std::sort(byId.begin(), byId.end());
    candidates = byId;
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (auto& p : NumberedDevices(prefix)) candidates.push_back(p);
    for (auto& p : NumberedDevices("ttyS"))
        if (HasUart(p)) candidates.push_back(p);

    std::vector<TComPortEntry> table;
    std::vector<String> seen;  // the devices behind the names, so a link and its target count once
    for (const String& path : candidates) {
        // Resolving links lets a by-id name and its /dev/ttyUSB target compare equal. The by-id
        // names come first among the candidates, so the stable name is the one kept.
        String real = fs::canonical(path, ec).string();
        if (ec) continue;
        if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
        seen.push_back(real);
        // Numbered by table size, so skipped candidates leave no gaps.
        table.push_back({static_cast<Integer>(table.size() + 1), path});
    }
    return table;
}
}  // namespace

Integer ComPortNumberOfName(const String& Name) {
    std::size_t at = 0;
    if (Name.rfind("\\\\.\\", 0) == 0) at = 4;
    if (!StartsWithNoCase(Name, at, "COM")) return 0;
    at += 3;
    // "COM03" is no name of COM3: the number has no leading zeros.
    if (at >= Name.size() || Name.size() - at > 6 || Name[at] == '0') return 0;
    Integer n = 0;
    for (std::size_t i = at; i < Name.size(); ++i) {
        if (Name[i] < '0' || Name[i] > '9') return 0;
        n = n * 10 + (Name[i] - '0');
    }
    return n;
}

std::vector<TComPortEntry> ComPortTable() {
    const char* list = std::getenv("COM_PORTS");
    return list != nullptr ? FromEnvironment(list) : Discover();
}

String ComPortDevice(Integer Number) {
    if (Number <= 0) return String();
    for (const auto& entry : ComPortTable())
        if (entry.Number == Number) return entry.Device;
    return String();
}
