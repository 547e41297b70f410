#pragma once
// Runs a restore on every exit from a scope: the normal end, a return, a break or an
// exception passing through. Written where a state is changed for the length of a
// block and must be put back whatever happens inside it:
//
//     const bool oldRepaint = AllowRepaint;
//     AllowRepaint = false;
//     TScopeExit restoreRepaint([&] { AllowRepaint = oldRepaint; });
//     DrawChart(Rect);
//
// Several guards in one scope run in the reverse order of their creation; a block of
// its own ends the guard where the restore must come before the code that follows.
#include <exception>
#include <type_traits>
#include <utility>

template <typename TRestore>
class TScopeExit {
public:
    explicit TScopeExit(TRestore Restore) noexcept(std::is_nothrow_move_constructible_v<TRestore>)
        : FRestore(std::move(Restore)) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    // A restore that fails on a normal exit raises its exception to the caller. While
    // another exception is already on its way out, that one is kept and the restore's
    // own failure is dropped, since two at once would end the program.
    ~TScopeExit() noexcept(false) {
        if (!FArmed) return;
        if (std::uncaught_exceptions() == FUncaught) {
            FRestore();
            return;
        }
        try {
            FRestore();
        } catch (...) {
        }
    }

    // Leaves the state as it is now: the restore does not run.
    void Dismiss() noexcept { FArmed = false; }

private:
    TRestore FRestore;
    int FUncaught = std::uncaught_exceptions();
    bool FArmed = true;
};
