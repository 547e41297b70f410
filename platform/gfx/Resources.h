#pragma once
// The program's resources: bitmaps, cursors and raw data embedded at build time (the
// list is platform/gfx/resources/resources.txt), found by type and by name or number.
// The system's own pictures (the check-box strip) sit in a second module, the one a
// program reaches by loading with no instance.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rtl/Types.h"

// Resource types, named as the platform numbers them; TResourceStream takes them too.
constexpr const char* RT_CURSOR = "#1";
constexpr const char* RT_BITMAP = "#2";
constexpr const char* RT_ICON = "#3";
constexpr const char* RT_RCDATA = "#10";

// The system's check-box picture: 4 x 3 cells, check boxes, radio buttons, three-state.
constexpr int OBM_CHECKBOXES = 32759;

struct TEmbeddedResource {
    const char* Type;
    const char* Name;       // nullptr for a numbered resource
    int Number;             // -1 for a named resource
    bool System;            // belongs to the system module
    const std::uint8_t* Data;
    std::size_t Size;
};

// A resource name or number. A name "#123" means number 123, as the platform reads it.
struct TResourceId {
    String Name;
    int Number = -1;
    TResourceId(int N) : Number(N) {}
    TResourceId(const char* N);
    TResourceId(const String& N) : TResourceId(N.c_str()) {}
    bool IsNumber() const { return Number >= 0; }
    String Text() const;   // the name, or "#n"
};

enum TResourceModule { rmProgram, rmSystem };

struct TResourceBytes {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    explicit operator bool() const { return Data != nullptr; }
};

// The resource's bytes, or an empty answer when the module has none of that type and
// name. Bitmaps come as packed device-independent bitmaps (no file header), cursors and
// icons as whole cursor or icon files, raw data as stored. The program module is the
// run-time library's resource table (RegisterResource, TResourceStream), which the
// embedded resources join on first use.
TResourceBytes FindResourceBytes(TResourceModule Module, const String& Type, const TResourceId& Id);

// Adds the embedded program resources to the run-time library's table (once).
void RegisterEmbeddedResources();

// Every embedded resource, for listing (generated at build time).
const TEmbeddedResource* EmbeddedResources(std::size_t& Count);
