#pragma once
// Automation objects by class name, and the platform's OLE errors.
//
// The servers this system has are its own: "excel.application", a spreadsheet program
// that keeps Office Open XML workbooks, "word.application", a word processor that
// writes Office Open XML documents, and "ADODB.Connection" and "ADODB.RecordSet", the
// data access objects that read Access database files (class names compare without
// regard to case). No server ever runs outside the program, so GetActiveOleObject never
// finds one; any other class name is not registered.
#include "platform/ole/Variants.h"

// The platform's OLE errors: EOleSysError for a failed call (ErrorCode, the result
// code, with the system's text for it), EOleException for an error the automation
// object raised itself (its text and source).
RTL_EXCEPTION_CLASS(EOleError, Exception)

class EOleSysError : public EOleError {
public:
    EOleSysError(String Msg, HRESULT Code) : EOleError(std::move(Msg)), ErrorCode(Code) {}
    String ClassName() const override { return "EOleSysError"; }
    HRESULT ErrorCode;
};

class EOleException : public EOleSysError {
public:
    EOleException(String Msg, HRESULT Code, String ASource, String AHelpFile, int AHelpContext)
        : EOleSysError(std::move(Msg), Code), Source(std::move(ASource)), HelpFile(std::move(AHelpFile)),
          HelpContext(AHelpContext) {}
    String ClassName() const override { return "EOleException"; }
    String Source;
    String HelpFile;
    int HelpContext;
};

constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT MK_E_UNAVAILABLE = static_cast<HRESULT>(0x800401E3u);
constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);

// Raises EOleSysError for a failed result; passes a successful one through.
HRESULT OleCheck(HRESULT Result);

// A new instance of the class's server; EOleSysError (CO_E_CLASSSTRING) for a class
// that is not registered.
Variant CreateOleObject(const String& ClassName);
// The running instance of the class's server: never one here, so EOleSysError
// (MK_E_UNAVAILABLE) for the registered classes and CO_E_CLASSSTRING for the others.
Variant GetActiveOleObject(const String& ClassName);
