#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/CodePages.h"

namespace {

// The line of /proc/self/maps for the mapping holding Address.
std::string MappingOf(std::uintptr_t Address) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        in >> std::hex >> from >> dash >> to;
        if (Address >= from && Address < to) return line;
    }
    return "";
}

// Moving the code keeps every byte where it was, the code going on running from it,
// and the spans moved become mappings of their own, readable and executable.
TEST(CodePages, TheProgramsCodeMovesInWholeSpansAndKeepsItsBytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const std::vector<TCodePart> parts = ProgramCodeParts();
    ASSERT_FALSE(parts.empty());
    std::vector<std::string> before;
    for (const TCodePart& p : parts)
        before.emplace_back(reinterpret_cast<const char*>(p.Start), static_cast<size_t>(p.End - p.Start));

    const std::size_t moved = MoveProgramCodeOntoHugePages();
    EXPECT_EQ(moved % kHugePage, 0u);
    std::size_t spans = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const TCodePart& p = parts[i];
        EXPECT_TRUE(before[i] ==
                    std::string(reinterpret_cast<const char*>(p.Start), static_cast<size_t>(p.End - p.Start)))
            << "part " << i << " changed";
        const std::uintptr_t from = (p.Start + kHugePage - 1) & ~(kHugePage - 1), to = p.End & ~(kHugePage - 1);
        if (to <= from) continue;
        spans += to - from;
        // A span of its own: no file behind it, readable and executable.
        const std::string mapping = MappingOf(from);
        EXPECT_NE(mapping.find(" r-xp "), std::string::npos) << mapping;
        EXPECT_EQ(mapping.find('/'), std::string::npos) << mapping;
        EXPECT_EQ(MappingOf(to - 1), mapping);
    }
    EXPECT_EQ(moved, spans);
    EXPECT_GT(spans, 0u) << "this program's code has no whole 2 MiB span to move";

    // Moved again, the spans are taken as they now are.
    EXPECT_EQ(MoveProgramCodeOntoHugePages(), moved);
}

}  // namespace
