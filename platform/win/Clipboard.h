#pragma once
// The clipboard object of the class library, over the system's clipboard calls: text in
// and out, and whether a format is there. Calls between Open and Close share one opening;
// each call opens and closes by itself otherwise.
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

private:
    int FOpenRefCount = 0;
};

// The one clipboard object of the program.
TClipboard* Clipboard();
