/*
 * Serves connections, record sets and their fields as automation objects over TAccessDatabase. A
 * record set gets its connection object, runs the query through that object's database and keeps
 * the whole result in a TRecords. Field collections and fields share this TRecords by reference,
 * so moving or closing the record set shows in the ones already handed out. State errors are
 * raised with ServerError, which TAutoObject::Invoke turns into the object's exception.
 */
#include "platform/ole/DatabaseServer.h"

#include <memory>

#include "platform/ole/AccessDatabase.h"
#include "platform/ole/AutoObject.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StrUtils.h"

namespace {

const char* const Source = "Database";
constexpr int adStateClosed = 0, adStateOpen = 1;

// The database file a connection string names: the value of DBQ or Data Source. Settings
// are "name=value" parts between semicolons; a value in braces may hold semicolons.
String DatabaseFile(const String& ConnectionString) {
    // Walks the settings from left to right. "Driver={a;b};DBQ=base.mdb" gives DRIVER with the
    // value "a;b", then DBQ with "base.mdb", which is returned.
    String file;
    std::size_t at = 0;
    while (at < ConnectionString.size()) {
        const std::size_t equals = ConnectionString.find('=', at);
        if (equals == String::npos) break;
        const String name = UpperCase(Trim(ConnectionString.substr(at, equals - at)));
        std::size_t start = equals + 1;
        while (start < ConnectionString.size() && ConnectionString[start] == ' ') ++start;
        String value;
        if (start < ConnectionString.size() && ConnectionString[start] == '{') {
            const std::size_t close = ConnectionString.find('}', start);
            if (close == String::npos) ServerError("Незакрытая скобка в строке соединения '" + ConnectionString + "'");
            value = ConnectionString.substr(start + 1, close - start - 1);
            // The search for the separator starts at the closing brace, so semicolons inside the
            // braces do not end the setting.
            at = ConnectionString.find(';', close);
        } else {
            at = ConnectionString.find(';', start);
            value = Trim(ConnectionString.substr(start, at == String::npos ? String::npos : at - start));
        }
        // When several settings name a file, the last one counts.
        if (name == "DBQ" || name == "DATA SOURCE") file = value;
        if (at == String::npos) break;
        ++at;
    }
    if (Trim(file).empty()) ServerError("В строке соединения '" + ConnectionString + "' не указан файл базы данных");
    return file;
}

class TConnectionObject : public TAutoObject {
public:
    TConnectionObject() : TAutoObject(Source) {
        Member("Open", {"ConnectionString", "UserID", "Password", "Options"}, [this](const TCall& C) {
            // Open does not replace an open database; the caller has to call Close first.
            if (FDatabase) ServerError("Соединение уже открыто");
            // Without an argument, the string set earlier through the property or an earlier Open
            // is used. It is stored before the file is opened, so it remains if opening fails,
            // while the connection stays closed.
            if (C.Has(0)) FConnectionString = C.Arg(0).AsString();
            FDatabase = std::make_shared<TAccessDatabase>(DatabaseFile(FConnectionString));
            return Variant();
        });
        Member("Close", {}, [this](const TCall&) {
            if (!FDatabase) ServerError("Соединение не открыто");
            // Drops this object's share of the database; a caller still holding the pointer from
            // Database() keeps it alive until done.
            FDatabase.reset();
            return Variant();
        });
        Member("State", {}, [this](const TCall&) { return Variant(FDatabase ? adStateOpen : adStateClosed); });
        Member("ConnectionString", {}, [this](const TCall&) { return Variant(FConnectionString); },
               [this](const TCall&, const Variant& V) {
                   if (FDatabase) ServerError("Строку соединения нельзя менять у открытого соединения");
                   FConnectionString = V.AsString();
               });
    }

    // The open database; raises when the connection is closed.
    std::shared_ptr<TAccessDatabase> Database() const {
        if (!FDatabase) ServerError("Соединение с базой данных не открыто");
        return FDatabase;
    }

private:
    String FConnectionString;
    std::shared_ptr<TAccessDatabase> FDatabase;
};

// What an open record set holds: the result, and the current record (Records.size() at
// the end).
struct TRecords {
    // Shared by the record set and the field objects taken from it, which is why position and open
    // state sit beside the data.
    TQueryResult Result;
    std::size_t Current = 0;
    bool Open = false;
};
using TRecordsRef = std::shared_ptr<TRecords>;

// The common gate for reading a result: it raises when the record set was closed or not yet
// opened.
const TRecords& OpenRecords(const TRecordsRef& Records) {
    if (!Records->Open) ServerError("Набор записей закрыт");
    return *Records;
}

// Resolves a field given by name or by number from 0. Names compare without regard to case, and
// the first match wins when the result has columns of the same name. An unknown name or a number
// outside the columns raises an error.
std::size_t FieldIndex(const TRecords& Records, const Variant& Index) {
    const auto& names = Records.Result.Names;
    if (Index.VarType() == varString || Index.VarType() == varOleStr) {
        const WideString name = WideUpperCase(Index.AsWideString());
        for (std::size_t i = 0; i < names.size(); ++i)
            if (WideUpperCase(names[i]) == name) return i;
        ServerError("Поле '" + Index.AsString() + "' не найдено в наборе записей");
    }
    const int i = Index.AsInteger();
    if (i < 0 || static_cast<std::size_t>(i) >= names.size()) ServerError("Недопустимый номер поля " + IntToStr(i));
    return static_cast<std::size_t>(i);
}

// Holds a column number, not a value: Value and ActualSize look up the current record at the time
// of the call, so one field object can be kept while MoveNext walks through the result. Name needs
// an open result but no current record.
class TFieldObject : public TAutoObject {
public:
    TFieldObject(TRecordsRef Records, std::size_t Index) : TAutoObject(Source), FRecords(std::move(Records)), FIndex(Index) {
        Member("Name", {}, [this](const TCall&) { return Variant(OpenRecords(FRecords).Result.Names[FIndex]); });
        Member("Value", {}, [this](const TCall&) { return Current().Value; });
        Member("ActualSize", {}, [this](const TCall&) { return Variant(Current().Size); });
    }

private:
    const TDatabaseField& Current() const {
        const TRecords& records = OpenRecords(FRecords);
        // Also covers an empty result, where Current and the record count are both 0.
        if (records.Current >= records.Result.Records.size()) ServerError("Нет текущей записи");
        return records.Result.Records[records.Current][FIndex];
    }

