#pragma once
// The base of the layer's own automation objects: members by name (any case), each
// readable (a method, or a property with or without parameters) and perhaps writable.
// Parameters are taken by position or by their names. A member that fails with the
// platform's errors reaches the caller as the object's own exception (EOleException
// with the server's name as its source); a call that does not fit a member answers the
// DISP_E_ code for it.
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ole/Variants.h"

class TAutoObject : public TInterfacedObject, public IDispatch {
public:
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    HRESULT Invoke(const String& Name, Word Flags, const std::vector<TOleArg>& Args, Variant* Result,
                   EXCEPINFO* Error) override;

protected:
    // The arguments of one call, bound to the member's parameters.
    class TCall {
    public:
        // Parameter Index (from 0), by position or by name; empty when not passed.
        const Variant& Arg(std::size_t Index) const;
        bool Has(std::size_t Index) const { return !Arg(Index).IsEmpty(); }
        // The same, for a parameter the member cannot do without.
        const Variant& Required(std::size_t Index) const;

    private:
        friend class TAutoObject;
        std::vector<Variant> FArgs;
    };
    using TGetter = std::function<Variant(const TCall&)>;
    using TSetter = std::function<void(const TCall&, const Variant&)>;

    explicit TAutoObject(String Source) : FSource(std::move(Source)) {}
    void Member(const char* Name, std::initializer_list<const char*> Params, TGetter Get, TSetter Put = {});
    // False once the server has quit: every call then fails with RPC_E_DISCONNECTED.
    virtual bool Connected() const { return true; }

private:
    struct TMember {
        String Name;
        std::vector<String> Params;
        TGetter Get;
        TSetter Put;
    };
    std::vector<TMember> FMembers;
    String FSource;
};

// Ends a member with the server's error Message (EOleException for the caller).
RTL_EXCEPTION_CLASS(EOleServerError, Exception)
[[noreturn]] inline void ServerError(const String& Message) { throw EOleServerError(Message); }
