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

    // Descent between classes is told without instances: a class throws a null pointer of
    // its type, and a class catches what is of its type or derived from it.
    using TThrower = void (*)();
    using TCatcher = bool (*)(TThrower Throw);

    TClassRef(String AClassName, TFactory Factory, TInstanceTest IsInstance, TThrower Thrower = nullptr,
              TCatcher Catcher = nullptr)
        : FClassName(std::move(AClassName)), FFactory(std::move(Factory)), FIsInstance(std::move(IsInstance)),
          FThrower(Thrower), FCatcher(Catcher) {}
    TClassRef(const TClassRef&) = delete;
    TClassRef& operator=(const TClassRef&) = delete;

    const String& ClassName() const { return FClassName; }
    bool CanCreate() const { return static_cast<bool>(FFactory); }
    // A new object of the class; EInvalidOperation for a class that cannot be made.
    TPersistent* Create(TPersistent* Context = nullptr) const;
    // True when Obj is of this class or one derived from it.
    bool IsInstance(const TObject* Obj) const { return Obj != nullptr && FIsInstance(Obj); }
    // True when this class is Base or derived from it.
    bool InheritsFrom(const TClassRef* Base) const;

private:
    String FClassName;
    TFactory FFactory;
    TInstanceTest FIsInstance;
    TThrower FThrower;
    TCatcher FCatcher;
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
        [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; },
        []() { throw static_cast<T*>(nullptr); },
        [](TClassRef::TThrower Throw) {
            try {
                Throw();
            } catch (T*) {
                return true;
            } catch (...) {
            }
            return false;
        });
    return &ref;
}

// Registering a class twice does nothing; another class of the same name raises
// EFilerError. Names compare without regard to case.
void RegisterClass(TPersistentClass AClass);
void RegisterClasses(std::initializer_list<TPersistentClass> AClasses);
void UnRegisterClass(TPersistentClass AClass);
// The registered class of that name, or null. A name registered in several class groups
// gives the class of the active group first.
TPersistentClass GetClass(const String& AClassName);
// The same, raising EClassNotFound ("Class X not found") when there is none.
TPersistentClass FindClass(const String& AClassName);

// Class groups. Every registered class belongs to one group: the group of the nearest
// class it descends from that was put in a group with GroupDescendentsWith, else the
// group whose root class is its nearest ancestor, else the default group (root null).
// Within a group class names are unique; classes of one name may live in different
// groups, and lookups by name take the active group's first.
// Starts a group with AClass as its root; nothing when there is one already.
void StartClassGroup(TPersistentClass AClass);
// Makes AClass and its descendants members of the group AClassGroup belongs to.
void GroupDescendentsWith(TPersistentClass AClass, TPersistentClass AClassGroup);
// The root of the group AClass belongs to; null for the default group.
TPersistentClass ClassGroupOf(TPersistentClass AClass);
// Makes the group of AClass the active one and returns its root.
TPersistentClass ActivateClassGroup(TPersistentClass AClass);
// The root of the active group; null for the default group.
TPersistentClass ActiveClassGroup();
