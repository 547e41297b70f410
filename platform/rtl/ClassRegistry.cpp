/*
 * Keeps the registered classes with the group each belongs to, and answers lookups by name. A
 * group is known by its root class, null standing for the default group, and is worked out from
 * descent and from the groupings made so far. The result is stored with each registered class, so
 * a change to roots or groupings ends by recomputing it for all of them. One mutex guards this
 * state; the helpers ending in Locked expect it to be held, and since it is not recursive, the
 * public functions must not be called under it.
 */
#include "platform/rtl/ClassRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rtl/Collation.h"

namespace {
struct Registered {
    TPersistentClass Class;
    TPersistentClass Group;  // the root of its group; null for the default group
};

struct Registry {
    std::mutex Lock;
    std::vector<Registered> Classes;
    std::vector<TPersistentClass> GroupRoots;
    // Classes whose descendants join another class's group, with that class.
    std::vector<std::pair<TPersistentClass, TPersistentClass>> Grouped;
    TPersistentClass Active = nullptr;
};

Registry& TheRegistry() {
    // Built on the first call, so registration also works from static initializers, whatever their
    // order.
    static Registry registry;
    return registry;
}

// The first class of that name: in Group when it is given, else in any group.
TPersistentClass FindLocked(Registry& r, const String& Name, const TPersistentClass* Group = nullptr) {
    // A null Group pointer searches every group, while a pointer to a null class searches the
    // default group alone. The earliest registered match wins.
    for (const Registered& e : r.Classes)
        if ((Group == nullptr || e.Group == *Group) && AnsiSameText(e.Class->ClassName(), Name)) return e.Class;
    return nullptr;
}

TPersistentClass GroupOfLocked(Registry& r, TPersistentClass AClass, int Depth = 0) {
    if (AClass == nullptr) return nullptr;
    // A root is tested first, so it stays in its own group even when it or an ancestor was grouped
    // with another class.
    if (std::find(r.GroupRoots.begin(), r.GroupRoots.end(), AClass) != r.GroupRoots.end()) return AClass;
    // The nearest class put in a group wins over the nearest root.
    const std::pair<TPersistentClass, TPersistentClass>* grouped = nullptr;
    // If both a class and its descendant were grouped, the descendant's entry wins for classes
    // below it, whichever was added first.
    for (const auto& g : r.Grouped)
        if (AClass->InheritsFrom(g.first) && (grouped == nullptr || g.first->InheritsFrom(grouped->first)))
            grouped = &g;
    // A chain of groupings that leads back to itself ends in the default group.
    if (grouped != nullptr) return Depth < 16 ? GroupOfLocked(r, grouped->second, Depth + 1) : nullptr;
    TPersistentClass root = nullptr;
    for (TPersistentClass g : r.GroupRoots)
        if (AClass->InheritsFrom(g) && (root == nullptr || g->InheritsFrom(root))) root = g;
    return root;
}

// After a change of the groups every registered class takes the group it now belongs to.
void RegroupLocked(Registry& r) {
    for (Registered& e : r.Classes) e.Group = GroupOfLocked(r, e.Class);
}
}  // namespace

bool TClassRef::InheritsFrom(const TClassRef* Base) const {
    if (Base == nullptr) return false;
    if (Base == this) return true;
    // Without these functions a reference is known to descend only from itself.
    if (FThrower == nullptr || Base->FCatcher == nullptr) return false;
    // This class throws and Base catches: a handler for a base pointer accepts a derived one. Each
    // such test costs a C++ exception.
    return Base->FCatcher(FThrower);
}

TPersistent* TClassRef::Create(TPersistent* Context) const {
    if (!FFactory) throw EInvalidOperation("Cannot create an instance of " + FClassName);
    return FFactory(Context);
}

String ClassNameOf(const std::type_info& Type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free. If it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status), std::free);
    String result = status == 0 && name ? String(name.get()) : String(Type.name());
    auto colon = result.rfind("::");
    return colon == String::npos ? result : result.substr(colon + 2);
}

void RegisterClass(TPersistentClass AClass) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Looked for before the name check, which would otherwise take a repeated registration for a
    // clash with itself.
    for (const Registered& e : r.Classes)
        if (e.Class == AClass) return;
    const TPersistentClass group = GroupOfLocked(r, AClass);
    // The address is passed even when group is null, which keeps the check within the default
    // group.
    if (FindLocked(r, AClass->ClassName(), &group) != nullptr)
        throw EFilerError("A class named " + AClass->ClassName() + " already exists");
    r.Classes.push_back({AClass, group});
}

void RegisterClasses(std::initializer_list<TPersistentClass> AClasses) {
    // Each class is registered on its own, so when one raises, those before it stay registered.
    for (TPersistentClass c : AClasses) RegisterClass(c);
}

void UnRegisterClass(TPersistentClass AClass) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    std::erase_if(r.Classes, [AClass](const Registered& e) { return e.Class == AClass; });
}

TPersistentClass GetClass(const String& AClassName) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Active is null until a group is activated, so the default group is searched first; the
    // second search covers all groups.
    if (TPersistentClass c = FindLocked(r, AClassName, &r.Active)) return c;
    return FindLocked(r, AClassName);
}

TPersistentClass FindClass(const String& AClassName) {
    TPersistentClass c = GetClass(AClassName);
    if (c == nullptr) throw EClassNotFound("Class " + AClassName + " not found");
    return c;
}

void StartClassGroup(TPersistentClass AClass) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    if (std::find(r.GroupRoots.begin(), r.GroupRoots.end(), AClass) == r.GroupRoots.end())
        r.GroupRoots.push_back(AClass);
    // A new root can be nearer to classes that are already registered, which then move to its
    // group.
    RegroupLocked(r);
}

void GroupDescendentsWith(TPersistentClass AClass, TPersistentClass AClassGroup) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    for (auto& g : r.Grouped)
        if (g.first == AClass) {
            // Keeps a single entry per class, so the latest grouping replaces the earlier one.
            g.second = AClassGroup;
            RegroupLocked(r);
            return;
        }
    r.Grouped.emplace_back(AClass, AClassGroup);
    RegroupLocked(r);
}

TPersistentClass ClassGroupOf(TPersistentClass AClass) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Worked out afresh rather than read from the list, so it also answers for classes that are
    // not registered.
    return GroupOfLocked(r, AClass);
}

TPersistentClass ActivateClassGroup(TPersistentClass AClass) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Holds the root as found now; later group changes do not recompute it.
    r.Active = GroupOfLocked(r, AClass);
    return r.Active;
}

TPersistentClass ActiveClassGroup() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    return r.Active;
}
