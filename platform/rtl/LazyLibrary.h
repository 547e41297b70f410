#pragma once
// A shared library opened when one of its functions is first called. The office and
// printing libraries are used by few commands; linked normally, each start of the
// program would load and relocate them (and what they pull in) before its first window.
#include <string>

#include "platform/rtl/Exceptions.h"

RTL_EXCEPTION_CLASS(ELibraryLoadError, Exception)

class TLazyLibrary {
public:
    // Opens the library by its loader name (e.g. "libzip.so.4"); raises
    // ELibraryLoadError, with the loader's reason, when it cannot be opened.
    explicit TLazyLibrary(const char* SoName);
    TLazyLibrary(const TLazyLibrary&) = delete;
    TLazyLibrary& operator=(const TLazyLibrary&) = delete;

    // The address of a function of the library or of one it depends on; raises
    // ELibraryLoadError when there is none.
    void* Symbol(const char* Name) const;

private:
    std::string FSoName;
    void* FHandle = nullptr;  // never closed: the functions found stay callable
};

// Calls go through the function of that name in the library Library() returns, found
// once per place that calls it. Library() makes its TLazyLibrary on first use, so a
// library that cannot be opened raises at the call and is tried again at the next.
// A source file names each function it calls this way, after its includes:
//   #define zip_close LAZY_FUNCTION(ZipLibrary, zip_close)
#define LAZY_FUNCTION(Library, Name)                                                            \
    ([]() {                                                                                     \
        static const auto function = reinterpret_cast<decltype(&::Name)>(Library().Symbol(#Name)); \
        return function;                                                                        \
    }())
