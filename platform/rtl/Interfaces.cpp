/*
 * Gives counted objects their lifetime: QueryInterface counts each reference it hands out, and the
 * _Release that brings the count to zero deletes the object.
 */
#include "platform/rtl/Interfaces.h"

HRESULT TInterfacedObject::QueryInterface(const TGUID& IID, void** Obj) {
    if (IID == IID_IInterface) {
        *Obj = static_cast<IInterface*>(this);
        _AddRef();
        return S_OK;
    }
    *Obj = nullptr;
    return E_NOINTERFACE;
}

int TInterfacedObject::_AddRef() { return ++FRefCount; }

int TInterfacedObject::_Release() {
    // Kept in a local because FRefCount no longer exists after the delete.
    int count = --FRefCount;
    if (count == 0) delete this;
    return count;
}
