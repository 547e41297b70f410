// Rectangles, points, numbers, folders and file names.
#include "controls/base/ZEVProcs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "controls/base/ZEVStrings.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/SystemFolders.h"

namespace {

// The C++ functions take radians, so 180 degrees becomes pi here.
double SinDeg(double Degrees) { return std::sin(Degrees * std::numbers::pi / 180.0); }
double CosDeg(double Degrees) { return std::cos(Degrees * std::numbers::pi / 180.0); }
Integer RoundInt(double Value) { return static_cast<Integer>(Round(Value)); }

// Reads a system folder, asking again with a buffer of the size the system wants when
// the folder does not fit the usual one.
String SystemFolder(unsigned (*Query)(char*, unsigned)) {
    std::vector<char> buffer(MAX_PATH);
    unsigned n = Query(buffer.data(), static_cast<unsigned>(buffer.size()));
    // On success the system returns the length without the terminating null; for a buffer that is
    // too small it returns the size needed, null included. A result below the buffer size
    // therefore means that the text was written.
    if (n >= buffer.size()) {
        buffer.resize(n);
        n = Query(buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n >= buffer.size()) return String();
    }
    // A failed query returns 0, which makes an empty string.
    return String(buffer.data(), n);
}

} // namespace

// ---- rectangles, points, numbers ----

TRect ZEVExpandRect(const TRect& R, Integer N) { return {R.Left - N, R.Top - N, R.Right + N, R.Bottom + N}; }

// Moves just the right and bottom edges, so the size changes and the corner stays. R itself is
// altered and a copy of it returned.
TRect ZEVAdjustRect(TRect& R, Integer DX, Integer DY) {
    R.Right += DX;
    R.Bottom += DY;
    return R;
}

TRect ZEVAdjustRectExt(TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom) {
    R.Left += DLeft;
    R.Top += DTop;
    R.Right += DRight;
    R.Bottom += DBottom;
    return R;
}

TRect ZEVAffineRect(const TRect& Source, const TRect& Target) {
    const double sw = Source.Width(), sh = Source.Height();
    // A source without area has nothing to scale: it stays empty at the target's corner.
    if (sw <= 0 || sh <= 0) return {Target.Left, Target.Top, Target.Left, Target.Top};
    // The smaller of the two ratios lets both sides fit. A 200 x 100 source in a 100 x 100 target
    // gives min(0.5, 1.0) = 0.5 and so a 100 x 50 result.
    const double s = std::min(Target.Width() / sw, Target.Height() / sh);
    TRect r{0, 0, static_cast<Integer>(Trunc(sw * s)), static_cast<Integer>(Trunc(sh * s))};
    OffsetRect(&r, Target.Left, Target.Top);
    return r;
}

void ZEVGetRectWH(const TRect& R, Integer& Width, Integer& Height) {
    Width = R.Right - R.Left;
    Height = R.Bottom - R.Top;
}

// Because the far edges count as outside, a rectangle is not inside itself.
bool ZEVRectinRect(const TRect& Inner, const TRect& Outer) {
    return PtInRect(Outer, Inner.TopLeft()) && PtInRect(Outer, Inner.BottomRight());
}

// Turns the half sizes about the centre and takes the extremes of the corners. For a 100 x 50
// rectangle at 90 degrees, hw = 50 and hh = 25 give p = -25, q = 25 and t = u = 50, so the box
// becomes 50 wide and 100 high.
void ZEVCalcRotRect(TRect& R, Integer Angle) {
    if (Angle == 0) return;
    const Integer hw = (R.Right - R.Left) / 2, hh = (R.Bottom - R.Top) / 2;
    const Integer cx = R.Left + hw, cy = R.Top + hh;
    const double s = SinDeg(Angle), c = CosDeg(Angle);
    const Integer p = RoundInt(hw * c - hh * s), q = RoundInt(hw * c + hh * s);
    const Integer t = RoundInt(hw * s - hh * c), u = RoundInt(hw * s + hh * c);
    // The box needs just the smallest and largest value on each axis, so x and y are gathered
    // separately; entries with the same index need not belong to one corner.
    const Integer xs[] = {cx - p, cx - q, cx + q, cx + p};
    const Integer ys[] = {cy + t, cy + u, cy - u, cy - t};
    R = {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
         *std::max_element(ys, ys + 4)};
    OffsetRect(&R, -R.Left, -R.Top);
}

