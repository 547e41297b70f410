#pragma once
// The basic value types every layer above uses: fixed-width integers under the
// names the program's code uses, Windows-1251 strings, and sets of enumerations.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using LongInt = std::int32_t;
using LongWord = std::uint32_t;
using DWORD = std::uint32_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using SmallInt = std::int16_t;
using ShortInt = std::int8_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Single = float;
using Double = double;
using Extended = double;
using TDateTime = double;
using BOOL = int;

// One byte is one character, in Windows-1251.
using String = std::string;
using AnsiString = std::string;
// UTF-16 text, for the few places that need wide characters.
using WideString = std::u16string;

class TObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A set of an enumeration whose values are below 64.
template <typename E>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds enumeration values");

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) include(e);
    }

    constexpr bool contains(E e) const { return (FBits & bit(e)) != 0; }
    constexpr TSet& include(E e) { FBits |= bit(e); return *this; }
    constexpr TSet& exclude(E e) { FBits &= ~bit(e); return *this; }
    constexpr bool empty() const { return FBits == 0; }
    constexpr std::uint64_t bits() const { return FBits; }
    static constexpr TSet fromBits(std::uint64_t b) { TSet s; s.FBits = b; return s; }

    constexpr TSet operator+(TSet o) const { return fromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return fromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return fromBits(FBits & o.FBits); }
    constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
    constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
    constexpr TSet& operator*=(TSet o) { FBits &= o.FBits; return *this; }
    constexpr bool operator==(const TSet&) const = default;
    // a <= b: every member of a is in b
    constexpr bool operator<=(TSet o) const { return (FBits & ~o.FBits) == 0; }

private:
    static constexpr std::uint64_t bit(E e) {
        return std::uint64_t{1} << static_cast<unsigned>(static_cast<std::underlying_type_t<E>>(e));
    }
    std::uint64_t FBits = 0;
};
