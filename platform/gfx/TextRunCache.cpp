/*
 * Remembers runs of text by font, character extra, width and bytes, so that a repeated run need
 * not be blended again. A caller tries Find, enters an unknown run with Add, and draws it into the
 * surface AddPicture returns. FPixels has to follow each picture added or dropped.
 */
#include "platform/gfx/TextRunCache.h"

std::size_t TTextRunKeyHash::operator()(const TTextRunKeyView& K) const {
    std::size_t h = std::hash<std::string_view>()(K.Bytes);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(reinterpret_cast<std::uintptr_t>(K.Font));
    // Doubling leaves the low bit free for Wide: an extra of 3 gives 6 for bytes and 7 for wide
    // text.
    mix(static_cast<std::size_t>(K.CharExtra) * 2 + (K.Wide ? 1 : 0));
    return h;
}

TTextRunShape* TTextRunCache::Find(const TTextRunKeyView& Key) {
    auto it = FRuns.find(Key);
    return it == FRuns.end() ? nullptr : &it->second;
}

TTextRunShape& TTextRunCache::Add(const TTextRunKeyView& Key, const TRect& Box, int Advance) {
    // Clearing destroys every shape held, so a pointer from Find must not be used after Add.
    if (FRuns.size() >= kMaxRuns) Clear();
    TTextRunShape& shape = FRuns[TTextRunKey{Key.Font, Key.CharExtra, Key.Wide, std::string(Key.Bytes)}];
    shape = TTextRunShape{};
    shape.Box = Box;
    shape.Advance = Advance;
    return shape;
}

TPixelSurface* TTextRunCache::AddPicture(TTextRunShape& Shape, std::uint32_t Color, const std::uint32_t* Under) {
    const std::size_t size = static_cast<std::size_t>(Shape.Box.Width()) * static_cast<std::size_t>(Shape.Box.Height());
    // One picture may take an eighth of the bound, 65536 pixels: a 1024 by 64 box passes, one more
    // row is refused.
    if (size == 0 || size > kMaxPixels / 8) return nullptr;
    // Past the bound every picture goes: the runs in view are drawn again before long.
    if (FPixels + size > kMaxPixels) {
        for (auto& [key, shape] : FRuns) shape.Pictures.clear();
        FPixels = 0;
    }
    // The oldest picture is in front and goes first, its pixels leaving the total beforehand.
    if (Shape.Pictures.size() >= kPicturesPerRun) {
        FPixels -= Shape.Pictures.front().Pixels.Pixels.size();
        Shape.Pictures.erase(Shape.Pictures.begin());
    }
    TTextRunPicture& picture = Shape.Pictures.emplace_back();
    picture.Color = Color;
    const int height = Shape.Box.Height();
    picture.Under.assign(Under, Under + height);
    picture.Pixels.Resize(Shape.Box.Width(), height);
    for (int y = 0; y < height; ++y)
        FillPixels(picture.Pixels.Row(y), static_cast<std::size_t>(Shape.Box.Width()), Under[y]);
    FPixels += size;
    return &picture.Pixels;
}

void TTextRunCache::Clear() {
    FRuns.clear();
    FPixels = 0;
}

TTextRunCache& TTextRunCache::OfThread() {
    thread_local TTextRunCache cache;
    return cache;
}

bool& TextRunsFromCache() {
    static bool on = true;
    return on;
}
