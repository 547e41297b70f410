#pragma once
// What a test needs from outside the program: a program of the system (xdotool, xwd,
// Xvfb, openbox, localedef), a module of the system's Python, an X display. `make test`
// installs every one of them (scripts/install-deps.sh) and says so with
// TEST_REQUIRE_TOOLS=1, which CTest hands on to each test program: there a missing one
// fails the test, since the run would otherwise pass without having tested anything.
// Elsewhere (a test program run by hand on a machine without the tool) the test is
// skipped and says what it lacks.
//
//   REQUIRE_TOOL("xdotool");     // in a test's body or its fixture's SetUp
//   REQUIRE_PRESENT(WhyMissing); // WhyMissing: empty when what the test needs is there
//
// A skip for any other reason (no permission for a namespace, a build without the leak
// checker) stays a GTEST_SKIP with its reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

// True when the run installs every tool: TEST_REQUIRE_TOOLS=1.
inline bool ToolsRequired() {
    const char* value = std::getenv("TEST_REQUIRE_TOOLS");
    return value != nullptr && std::string(value) == "1";
}

// Why the program Name cannot be run: empty when one of that name is on the PATH.
inline std::string MissingTool(const char* Name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string file = dirs.substr(start, end - start) + "/" + Name;
        if (access(file.c_str(), X_OK) == 0) return std::string();
        start = end + 1;
    }
    return std::string(Name) + " is not installed (scripts/install-deps.sh installs it)";
}

// For a check that the rest of a test does without: true when the program Name is there.
// A missing one fails the test where every tool is required, and is noted elsewhere.
inline bool ToolAtHand(const char* Name) {
    const std::string why = MissingTool(Name);
    if (why.empty()) return true;
    if (ToolsRequired()) ADD_FAILURE() << why;
    else std::cout << "[ NOTE     ] a check is left out: " << why << "\n";
    return false;
}

// Ends the test (or its fixture's SetUp) when WhyMissing is not empty: as a failure
// where every tool is required, else as a skip.
#define REQUIRE_PRESENT(WhyMissing)                                               \
    do {                                                                          \
        if (const std::string whyMissing_ = (WhyMissing); !whyMissing_.empty()) { \
            if (ToolsRequired()) GTEST_FAIL() << whyMissing_;                     \
            else GTEST_SKIP() << whyMissing_;                                     \
        }                                                                         \
    } while (false)

#define REQUIRE_TOOL(Name) REQUIRE_PRESENT(MissingTool(Name))