// e is the part that depends on Width: 0 up to 90 degrees, growing to the full Width at 180, level
// to 270, then falling back towards 0. At 180 degrees a 100 x 20 box gives 100. The angle must
// already lie in 0..359, as nothing here reduces it.
Integer ZEVRotatedXPos(Integer Angle, Integer Width, Integer Height) {
    Integer e = 0;
    if (Angle >= 91 && Angle <= 180)
        e = RoundInt(SinDeg(Angle - 90) * Width);
    else if (Angle >= 181 && Angle <= 270)
        e = Width;
    else if (Angle >= 271 && Angle <= 359)
        e = RoundInt(SinDeg(Angle - 90) * Width) + Width;
    return RoundInt(SinDeg(Angle) * Height + e);
}

// Works like ZEVRotatedXPos but depends on Height alone. With Height 20 at 30 degrees, e is 10 and
// the cosine part about 17.3, which rounds to 27; at 180 degrees the two parts cancel to 0.
Integer ZEVRotatedYPos(Integer Angle, Integer, Integer Height) {
    Integer e = 0;
    if (Angle >= 0 && Angle <= 90)
        e = RoundInt(SinDeg(Angle) * Height);
    else if (Angle >= 91 && Angle <= 180)
        e = Height;
    else if (Angle >= 181 && Angle <= 270)
        e = RoundInt(SinDeg(Angle) * Height) + Height;
    return RoundInt(CosDeg(Angle) * Height + e);
}

// Handles the groups one after another; an entry with a group above 2 is left as it is.
void ZEVAlignRects(const TRect& Area, std::span<TZEVAlignRect> Rects) {
    for (Byte group = 0; group <= 2; ++group) {
        std::vector<size_t> members;
        for (size_t i = 0; i < Rects.size(); ++i)
            if (Rects[i].Group == group) members.push_back(i);
        // A stable sort over indexes keeps entries of equal Order in their given sequence and
        // leaves the caller's array unsorted.
        std::stable_sort(members.begin(), members.end(),
                         [&](size_t a, size_t b) { return Rects[a].Order < Rects[b].Order; });
        Integer total = 0;
        // The sum subtracts Left while the placing loop adds Right alone, so each entry must
        // arrive with Left at 0. Reusing entries from an earlier call needs their Left reset
        // first.
        for (size_t i : members) total += Rects[i].Rect.Right - Rects[i].Rect.Left;
        Integer x = Area.Left;
        if (group == 1) x = Area.Left + (Area.Width() - total) / 2;
        // With an area ending at 100 and widths 20 and 30, total is 50 and the entries land at 50
        // and 70.
        if (group == 2) x = Area.Right - total;
        // An entry's Right holds its width until now: only Left moves.
        for (size_t i : members) {
            Rects[i].Rect.Left = x;
            x += Rects[i].Rect.Right;
        }
    }
}

void ZEVCheckRects(std::span<TZEVAlignRect> Rects) {
    for (TZEVAlignRect& r : Rects)
        if (IsRectEmpty(r.Rect)) r.Rect = {0, 0, 1, 1};
}

void ZEVMidpoint(std::span<const TPoint> Points, TPoint& Midpoint) {
    // No points have no middle: (0, 0) rather than a division by zero.
    if (Points.empty()) {
        Midpoint = {0, 0};
        return;
    }
    // 64-bit sums keep large coordinates from overflowing before the division, which truncates
    // toward zero: x values of -1 and -2 give -1.
    Int64 x = 0, y = 0;
    for (const TPoint& p : Points) {
        x += p.X;
        y += p.Y;
    }
    const auto n = static_cast<Int64>(Points.size());
    Midpoint = {static_cast<Integer>(x / n), static_cast<Integer>(y / n)};
}

void ZEVOffsetPoints(std::span<TPoint> Points, Integer DX, Integer DY) {
    for (TPoint& p : Points) {
        p.X += DX;
        p.Y += DY;
    }
}

void ZEVNullPoints(std::span<TPoint> Points) { std::fill(Points.begin(), Points.end(), TPoint{0, 0}); }

// An empty array has no largest or smallest element: 0, rather than reading past it.
Integer ZEVMax(std::span<const Integer> Values) {
    return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}
Integer ZEVMin(std::span<const Integer> Values) {
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}
Extended ZEVMaxR(std::span<const Extended> Values) {
    return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}
