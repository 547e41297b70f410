#pragma once
// Replays what a printed page's canvas drew (the metafile records of the page, in its
// device pixels) onto a cairo context as vectors: lines and figures as paths, text as
// text in the program's own faces at the positions the canvas laid it out, pictures as
// images.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/gfx/MetafileFormat.h"

// cairo's drawing context, as cairo.h declares it.
typedef struct _cairo cairo_t;

// Draws Records onto Cr, whose user space is the page's pixels, and returns true. A
// page holding drawing that only its pixels can show (a flood fill, which depends on
// what was drawn before it, or raster operations other than painting and inverting)
// returns false with nothing drawn, as does a damaged record. Played, when given, is told
// how many of the records are drawn as the drawing goes, every few thousand and at its end.
bool PlayPageAsVectors(cairo_t* Cr, const std::vector<TEmfRecord>& Records, TSize Page,
                       const std::function<void(std::size_t Done, std::size_t Total)>& Played = {});
