// How fast a form-sized owner is filled with components and freed: every component
// added is announced through the owner, and a window at scale owns thousands.
#include <memory>
#include <vector>

#include "bench/Floors.h"
#include "platform/rtl/Component.h"

namespace {
constexpr int kComponents = 4096;

// A component holding a reference it lets go of when told, as controls do.
class TReferrer : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Peer = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == Peer) Peer = nullptr;
    }
};

void BM_OwnerFilledAndFreed(benchmark::State& state) {
    for (auto _ : state) {
        auto owner = std::make_unique<TReferrer>(nullptr);
        for (int i = 0; i < kComponents; ++i) benchmark::DoNotOptimize(new TReferrer(owner.get()));
        owner.reset();
    }
}
BENCHMARK(BM_OwnerFilledAndFreed)->Unit(benchmark::kMicrosecond);

// The floor: the same objects made, listed and freed by hand.
void BM_PlainListFilledAndFreed(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<TReferrer*> list;
        for (int i = 0; i < kComponents; ++i) {
            list.push_back(new TReferrer(nullptr));
            benchmark::DoNotOptimize(list.back());
        }
        while (!list.empty()) {
            delete list.back();
            list.pop_back();
        }
    }
}
BENCHMARK(BM_PlainListFilledAndFreed)->Unit(benchmark::kMicrosecond);
BENCHMARK_FLOOR("BM_OwnerFilledAndFreed", "BM_PlainListFilledAndFreed", 2.0);
}  // namespace
