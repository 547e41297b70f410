#pragma once
// A picture kept as a file name: the file is read when the name is set (for its size)
// and again each time it is drawn, so no picture stays in memory.
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Object.h"

class TCanvas;

class TFilePicture : public TPersistent {
public:
    const String& Filename() const { return FFilename; }
    // Reads the file for its size; the picture readers' errors reach the caller.
    void SetFilename(const String& Value);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Draws the file stretched into Rect; nothing without a file name.
    void DrawPicture(TCanvas* Canvas, const TRect& Rect) const;
    // Copies name and size without reading the file.
    void Assign(TPersistent* Source) override;

private:
    String FFilename;
    int FWidth = 0, FHeight = 0;
};
