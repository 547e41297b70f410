#include "platform/rtl/Object.h"

#include "platform/rtl/TypInfo.h"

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
