#pragma once
// An Access database file (.mdb, .accdb) read through mdbtools' SQL library: opened once,
// then queried, each query's result read whole. Values come as the field's type has
// them: texts, whole numbers, numbers, truth values and dates (an empty field is null).
// Failures raise EOleServerError (AutoObject.h) with a text that names the file or the
// query.
#include <string>
#include <vector>

#include "platform/ole/Variants.h"

struct MdbSQL;

struct TDatabaseField {
    Variant Value;
    long Size = 0;   // bytes of the value's text; 0 for an empty field
};

struct TQueryResult {
    std::vector<WideString> Names;   // of the result's columns
    std::vector<std::vector<TDatabaseField>> Records;
};

class TAccessDatabase {
public:
    // The most a result may take, and the longest value of one field, in bytes.
    static constexpr std::size_t MaxResultBytes = std::size_t{256} << 20;
    static constexpr std::size_t MaxValueBytes = std::size_t{256} << 10;

    explicit TAccessDatabase(const String& FileName);
    ~TAccessDatabase();
    TAccessDatabase(const TAccessDatabase&) = delete;
    TAccessDatabase& operator=(const TAccessDatabase&) = delete;

    TQueryResult Query(const String& Sql);
    const String& FileName() const { return FFileName; }

private:
    String FFileName;
    MdbSQL* FSql = nullptr;
};
