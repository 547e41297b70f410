#include "platform/rtl/ClassRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/Collation.h"

namespace {
struct Registry {
    std::mutex Lock;
    std::vector<TPersistentClass> Classes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

TPersistentClass FindLocked(Registry& r, const String& Name) {
    for (TPersistentClass c : r.Classes)
        if (AnsiSameText(c->ClassName(), Name)) return c;
    return nullptr;
}
}  // namespace

TPersistent* TClassRef::Create(TPersistent* Context) const {
    if (!FFactory) throw EInvalidOperation("Cannot create an instance of " + FClassName);
    return FFactory(Context);
}

String ClassNameOf(const std::type_info& Type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status), std::free);
    String result = status == 0 && name ? String(name.get()) : String(Type.name());
    auto colon = result.rfind("::");
    return colon == String::npos ? result : result.substr(colon + 2);
}

void RegisterClass(TPersistentClass AClass) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    TPersistentClass existing = FindLocked(r, AClass->ClassName());
    if (existing == AClass) return;
    if (existing != nullptr) throw EFilerError("A class named " + AClass->ClassName() + " already exists");
    r.Classes.push_back(AClass);
}

void RegisterClasses(std::initializer_list<TPersistentClass> AClasses) {
    for (TPersistentClass c : AClasses) RegisterClass(c);
}

void UnRegisterClass(TPersistentClass AClass) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    r.Classes.erase(std::remove(r.Classes.begin(), r.Classes.end(), AClass), r.Classes.end());
}

TPersistentClass GetClass(const String& AClassName) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    return FindLocked(r, AClassName);
}

TPersistentClass FindClass(const String& AClassName) {
    TPersistentClass c = GetClass(AClassName);
    if (c == nullptr) throw EClassNotFound("Class " + AClassName + " not found");
    return c;
}
