/*
 * Keeps one process-wide set of overrides behind a lock; reading copies the whole set and writing
 * replaces it whole, without merging fields.
 */
#include "platform/sys/SystemFacts.h"

#include <mutex>

namespace {
std::mutex& FactsLock() {
    static std::mutex lock;
    return lock;
}
TSystemFacts& Facts() {
    static TSystemFacts facts;
    return facts;
}
} // namespace

TSystemFacts SystemFactOverrides() {
    std::lock_guard<std::mutex> guard(FactsLock());
    return Facts();
}

void SetSystemFactOverrides(const TSystemFacts& Value) {
    std::lock_guard<std::mutex> guard(FactsLock());
    Facts() = Value;
}
