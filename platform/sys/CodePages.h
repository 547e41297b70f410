#pragma once
// The program's own code on huge pages. A program that sleeps between short pieces of
// work finds its code gone from the processor's caches each time it wakes; on 4 KiB
// pages each page of code it runs then costs a translation miss as well, on 2 MiB pages
// one in 512 of them does. The program's code is copied onto huge pages put in its
// place, at the same addresses, before any other thread starts. Where the system offers
// no huge pages the copy is made of small ones and nothing else changes. A profiler that
// names code by the file it was mapped from sees the moved spans as anonymous memory.
#include <cstddef>
#include <cstdint>
#include <vector>

// Where a part of the program's code lies in memory.
struct TCodePart {
    std::uintptr_t Start, End;
};

// The parts of the program's code (not of the libraries'), as the image was laid out.
std::vector<TCodePart> ProgramCodeParts();

// Moves the whole 2 MiB spans of the program's code (not of the libraries'); answers
// how many bytes now lie on pages of their own (0 when nothing moved).
std::size_t MoveProgramCodeOntoHugePages();
