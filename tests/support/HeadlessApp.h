#pragma once
// The fixture of every test that works windows: a fresh application object on a
// manual clock, the headless driver (its problems fail the test), and a clean message
// loop, windows and keyboard when the test ends. Tests using it link backend_headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/win/Input.h"
#include "platform/win/QueueInternals.h"

class HeadlessApp : public THeadlessDriver {
public:
    HeadlessApp() {
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            FBefore.push_back(h);
            return true;
        });
        SetClock(&FClock);
        OnProblem = [](const String& Problem) { ADD_FAILURE() << Problem; };
        FApp = std::make_unique<TApplication>(nullptr);
        SetApplicationInstance(FApp.get());
    }

    ~HeadlessApp() override {
        if (PendingAnswers() != 0) ADD_FAILURE() << PendingAnswers() << " queued box or dialog answer(s) were not used";
        FApp.reset();
        SetApplicationInstance(nullptr);
        std::vector<HWND> left;
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            if (std::find(FBefore.begin(), FBefore.end(), h) == FBefore.end()) left.push_back(h);
            return true;
        });
        for (HWND h : left) DestroyWindow(h);
        ResetCurrentQueue();
        ResetInputState();
        SetCursorPosition({0, 0});
        SetClock(nullptr);
    }

    template <class T>
    T* CreateForm() { return FApp->CreateForm<T>(); }
    TApplication& App() { return *FApp; }
    ManualClock& TestClock() { return FClock; }

private:
    std::vector<HWND> FBefore;  // windows that outlive the test (the program's own application)
    ManualClock FClock;
    std::unique_ptr<TApplication> FApp;
};
