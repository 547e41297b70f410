#pragma once
// A PDF file of raster pages: each page is an image of the pixels a canvas drew, at the
// resolution it was drawn at, so the page measures what the printer's sheet measures.
// Pages are compressed and written as they come; Finish writes the cross-reference
// table that makes the file complete.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/rtl/Types.h"

class TPdfWriter {
public:
    // Creates (or truncates) the file at NativePath (the system's own name); raises
    // EPrinter when it cannot.
    explicit TPdfWriter(const std::string& NativePath);
    ~TPdfWriter();
    TPdfWriter(const TPdfWriter&) = delete;
    TPdfWriter& operator=(const TPdfWriter&) = delete;

    void SetTitle(const WideString& Title) { FTitle = Title; }
    // One page: the surface's pixels over a sheet of Width x Height pixels at Dpi.
    void AddPage(const TPixelSurface& Page, int Dpi);
    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Writes the catalogue, the page tree, the information and the cross-references,
    // and closes the file; raises EPrinter when the file cannot take them.
    void Finish();

private:
    std::size_t BeginObject(int Number);
    void Write(const std::string& Text);
    void Write(const void* Data, std::size_t Size);
    void Check();

    std::FILE* FFile = nullptr;
    std::string FPath;
    std::size_t FOffset = 0;
    std::vector<std::size_t> FObjectOffsets;   // by object number - 1
    std::vector<int> FPages;                   // object numbers of the page objects
    WideString FTitle;
    bool FFailed = false;
};
