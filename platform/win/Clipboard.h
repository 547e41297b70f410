#pragma once
// The clipboard object of the class library, over the system's clipboard calls: text in
// and out, pictures in and out through Assign, and whether a format is there. Calls
// between Open and Close share one opening; each call opens and closes by itself otherwise.
//
// A bitmap goes on the clipboard as a packed device-independent bitmap (CF_DIB: the info
// header, its colour table and the rows), a metafile as the bytes of an enhanced
// metafile (CF_ENHMETAFILE), each in a global memory block.
#include "platform/rtl/Object.h"
#include "platform/win/ClipboardApi.h"

class TClipboard : public TPersistent {
public:
    // Opening nests; the clipboard closes with the last Close. Raises Exception
    // ("Cannot open clipboard") when another holder has it open.
    void Open();
    void Close();
    // Empties the clipboard.
    void Clear();
    bool HasFormat(Word Format);
    // The clipboard's text, "" when it holds none. Setting it empties the clipboard first.
    String AsText();
    void SetAsText(const String& Value);

    // Puts a bitmap, a metafile or a picture holding either on the clipboard, after
    // emptying it; any other picture goes as the bitmap it draws. Other sources raise the
    // assignment error.
    void Assign(TPersistent* Source) override;

protected:
    // A bitmap, metafile or picture takes the clipboard's picture (a picture takes the
    // bitmap when there is one, else the metafile). Raises "Unsupported clipboard format"
    // when the clipboard holds no picture of the kind the destination takes.
    void AssignTo(TPersistent* Dest) override;

private:
    void PutBlock(UINT Format, const void* Data, size_t Size);
    int FOpenRefCount = 0;
};

// The one clipboard object of the program.
TClipboard* Clipboard();
