#pragma once
// What a cell's shared settings record holds: a background colour and, or, a comment.
// Tables that colour and annotate every cell alike (a column per measured quantity, a
// row per measurement) keep one record for each such pair instead of one per cell.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/gfx/Colors.h"
#include "platform/rtl/Types.h"

// The settings looked up; the comment is the caller's text.
struct TSharedCellView {
    TColor Brush = clNone;
    bool HasComment = false;
    TColor CommentColor = 0;
    std::string_view Comment;
    bool operator==(const TSharedCellView&) const = default;
};

// The settings as the grid keeps them, with a text of their own.
struct TSharedCellKey {
    TColor Brush = clNone;
    bool HasComment = false;
    TColor CommentColor = 0;
    String Comment;
    explicit TSharedCellKey(const TSharedCellView& V)
        : Brush(V.Brush), HasComment(V.HasComment), CommentColor(V.CommentColor), Comment(V.Comment) {}
    TSharedCellView View() const { return {Brush, HasComment, CommentColor, Comment}; }
};

struct TSharedCellHash {
    using is_transparent = void;
    std::size_t operator()(const TSharedCellView& V) const {
        std::size_t h = std::hash<std::string_view>()(V.Comment);
        h ^= static_cast<std::size_t>(static_cast<Cardinal>(V.Brush)) * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<std::size_t>(static_cast<Cardinal>(V.CommentColor)) << 1 | V.HasComment) * 0xC2B2AE3D27D4EB4Full;
        return h;
    }
    std::size_t operator()(const TSharedCellKey& K) const { return (*this)(K.View()); }
};

struct TSharedCellEqual {
    using is_transparent = void;
    static TSharedCellView ViewOf(const TSharedCellView& V) { return V; }
    static TSharedCellView ViewOf(const TSharedCellKey& K) { return K.View(); }
    template <class A, class B>
    bool operator()(const A& X, const B& Y) const { return ViewOf(X) == ViewOf(Y); }
};

// A column's shared record taken last, with the settings it was taken for held beside it
// (a short comment in place): a cell is checked against it without reading the record or
// its key, which lie apart in memory, column after column of a row.
template <class TEntry>
struct TSharedColumnRecent {
    static constexpr std::size_t InlineComment = 40;
    const TEntry* Entry = nullptr;  // null while the column has taken none
    typename TEntry::second_type Record = nullptr;
    TColor Brush = clNone;
    TColor CommentColor = 0;
    std::uint32_t CommentSize = 0;
    bool HasComment = false;
    char Comment[InlineComment] = {};

    void Take(const TEntry& E) {
        const TSharedCellView V = E.first.View();
        Entry = &E;
        Record = E.second;
        Brush = V.Brush;
        CommentColor = V.CommentColor;
        HasComment = V.HasComment;
        CommentSize = static_cast<std::uint32_t>(V.Comment.size());
        if (!V.Comment.empty() && V.Comment.size() <= InlineComment) std::memcpy(Comment, V.Comment.data(), V.Comment.size());
    }
    // The settings taken; the comment lies here while it is short, else in the entry's key.
    TSharedCellView View() const {
        if (CommentSize > InlineComment) return Entry->first.View();
        return {Brush, HasComment, CommentColor, std::string_view(Comment, CommentSize)};
    }
    bool Holds(const TSharedCellView& V) const {
        if (Entry == nullptr || Brush != V.Brush || HasComment != V.HasComment || CommentColor != V.CommentColor ||
            CommentSize != V.Comment.size())
            return false;
        if (V.Comment.size() <= InlineComment)
            return V.Comment.empty() || std::memcmp(Comment, V.Comment.data(), V.Comment.size()) == 0;
        return Entry->first.View().Comment == V.Comment;
    }
};

// Beyond this many distinct settings a grid gives cells records of their own again, so
// that a table of all-different comments does not keep every one it ever had.
constexpr std::size_t MaxSharedCellRecords = 65536;