Extended ZEVMinR(std::span<const Extended> Values) {
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

// Adds in 64 bits, so two values near the Integer limit do not overflow. -3 and 0 give -1.
Integer ZEVMidI(Integer A, Integer B) { return static_cast<Integer>((static_cast<Int64>(A) + B) / 2); }

void ZEVSwapInt(Integer& A, Integer& B) { std::swap(A, B); }
void ZEVSwapString(String& A, String& B) { std::swap(A, B); }

// The range check comes before the shift, so a negative Bit does nothing either.
void ZEVSetBit(Byte& Value, Integer Bit, bool Flag) {
    if (Bit < 0 || Bit >= 8) return;
    const Byte mask = static_cast<Byte>(1u << Bit);
    Value = static_cast<Byte>(Flag ? Value | mask : Value & ~mask);
}

// N = 2 turns 0 into 7. A negative N sets nothing, and one above 7 sets the whole byte.
void ZEVSetBitUpTo(Byte& Value, Integer N) {
    for (Integer bit = 0; bit <= std::min(N, 7); ++bit) ZEVSetBit(Value, bit, true);
}

bool ZEVGetBit(Byte Value, Integer Bit) { return Bit >= 0 && Bit < 8 && (Value >> Bit & 1) != 0; }

Int64 ZEVExp(Int64 Base, Integer Exponent) {
    // Unsigned arithmetic: a result beyond 64 bits wraps instead of overflowing.
    UInt64 result = 1;
    // Wrapping also gives the right sign for a negative base: -2 with exponent 3 comes back as -8.
    for (Integer i = 0; i < Exponent; ++i) result *= static_cast<UInt64>(Base);
    return static_cast<Int64>(result);
}

Integer ZEVInc(Integer& Value) { return ++Value; }
Integer ZEVDec(Integer& Value) { return --Value; }

// ---- folders and file names ----

String ZEVAppPath() { return ProgramDir(); }

String ZEVAppIniName() { return "SOFTWARE\\" + ZEVExtractFileName(ProgramFileName()); }

// Drops the last extension only: "a.b.txt" becomes "a.b".
String ZEVExtractFileName(const String& Path) { return ChangeFileExt(ExtractFileName(Path), ""); }

String ZEVSystemDirectory() { return SystemFolder(&GetSystemDirectory); }

String ZEVWindowsDirectory() { return SystemFolder(&GetWindowsDirectory); }

String ZEVCreatePathPrefix(TZEVPathPrefix Kind, bool WithSlash) {
    String folder;
    switch (Kind) {
    case ppWindows: folder = ZEVWindowsDirectory(); break;
    case ppSystem: folder = ZEVSystemDirectory(); break;
    case ppProgram: folder = ZEVAppPath(); break;
    // Returns before the delimiter step, so the result is empty whatever WithSlash says.
    case ppFixed: return String();
    }
    return WithSlash ? ZEVSlashAdd(folder) : ZEVSlashRemove(folder);
}

namespace {

// Replaces the first folder of Dir by "...\" ("\...\" for a rooted one). This
// system's folders are delimited by "/" as well as "\".
void CutFirstDirectory(String& Dir) {
    const String root = !Dir.empty() && (Dir[0] == '\\' || Dir[0] == '/') ? Dir.substr(0, 1) : String();
    Dir.erase(0, root.size());
    // Skips the mark left by the previous cut, so that the next real folder goes instead of the
    // mark. "\...\two\three\" thus becomes "\...\three\".
    if (!Dir.empty() && Dir[0] == '.') Dir.erase(0, std::min<size_t>(4, Dir.size()));
    const size_t slash = Dir.find_first_of("\\/");
    Dir = slash == String::npos ? String() : "...\\" + Dir.substr(slash + 1);
    Dir = root + Dir;
}

} // namespace

// Cuts step by step until the text fits. "C:\one\two\file.txt" with MaxLength 15 passes through
// "C:\...\two\file.txt" (19) and stops at "C:\...\file.txt" (15). The name is kept whole, so the
// result can still be longer than MaxLength.
String ZEVShrunkFileName(const String& Path, Integer MaxLength) {
    String dir = ExtractFilePath(Path), name = Path.substr(dir.size()), drive;
    // The drive is held apart so that cutting folders leaves it in place until just the mark
    // remains.
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    String result = Path;
    while (Length(result) > MaxLength && (!dir.empty() || !drive.empty())) {
        // Just the rooted mark is left, so the drive and the root go together: "C:\...\file.txt"
        // becomes "...\file.txt".
        if (dir.size() == 5 && (dir[0] == '\\' || dir[0] == '/') && dir.compare(1, 4, "...\\") == 0) {
            drive.clear();
            dir = "...\\";
        } else if (!dir.empty()) {
            CutFirstDirectory(dir);
        } else {
            drive.clear();
        }
        // Rebuilt each round, because the loop condition measures the whole text and not the
        // folder part.
        result = drive + dir + name;
    }
    return result;
}
