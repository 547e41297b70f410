/*
 * Packs each point into one pointer-sized list entry and unpacks it again on reading. AddPoint,
 * PutPoint and DeletePoint end in Changed, which stays silent while the update count is above
 * zero.
 */
#include "controls/base/ZEVPointList.h"

#include <cstdint>

namespace {
Pointer PackPoint(Integer X, Integer Y) {
    // Only the low 16 bits of each coordinate survive: -1 is stored as 0xFFFF and reads back as
    // 65535.
    const std::uintptr_t v = (static_cast<std::uintptr_t>(static_cast<std::uint32_t>(Y) & 0xFFFF) << 16) |
                             (static_cast<std::uint32_t>(X) & 0xFFFF);
    return reinterpret_cast<Pointer>(v);
}
} // namespace

void TZEVPointList::AddPoint(Integer X, Integer Y) {
    Add(PackPoint(X, Y));
    Changed();
}

TPoint TZEVPointList::GetPoint(Integer Index) const {
    if (Index >= Count()) return {0, 0};
    const auto v = reinterpret_cast<std::uintptr_t>(Items(Index));
    return {static_cast<int>(v & 0xFFFF), static_cast<int>((v >> 16) & 0xFFFF)};
}

void TZEVPointList::PutPoint(Integer Index, const TPoint& Point) {
    if (Index >= Count()) return;
    SetItems(Index, PackPoint(Point.X, Point.Y));
    Changed();
}

void TZEVPointList::DeletePoint(Integer Index) {
    Delete(Index);
    Changed();
}

void TZEVPointList::Clone(TZEVPointList* Other) const {
    if (Other == nullptr) return;
    Other->Clear();
    for (int i = 0; i < Count(); ++i) Other->AddPoint(GetPoint(i));
}

void TZEVPointList::EndUpdate(bool Notify) {
    // A surplus EndUpdate leaves the count at 0 rather than negative.
    if (FUpdateCount > 0) --FUpdateCount;
    if (Notify) Changed();
}

void TZEVPointList::Changed() {
    if (FUpdateCount == 0 && OnChange) OnChange(this);
}
