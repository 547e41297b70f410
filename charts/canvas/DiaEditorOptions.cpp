/*
 * Reads and writes single typed values under one registry key of the current user. Each public
 * function hands a lambda with the typed registry call to ReadOption or SaveOption, which open the
 * key afresh for that one value and deal with failure, so no state is kept between calls.
 */
#include "charts/canvas/DiaEditorOptions.h"

#include "platform/rtl/Registry.h"

const char* const DiaEditorOptionsKey = "\\Software\\Charts\\Editor";

namespace {

// The stored value through Read, or Default when the key or the value is missing or
// holds another type.
template <typename T, typename Reader>
T ReadOption(const String& Name, T Default, Reader Read) {
    // Opened for reading only, so asking for an option neither creates the key nor needs write
    // access.
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(DiaEditorOptionsKey) || !registry.ValueExists(Name)) return Default;
    try {
        return Read(registry);
    } catch (const ERegistryException&) {
        return Default;
    }
}

template <typename Writer>
void SaveOption(Writer Write) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    try {
        // True creates the key when it is missing, so the first save on a new account works too.
        if (registry.OpenKey(DiaEditorOptionsKey, true)) Write(registry);
    } catch (const ERegistryException&) {
        // Options that cannot be kept are not worth an error.
    }
}

} // namespace

bool DiaReadBoolOption(const String& Name, bool Default) {
    return ReadOption(Name, Default, [&](TRegistry& R) { return R.ReadBool(Name); });
}

void DiaSaveBoolOption(const String& Name, bool Value) {
    SaveOption([&](TRegistry& R) { R.WriteBool(Name, Value); });
}

Integer DiaReadIntegerOption(const String& Name, Integer Default) {
    return ReadOption(Name, Default, [&](TRegistry& R) { return Integer(R.ReadInteger(Name)); });
}

void DiaSaveIntegerOption(const String& Name, Integer Value) {
    SaveOption([&](TRegistry& R) { R.WriteInteger(Name, Value); });
}

String DiaReadStringOption(const String& Name, const String& Default) {
    return ReadOption(Name, Default, [&](TRegistry& R) { return R.ReadString(Name); });
}

void DiaSaveStringOption(const String& Name, const String& Value) {
    SaveOption([&](TRegistry& R) { R.WriteString(Name, Value); });
}
