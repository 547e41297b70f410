#pragma once
// The root of the object model: TObject and TPersistent.
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

class TFiler;
struct TPropInfo;
using TPropList = std::vector<TPropInfo>;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class's name as the program spells it ("TStringList").
    virtual String ClassName() const;
    // True when this object is of the named class or derives from it is not
    // answerable by name alone; use dynamic_cast for that. InheritsFrom-style checks
    // in the program are written as casts.
};

// An object that can copy its state from another through Assign.
class TPersistent : public TObject {
public:
    // Copies Source's state into this object; the default asks Source to do it.
    virtual void Assign(TPersistent* Source);
    // The object this one belongs to (a component's owner, a collection's owner,
    // an item's collection); null for none.
    virtual TPersistent* GetOwner() const { return nullptr; }

    // The published properties of the object's class, its bases' first (TypInfo.h);
    // none here.
    virtual const TPropList& PublishedProperties() const;
    // Declares the data the object streams besides its published properties, through
    // the filer's DefineProperty and DefineBinaryProperty (Filer.h); none here.
    virtual void DefineProperties(TFiler* Filer);

protected:
    // Copies this object's state into Dest; the default raises "Cannot assign".
    virtual void AssignTo(TPersistent* Dest);

private:
    [[noreturn]] void AssignError(TPersistent* Source);
};
