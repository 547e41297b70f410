#include "platform/rtl/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

String TObject::ClassName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    String result = status == 0 && name ? String(name.get()) : String(mangled);
    auto colon = result.rfind("::");
    return colon == String::npos ? result : result.substr(colon + 2);
}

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
