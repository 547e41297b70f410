#include "platform/rtl/DecodeBudget.h"

#include <optional>

namespace {

// Each thread reads its own files (the markup's picture fetcher runs on a thread of its own).
thread_local std::optional<TDecodeSpending> OpenBudget;

}  // namespace

TDecodeBudget::TDecodeBudget(Int64 SourceBytes) : FOpened(!OpenBudget) {
    if (FOpened) OpenBudget = TDecodeSpending{SourceBytes > 0 ? SourceBytes : 0, 0};
}

TDecodeBudget::~TDecodeBudget() {
    if (FOpened) OpenBudget.reset();
}

bool SpendDecodeBudget(Int64 Units, TDecodeSpending& State) {
    if (!OpenBudget) return false;
    OpenBudget->Spent += Units;
    State = *OpenBudget;
    return true;
}
