/*
 * Runs calls by name against a table of functions. A derived object fills FMembers through Member,
 * as the database objects do in their constructors. Invoke finds the entry, binds the arguments to
 * its parameters in a TCall and hands that to the getter or the setter, which reads it through Arg
 * and Required. Failures caught there come back as result codes, and Error, when given, is filled
 * for DISP_E_EXCEPTION.
 */
#include "platform/ole/AutoObject.h"

#include "platform/ole/ComObj.h"
#include "platform/rtl/StrUtils.h"

namespace {

// A call that does not fit the member.
struct TUnfit {
    // Thrown by Required inside a running member and caught in Invoke, which returns Code as the
    // call's result.
    HRESULT Code;
};

bool SameName(const String& A, const String& B) { return UpperCase(A) == UpperCase(B); }

// One shared empty value, so that Arg can return a reference even for an index past the bound
// arguments.
const Variant& NoArgument() {
    static const Variant empty;
    return empty;
}

} // namespace

HRESULT TAutoObject::QueryInterface(const TGUID& IID, void** Obj) {
    if (IID == IID_IDispatch) {
        *Obj = static_cast<IDispatch*>(this);
        _AddRef();
        return S_OK;
    }
    return TInterfacedObject::QueryInterface(IID, Obj);
}

const Variant& TAutoObject::TCall::Arg(std::size_t Index) const {
    return Index < FArgs.size() ? FArgs[Index] : NoArgument();
}

const Variant& TAutoObject::TCall::Required(std::size_t Index) const {
    if (!Has(Index)) throw TUnfit{DISP_E_PARAMNOTOPTIONAL};
    return Arg(Index);
}

void TAutoObject::Member(const char* Name, std::initializer_list<const char*> Params, TGetter Get, TSetter Put) {
    TMember m;
    m.Name = Name;
    for (const char* p : Params) m.Params.emplace_back(p);
    m.Get = std::move(Get);
    m.Put = std::move(Put);
    FMembers.push_back(std::move(m));
}

HRESULT TAutoObject::Invoke(const String& Name, Word Flags, const std::vector<TOleArg>& Args, Variant* Result,
                            EXCEPINFO* Error) {
    if (!Connected()) return RPC_E_DISCONNECTED;
    const TMember* member = nullptr;
    // The search runs to the end of the list, so of two members registered under one name the
    // later one answers.
    for (const TMember& m : FMembers)
        if (SameName(m.Name, Name)) member = &m;
    if (member == nullptr) return DISP_E_UNKNOWNNAME;
    const bool put = (Flags & DISPATCH_PROPERTYPUT) != 0;
    if (put ? !member->Put : !member->Get) return DISP_E_MEMBERNOTFOUND;

    // Bind: positional arguments first, then named ones by their parameter names; a
    // property put's value is the last positional argument. The arguments are read where
    // they are: a value can be a whole array.
    if (put && (Args.empty() || !Args.back().Name.empty())) return DISP_E_PARAMNOTOPTIONAL;
    // A put of Item(3) = V arrives as two arguments: bound is 1, so 3 fills the first parameter
    // and V goes to the setter on its own.
    const std::size_t bound = put ? Args.size() - 1 : Args.size();
    TCall call;
    call.FArgs.resize(member->Params.size());
    std::size_t position = 0;
    for (std::size_t k = 0; k < bound; ++k) {
        const TOleArg& a = Args[k];
        if (a.Name.empty()) {
            if (position >= member->Params.size()) return DISP_E_BADPARAMCOUNT;
            call.FArgs[position++] = a.Value;
            continue;
        }
        std::size_t i = 0;
        while (i < member->Params.size() && !SameName(member->Params[i], a.Name)) ++i;
        if (i == member->Params.size()) return DISP_E_PARAMNOTFOUND;
        call.FArgs[i] = a.Value;
    }

    try {
        if (put) {
            member->Put(call, Args.back().Value);
            if (Result) *Result = Variant();
        } else {
            // The answer is taken even when the caller wants no result, and Result is written
            // after the getter has returned, so a failing getter leaves it untouched.
            Variant answer = member->Get(call);
            if (Result) *Result = std::move(answer);
        }
        return S_OK;
    } catch (const TUnfit& unfit) {
        return unfit.Code;
    } catch (const EVariantError&) {
        return DISP_E_TYPEMISMATCH;
    } catch (const EOleSysError& e) {
        // An error of an object this member called on passes on as it was.
        const auto* raised = dynamic_cast<const EOleException*>(&e);
        // For a plain EOleSysError, such as OleCheck throws, raised is null and this object's own
        // name stands as the source.
        if (Error) *Error = EXCEPINFO{raised != nullptr ? raised->Source : FSource, e.Message(), "", 0, e.ErrorCode};
        return DISP_E_EXCEPTION;
    } catch (const Exception& e) {
        if (Error) *Error = EXCEPINFO{FSource, e.Message(), "", 0, DISP_E_EXCEPTION};
        return DISP_E_EXCEPTION;
    }
}
