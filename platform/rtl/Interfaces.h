#pragma once
// Interfaces with reference counting. Every interface derives virtually from
// IInterface, so a class that implements several of them has one count;
// TInterfacedObject supplies the count and frees itself when it drops to zero.
#include "platform/rtl/HResult.h"
#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/rtl/Object.h"

struct TGUID {
    DWORD D1 = 0;
    Word D2 = 0;
    Word D3 = 0;
    Byte D4[8] = {};
    bool operator==(const TGUID&) const = default;
};

// {00000000-0000-0000-C000-000000000046}
constexpr TGUID IID_IInterface{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IInterface {
public:
    // S_OK and the interface in Obj (counted) when the object has it, else E_NOINTERFACE.
    virtual HRESULT QueryInterface(const TGUID& IID, void** Obj) = 0;
    virtual int _AddRef() = 0;
    virtual int _Release() = 0;

protected:
    ~IInterface() = default;
};
using IUnknown = IInterface;

class TInterfacedObject : public TObject, public virtual IInterface {
public:
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override;
    int _Release() override;  // frees the object when the count reaches zero
    int RefCount() const { return FRefCount; }

private:
    std::atomic<int> FRefCount{0};
};

// An interface reference that counts itself, as an interface variable does.
template <typename I>
class TInterfaceRef {
public:
    TInterfaceRef() = default;
    TInterfaceRef(I* p) : FPtr(p) {  // NOLINT: taking a fresh object is the common use
        if (FPtr) FPtr->_AddRef();
    }
    TInterfaceRef(const TInterfaceRef& o) : TInterfaceRef(o.FPtr) {}
    TInterfaceRef(TInterfaceRef&& o) noexcept : FPtr(o.FPtr) { o.FPtr = nullptr; }
    TInterfaceRef& operator=(TInterfaceRef o) noexcept {
        std::swap(FPtr, o.FPtr);
        return *this;
    }
    ~TInterfaceRef() {
        if (FPtr) FPtr->_Release();
    }
    I* get() const { return FPtr; }
    I* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }

private:
    I* FPtr = nullptr;
};
