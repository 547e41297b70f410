#pragma once
// Pictures for cell markup: the cache of pictures loaded for addresses met in image
// tags, which the grid owns.
#include "platform/rtl/Lists.h"

class THTMLPictureCache : public TList {
public:
    ~THTMLPictureCache() override {
        ClearPictures();
        Clear();
    }
    // Frees every picture; the entries stay (empty) until the owner clears the list.
    void ClearPictures() {
        for (int i = 0; i < Count(); ++i) {
            delete static_cast<TObject*>(Items(i));
            SetItems(i, nullptr);
        }
    }
};
