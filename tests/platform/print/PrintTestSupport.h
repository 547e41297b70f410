#pragma once
// What the printing tests share: printers in a fresh folder, and the independent
// reading of the PDF files they write (Debian's poppler-utils: pdfinfo and pdftoppm).
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/CodecPng.h"
#include "platform/print/PageRecorder.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Files.h"

// A fresh, empty folder of the running test inside the program folder.
inline String PrintFolder() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    String test = info != nullptr ? info->name() : "test";
    for (char& c : test)
        if (c == '/') c = '_';
    const String name = ProgramDir() + "print" + std::to_string(++counter) + "_" + test;
    std::filesystem::remove_all(NativeFileName(name));
    std::filesystem::create_directories(NativeFileName(name));
    return name;
}

inline TPrinterSetup PdfPrinter(const String& Name, const String& Folder, int Dpi = 100) {
    TPrinterSetup p;
    p.Name = Name;
    p.Folder = Folder;
    p.Dpi = Dpi;
    return p;
}

inline TPrinterSetup RecordingPrinter(const String& Name, std::shared_ptr<TPageRecorder> Recorder, int Dpi = 100) {
    TPrinterSetup p;
    p.Name = Name;
    p.Recorder = std::move(Recorder);
    p.Dpi = Dpi;
    return p;
}

// The names of the files in a folder, as the program names files.
inline std::vector<String> FilesIn(const String& Folder) {
    std::vector<String> names;
    for (const auto& e : std::filesystem::directory_iterator(NativeFileName(Folder)))
        names.push_back(FromNativeFileName(e.path().filename().string()));
    std::sort(names.begin(), names.end());
    return names;
}

// What a command prints; empty when it cannot run.
inline std::string CommandOutput(const std::string& Command) {
    std::string out;
    if (FILE* p = popen((Command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline std::string QuotedPath(const std::string& Path) { return "'" + Path + "'"; }

struct TPdfPageSize {
    double Width = 0, Height = 0;   // points
};

// The pages of a PDF file as pdfinfo reads them; empty when it cannot read the file.
inline std::vector<TPdfPageSize> PdfPages(const std::string& NativePath) {
    const std::string info = CommandOutput("pdfinfo -f 1 -l 1000 " + QuotedPath(NativePath));
    std::vector<TPdfPageSize> pages;
    size_t at = 0;
    while ((at = info.find("size: ", at)) != std::string::npos) {
        TPdfPageSize s;
        if (std::sscanf(info.c_str() + at, "size: %lf x %lf", &s.Width, &s.Height) == 2) pages.push_back(s);
        at += 6;
    }
    return pages;
}

struct TPdfFont {
    std::string Name;
    bool Embedded = false, Subset = false;
};

// The fonts of a PDF file as pdffonts lists them; empty when it cannot read the file.
inline std::vector<TPdfFont> PdfFonts(const std::string& NativePath) {
    const std::string list = CommandOutput("pdffonts " + QuotedPath(NativePath));
    std::vector<TPdfFont> fonts;
    size_t at = list.find("\n---");
    if (at == std::string::npos) return fonts;
    at = list.find('\n', at + 1);
    while (at != std::string::npos && at + 1 < list.size()) {
        const size_t end = list.find('\n', at + 1);
        std::vector<std::string> words;
        std::string word;
        for (char c : list.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1)) {
            if (c != ' ') word += c;
            else if (!word.empty()) words.push_back(std::move(word)), word.clear();
        }
        if (!word.empty()) words.push_back(word);
        // name, type, encoding, then "emb sub uni" and the object's number and generation
        if (words.size() >= 7) fonts.push_back({words[0], words[words.size() - 5] == "yes", words[words.size() - 4] == "yes"});
        at = end;
    }
    return fonts;
}

// The text of a PDF file's page as pdftotext reads it, each run of white space one space.
inline std::string PdfPageWords(const std::string& NativePath, int Page) {
    const std::string page = std::to_string(Page);
    const std::string text = CommandOutput("pdftotext -f " + page + " -l " + page + " " + QuotedPath(NativePath) + " -");
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\t' && c != '\f' && c != '\r') out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    return out;
}

// The number of pictures in a PDF file, as pdfimages lists them.
inline int PdfImageCount(const std::string& NativePath) {
    const std::string list = CommandOutput("pdfimages -list " + QuotedPath(NativePath));
    const int lines = static_cast<int>(std::count(list.begin(), list.end(), '\n'));
    return lines - 2;   // below the list's two heading lines
}

// A page of a PDF file rendered by pdftoppm at Dpi.
inline TPixelSurface RenderPdfPage(const std::string& NativePath, int Page, int Dpi) {
    const std::string prefix = NativePath + ".page" + std::to_string(Page);
    CommandOutput("pdftoppm -png -singlefile -r " + std::to_string(Dpi) + " -f " + std::to_string(Page) + " -l " +
                  std::to_string(Page) + " " + QuotedPath(NativePath) + " " + QuotedPath(prefix));
    return LoadSurfaceFromPNG(FromNativeFileName(prefix + ".png"));
}

// The RGB of a pixel.
inline std::uint32_t Rgb(const TPixelSurface& S, int X, int Y) { return S.At(X, Y) & 0xFFFFFF; }