    TRecordsRef FRecords;
    std::size_t FIndex;
};

// FieldIndex checks the index when Item is called, so a TFieldObject made here has a valid column
// for the result it shares.
class TFieldsObject : public TAutoObject {
public:
    explicit TFieldsObject(TRecordsRef Records) : TAutoObject(Source), FRecords(std::move(Records)) {
        Member("Count", {}, [this](const TCall&) { return Variant(static_cast<int>(OpenRecords(FRecords).Result.Names.size())); });
        Member("Item", {"Index"}, [this](const TCall& C) {
            return Variant(new TFieldObject(FRecords, FieldIndex(OpenRecords(FRecords), C.Required(0))));
        });
    }

private:
    TRecordsRef FRecords;
};

// Starts with an empty, closed TRecords, so FRecords is never null and State can be asked at once.
// Open puts a new TRecords in place; Close marks the old one closed and starts over with another.
class TRecordSetObject : public TAutoObject {
public:
    TRecordSetObject() : TAutoObject(Source), FRecords(std::make_shared<TRecords>()) {
        Member("ActiveConnection", {}, [this](const TCall&) { return FConnection; },
               [this](const TCall&, const Variant& V) {
                   if (FRecords->Open) ServerError("Соединение нельзя менять у открытого набора записей");
                   FConnection = V;
               });
        Member("Open", {"Source", "ActiveConnection", "CursorType", "LockType", "Options"}, [this](const TCall& C) {
            if (FRecords->Open) ServerError("Набор записей уже открыт");
            // A connection passed here replaces the one set through ActiveConnection and stays set
            // for later calls.
            if (C.Has(1)) FConnection = C.Arg(1);
            const String query = C.Required(0).AsString();
            auto records = std::make_shared<TRecords>();
            // The query fills a separate TRecords, so if it raises, FRecords stays as it was and
            // the record set is still closed.
            records->Result = Connection().Database()->Query(query);
            records->Open = true;
            // Fields taken from the earlier result keep that result.
            FRecords = records;
            return Variant();
        });
        Member("Close", {}, [this](const TCall&) {
            OpenRecords(FRecords);
            // The flag is cleared on the shared object first, so fields already handed out raise
            // from now on. The fresh TRecords then keeps a later Open from bringing them back to
            // life.
            FRecords->Open = false;
            FRecords = std::make_shared<TRecords>();
            return Variant();
        });
        Member("State", {}, [this](const TCall&) { return Variant(FRecords->Open ? adStateOpen : adStateClosed); });
        Member("Fields", {"Index"}, [this](const TCall& C) {
            OpenRecords(FRecords);
            Variant fields(new TFieldsObject(FRecords));
            // With an index the call goes on to the collection's Item, so Fields("Name") and
            // Fields.Item("Name") resolve the field the same way.
            return C.Has(0) ? fields.Call("Item", C.Arg(0)) : fields;
        });
        Member("RecordCount", {}, [this](const TCall&) {
            return Variant(static_cast<int>(OpenRecords(FRecords).Result.Records.size()));
        });
        Member("Eof", {}, [this](const TCall&) {
            const TRecords& r = OpenRecords(FRecords);
            return Variant(r.Current >= r.Result.Records.size());
        });
        // True for an empty result alone; standing on the first record does not count.
        Member("Bof", {}, [this](const TCall&) { return Variant(OpenRecords(FRecords).Result.Records.empty()); });
        Member("MoveFirst", {}, [this](const TCall&) {
            OpenRecords(FRecords);
            // In an empty result position 0 is already the end, so Eof remains true and no error
            // is raised.
            FRecords->Current = 0;
            return Variant();
        });
        Member("MoveNext", {}, [this](const TCall&) {
            const TRecords& r = OpenRecords(FRecords);
            // Keeps Current from passing the record count. With two records, two calls lead to
            // position 2, where Eof is true, and a third raises.
            if (r.Current >= r.Result.Records.size()) ServerError("Нет текущей записи");
            ++FRecords->Current;
            return Variant();
        });
    }

private:
    // The connection the record set reads through: the one given, or a connection of its
    // own opened from a connection string.
    TConnectionObject& Connection() {
        // The string is replaced by the new connection object once Open has returned, so later
        // queries reuse that connection. Closing the record set does not close it.
        if (FConnection.VarType() == varString || FConnection.VarType() == varOleStr) {
            Variant own(new TConnectionObject);
            own.Call("Open", FConnection);
            FConnection = own;
        }
        // Accepts this layer's own connection class; an object of another class fails the cast and
        // raises the error below.
        auto* connection = dynamic_cast<TConnectionObject*>(FConnection.Object());
        if (connection == nullptr) ServerError("Набору записей не задано соединение с базой данных");
        return *connection;
    }

    // Holds a connection string until Connection() first needs it, or a connection object; empty
    // until one is set.
    Variant FConnection;
    TRecordsRef FRecords;
};

} // namespace

Variant CreateDatabaseConnection() { return Variant(new TConnectionObject); }
Variant CreateDatabaseRecordSet() { return Variant(new TRecordSetObject); }
