#include "platform/sys/CodePages.h"

#include <link.h>
#include <sys/mman.h>

#include <cstring>

#include "platform/sys/BulkMemory.h"

namespace {

int NoteProgramCode(dl_phdr_info* Info, size_t, void* Parts) {
    auto& parts = *static_cast<std::vector<TCodePart>*>(Parts);
    for (int i = 0; i < Info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = Info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD || (p.p_flags & PF_X) == 0 || (p.p_flags & PF_W) != 0) continue;
        const std::uintptr_t start = Info->dlpi_addr + p.p_vaddr;
        parts.push_back({start, start + p.p_memsz});
    }
    return 1;  // the program itself comes first; the libraries stay as they are
}

// Puts a copy of [From, From + Length) on fresh huge pages in its place. The bytes are
// the same before and after, so code running in the span (this one's included) goes
// on undisturbed.
bool MoveSpan(std::uintptr_t From, std::size_t Length) {
    void* copy = MapOnHugePages(Length);  // Length is whole huge pages
    if (copy == nullptr) return false;
    std::memcpy(copy, reinterpret_cast<const void*>(From), Length);
    const bool moved =
        mprotect(copy, Length, PROT_READ | PROT_EXEC) == 0 &&
        mremap(copy, Length, Length, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void*>(From)) != MAP_FAILED;
    if (!moved) munmap(copy, Length);
    return moved;
}

}  // namespace

std::vector<TCodePart> ProgramCodeParts() {
    std::vector<TCodePart> parts;
    dl_iterate_phdr(NoteProgramCode, &parts);
    return parts;
}

std::size_t MoveProgramCodeOntoHugePages() {
    std::size_t moved = 0;
    for (const TCodePart& part : ProgramCodeParts()) {
        const std::uintptr_t from = (part.Start + HugePageBytes - 1) & ~(HugePageBytes - 1);
        const std::uintptr_t to = part.End & ~(HugePageBytes - 1);
        if (to > from && MoveSpan(from, to - from)) moved += to - from;
    }
    return moved;
}
