/*
 * Opens a shared library in the constructor and looks functions up in it by name, turning loader
 * failures into ELibraryLoadError.
 */
#include "platform/rtl/LazyLibrary.h"

#include <dlfcn.h>

#include "platform/rtl/Exceptions.h"

TLazyLibrary::TLazyLibrary(const char* SoName) : FSoName(SoName) {
    // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols out of other libraries' lookups.
    FHandle = dlopen(SoName, RTLD_NOW | RTLD_LOCAL);
    if (FHandle == nullptr) {
        const char* why = dlerror();
        throw ELibraryLoadError("The library " + FSoName + " could not be loaded" +
                                (why != nullptr ? std::string(": ") + why : std::string()));
    }
}

void* TLazyLibrary::Symbol(const char* Name) const {
    dlerror();
    void* address = dlsym(FHandle, Name);
    if (address == nullptr) throw ELibraryLoadError("The library " + FSoName + " has no function " + Name);
    return address;
}
