#include "platform/ole/AccessDatabase.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/ole/AutoObject.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"

// After the platform's headers, whose TRUE and FALSE glib's macros would replace; glib
// before the library's header, which includes it inside its extern "C" block.
#include "platform/ole/MdbFunctions.h"

namespace {

// The form dates come in from the library, read back by ParseDate.
const char* const DateFormat = "%Y-%m-%d %H:%M:%S";

bool ParseDate(const std::string& Text, Variant& Value) {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest = 0;
    if (std::sscanf(Text.c_str(), "%u-%u-%u %u:%u:%u%c", &year, &month, &day, &hour, &minute, &second, &rest) != 6)
        return false;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date) ||
        !TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0, time))
        return false;
    // Before 1899-12-30 the time of day counts away from zero, as the date does.
    Value = Variant::Date(date < 0 ? date - time : date + time);
    return true;
}

template <typename T>
bool ParseNumber(std::string Text, T& Value) {
    for (char& c : Text)
        if (c == ',') c = '.';   // whatever the C library's locale made of the decimal point
    const auto r = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return r.ec == std::errc() && r.ptr == Text.data() + Text.size();
}

// The value of a field of the given column type from the library's text of it.
Variant FieldValue(int Type, const std::string& Text, bool Empty) {
    switch (Type) {
    case MDB_TEXT:
    case MDB_MEMO:
        return Utf8ToWide(Text);
    case MDB_BOOL:
        return Text == "1";
    default:
        break;
    }
    if (Empty) return Variant::Null();
    Variant value;
    switch (Type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: {
        long long n = 0;
        if (ParseNumber(Text, n)) return n;
        break;
    }
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        double d = 0;
        if (ParseNumber(Text, d)) return d;
        break;
    }
    case MDB_DATETIME:
        if (ParseDate(Text, value)) return value;
        break;
    default:
        break;
    }
    return Utf8ToWide(Text);
}

struct TBinding {
    std::unique_ptr<char[]> Buffer;
    int Length = 0;
    int Type = MDB_TEXT;
};

} // namespace

TAccessDatabase::TAccessDatabase(const String& FileName) : FFileName(FileName) {
    const std::string path = NativeFileName(FileName);
    // The library tells a missing file from a damaged one only on its error output.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        ServerError("Не удается открыть базу данных '" + FileName + "': " + Utf8ToAnsi(std::strerror(errno)));
    }
    FSql = mdb_sql_init();
    if (FSql == nullptr) ServerError("Недостаточно памяти для базы данных '" + FileName + "'");
    std::string name = path;
    if (mdb_sql_open(FSql, name.data()) == nullptr) {
        mdb_sql_exit(FSql);
        FSql = nullptr;
        ServerError("Файл '" + FileName + "' не является базой данных Access или поврежден");
    }
    mdb_set_date_fmt(FSql->mdb, DateFormat);
    mdb_set_boolean_fmt_numbers(FSql->mdb);
    mdb_set_bind_size(FSql->mdb, MaxValueBytes + 1);
}

TAccessDatabase::~TAccessDatabase() {
    if (FSql != nullptr) mdb_sql_exit(FSql);
}

TQueryResult TAccessDatabase::Query(const String& Sql) {
    const auto failed = [&](const String& Why) {
        mdb_sql_reset(FSql);
        ServerError("Не удается выполнить запрос '" + Sql + "' к базе данных '" + FFileName + "'" + Why);
    };
    if (mdb_sql_run_query(FSql, AnsiToUtf8(Sql).c_str()) == nullptr || FSql->cur_table == nullptr) failed("");

    // Each column of the result bound to a buffer of its own, typed by the table's column
    // of the same name (a computed column, such as a count, is a text).
    TQueryResult result;
    std::vector<TBinding> bindings(FSql->num_columns);
    for (unsigned i = 0; i < FSql->num_columns; ++i) {
        const auto* column = static_cast<MdbSQLColumn*>(g_ptr_array_index(FSql->columns, i));
        result.Names.push_back(Utf8ToWide(column->name));
        TBinding& b = bindings[i];
        for (unsigned j = 0; j < FSql->cur_table->num_cols; ++j) {
            const auto* c = static_cast<MdbColumn*>(g_ptr_array_index(FSql->cur_table->columns, j));
            if (g_ascii_strcasecmp(c->name, column->name) == 0) b.Type = c->col_type;
        }
        b.Buffer = std::make_unique<char[]>(MaxValueBytes + 1);
        b.Buffer[0] = '\0';
        if (mdb_sql_bind_column(FSql, static_cast<int>(i + 1), b.Buffer.get(), &b.Length) < 0)
            failed(": столбец '" + Utf8ToAnsi(column->name) + "'");
    }

    std::size_t bytes = 0;
    while (mdb_sql_fetch_row(FSql, FSql->cur_table)) {
        std::vector<TDatabaseField> record(bindings.size());
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            TBinding& b = bindings[i];
            const std::size_t length = std::strlen(b.Buffer.get());
            if (length >= MaxValueBytes)
                failed(": значение поля '" + WideToAnsi(result.Names[i]) + "' длиннее " +
                       std::to_string(MaxValueBytes - 1) + " байт");
            const std::string text(b.Buffer.get(), length);
            record[i].Value = FieldValue(b.Type, text, length == 0);
            record[i].Size = static_cast<long>(length);
            bytes += length + sizeof(TDatabaseField);
            b.Buffer[0] = '\0';
        }
        if (bytes > MaxResultBytes) failed(": результат больше " + std::to_string(MaxResultBytes >> 20) + " МБ");
        result.Records.push_back(std::move(record));
    }
    mdb_sql_reset(FSql);
    return result;
}
