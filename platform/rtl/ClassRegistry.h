#pragma once
// Class references and the registry of classes by name, through which streamed
// objects are created from the class names stored with them.
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "platform/rtl/Collections.h"
#include "platform/rtl/Component.h"

RTL_EXCEPTION_CLASS(EFilerError, EStreamError)
RTL_EXCEPTION_CLASS(EClassNotFound, EFilerError)

// A class as a value: its name, a test for its instances, and (for a class that can
// be made) a way to make one. Context is what the new object belongs to: the owner
// of a component, the collection of a collection item; other classes ignore it.
class TClassRef {
public:
    using TFactory = std::function<TPersistent*(TPersistent* Context)>;
    using TInstanceTest = std::function<bool(const TObject* Obj)>;

    TClassRef(String AClassName, TFactory Factory, TInstanceTest IsInstance)
        : FClassName(std::move(AClassName)), FFactory(std::move(Factory)), FIsInstance(std::move(IsInstance)) {}
    TClassRef(const TClassRef&) = delete;
    TClassRef& operator=(const TClassRef&) = delete;

    const String& ClassName() const { return FClassName; }
    bool CanCreate() const { return static_cast<bool>(FFactory); }
    // A new object of the class; EInvalidOperation for a class that cannot be made.
    TPersistent* Create(TPersistent* Context = nullptr) const;
    // True when Obj is of this class or one derived from it.
    bool IsInstance(const TObject* Obj) const { return Obj != nullptr && FIsInstance(Obj); }

private:
    String FClassName;
    TFactory FFactory;
    TInstanceTest FIsInstance;
};
using TPersistentClass = const TClassRef*;

// The class's name as ClassName spells it ("TStringList").
String ClassNameOf(const std::type_info& Type);

// The one class reference of T.
template <typename T>
TPersistentClass ClassOf() {
    static_assert(std::is_base_of_v<TPersistent, T>, "class references are of persistent classes");
    static const TClassRef ref(
        ClassNameOf(typeid(T)),
        []() -> TClassRef::TFactory {
            if constexpr (std::is_abstract_v<T>) {
                return nullptr;
            } else if constexpr (std::is_constructible_v<T, TComponent*>) {
                return [](TPersistent* c) -> TPersistent* { return new T(dynamic_cast<TComponent*>(c)); };
            } else if constexpr (std::is_constructible_v<T, TCollection*>) {
                return [](TPersistent* c) -> TPersistent* { return new T(dynamic_cast<TCollection*>(c)); };
            } else if constexpr (std::is_default_constructible_v<T>) {
                return [](TPersistent*) -> TPersistent* { return new T(); };
            } else {
                return nullptr;
            }
        }(),
        [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; });
    return &ref;
}

// Registering a class twice does nothing; another class of the same name raises
// EFilerError. Names compare without regard to case.
void RegisterClass(TPersistentClass AClass);
void RegisterClasses(std::initializer_list<TPersistentClass> AClasses);
void UnRegisterClass(TPersistentClass AClass);
// The registered class of that name, or null.
TPersistentClass GetClass(const String& AClassName);
// The same, raising EClassNotFound ("Class X not found") when there is none.
TPersistentClass FindClass(const String& AClassName);
