#pragma once
// A file's whole content as bytes (empty when it cannot be read).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string FileText(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}
