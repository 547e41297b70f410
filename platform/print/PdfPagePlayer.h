#pragma once
// Draws what a printed page's canvas draws onto a cairo context as vectors, command by
// command as the canvas makes them (the metafile commands of the page, in its device
// pixels: MetafileRecorder.h): lines and figures as paths, text as text in the program's
// own faces at the positions the canvas laid it out, pictures as images. Lines drawn one
// after another with one pen in one solid colour go out as one path, so a page of a
// million short lines takes a few hundred strokes; nothing of the page is kept here.
#include <memory>

#include "platform/gfx/MetafileFormat.h"

// cairo's drawing context, as cairo.h declares it.
typedef struct _cairo cairo_t;

class TPdfPagePlayer {
public:
    // Draws onto Cr, whose user space is the page's pixels (Page).
    TPdfPagePlayer(cairo_t* Cr, TSize Page);
    ~TPdfPagePlayer();
    TPdfPagePlayer(const TPdfPagePlayer&) = delete;
    TPdfPagePlayer& operator=(const TPdfPagePlayer&) = delete;

    // Draws the next command. A command that only the page's pixels can show (a flood
    // fill, which depends on what was drawn before it, or raster operations other than
    // painting and inverting) ends the drawing: nothing more is drawn, and the page is
    // to be shown as its picture.
    void Play(const TEmfCommand& Command);
    // Draws what is held back and leaves the context as it was found.
    void Finish();
    // Whether the page is drawn: false once it came to drawing only its pixels show.
    bool Vectors() const;

private:
    struct TState;
    cairo_t* FCr;
    std::unique_ptr<TState> FState;
    bool FVectors = true;
};
