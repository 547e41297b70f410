/*
 * Maps class names to the functions that create the built-in servers and turns failed result codes
 * into exceptions. CreateOleObject and GetActiveOleObject both look the name up with
 * FindServerClass and report failure through OleCheck.
 */
#include "platform/ole/ComObj.h"

#include "platform/ole/DatabaseServer.h"
#include "platform/ole/SpreadsheetServer.h"
#include "platform/ole/WordServer.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/SystemMessages.h"

namespace {

struct TServerClass {
    const char* Name;
    Variant (*Create)();
};

// Names stand here in upper case because FindServerClass compares them with the upper-cased
// request.
constexpr TServerClass Servers[] = {
    {"EXCEL.APPLICATION", CreateSpreadsheetApplication},
    {"WORD.APPLICATION", CreateWordApplication},
    {"ADODB.CONNECTION", CreateDatabaseConnection},
    {"ADODB.RECORDSET", CreateDatabaseRecordSet},
};

const TServerClass* FindServerClass(const String& ClassName) {
    const String name = UpperCase(Trim(ClassName));
    for (const TServerClass& s : Servers)
        if (name == s.Name) return &s;
    return nullptr;
}

} // namespace

HRESULT OleCheck(HRESULT Result) {
    if (FAILED(Result)) {
        String text = SysErrorMessage(static_cast<DWORD>(Result));
        if (text.empty()) text = "OLE error " + IntToHex(static_cast<DWORD>(Result), 8);
        throw EOleSysError(text, Result);
    }
    return Result;
}

Variant CreateOleObject(const String& ClassName) {
    const TServerClass* server = FindServerClass(ClassName);
    // OleCheck throws for this code, so server is not null below.
    if (server == nullptr) OleCheck(CO_E_CLASSSTRING);
    return server->Create();
}

Variant GetActiveOleObject(const String& ClassName) {
    // Both codes are failures, so this line always throws and the return after it just completes
    // the function.
    OleCheck(FindServerClass(ClassName) == nullptr ? CO_E_CLASSSTRING : MK_E_UNAVAILABLE);
    return {};
}
