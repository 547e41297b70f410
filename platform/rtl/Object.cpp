#include "platform/rtl/Object.h"

#include "platform/rtl/TypInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {
String DemangledClassName(const std::type_info& Type) {
    int status = 0;
    const char* mangled = Type.name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    String result = status == 0 && name ? String(name.get()) : String(mangled);
    auto colon = result.rfind("::");
    return colon == String::npos ? result : result.substr(colon + 2);
}
}  // namespace

String TObject::ClassName() const {
    // Windows are made and classes registered under this name: each class is
    // demangled once. The table outlives every object (it is never freed), so a
    // destructor run at exit may still ask.
    static auto* lock = new std::mutex;
    static auto* names = new std::unordered_map<std::type_index, String>;
    const std::type_info& type = typeid(*this);
    // The class this thread asked for last: laying out and making windows ask for the
    // same class's name many times running. The table's entries never move or go.
    thread_local const std::type_info* lastType = nullptr;
    thread_local const String* lastName = nullptr;
    if (&type == lastType) return *lastName;
    std::lock_guard<std::mutex> hold(*lock);
    auto it = names->find(type);
    if (it == names->end()) it = names->emplace(type, DemangledClassName(type)).first;
    lastType = &type;
    lastName = &it->second;
    return it->second;
}

const TPropList& TPersistent::PublishedProperties() const {
    static const TPropList none;
    return none;
}

void TPersistent::DefineProperties(TFiler*) {}

void TPersistent::Assign(TPersistent* Source) {
    if (Source != nullptr)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) {
    Dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* Source) {
    String SourceName = Source != nullptr ? Source->ClassName() : String("nil");
    throw EConvertError("Cannot assign a " + SourceName + " to a " + ClassName());
}
