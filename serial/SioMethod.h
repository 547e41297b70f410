#pragma once
// A method of an object held as a value, in the manner of the class library's method
// pointers: it is called like a function, and two of them can be compared, both for the
// same method of the same object and for the same method of any object (its code).
#include <cstring>
#include <functional>
#include <string>

template <class Signature>
class TSioMethod;

template <class... Args>
class TSioMethod<void(Args...)> {
public:
    TSioMethod() = default;
    template <class T>
    TSioMethod(T* Object, void (T::*Method)(Args...))
        : FObject(Object), FCode(sizeof Method, '\0'), FCall([Object, Method](Args... A) { (Object->*Method)(A...); }) {
        std::memcpy(FCode.data(), &Method, sizeof Method);
    }

    void operator()(Args... A) const { FCall(A...); }
    explicit operator bool() const { return static_cast<bool>(FCall); }
    const void* Object() const { return FObject; }
    // The same method, whatever object it is called on.
    bool SameCode(const TSioMethod& Other) const { return FCode == Other.FCode; }
    bool operator==(const TSioMethod& Other) const { return FObject == Other.FObject && FCode == Other.FCode; }

private:
    const void* FObject = nullptr;
    std::string FCode;  // the method pointer's bytes
    std::function<void(Args...)> FCall;
};
