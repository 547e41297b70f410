#pragma once
// What an object's published properties stream as, for looking for a property's name.
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

inline String StreamedProperties(TPersistent* Object) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(Object);
    return String(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}
