// The data access objects driven by late-bound calls, as the grid drives them, on a real
// Access database file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/ole/ComObj.h"
#include "tests/platform/ole/OfficeTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const String Fruit = DATABASE_TEST_DATA "/fruit.mdb";

Variant Connect(const String& Database) {
    Variant connection = CreateOleObject("ADODB.Connection");
    connection.Call("Open", "Driver={Microsoft Access Driver (*.mdb)};DBQ=" + Database);
    return connection;
}

Variant Query(const Variant& Connection, const String& Sql) {
    Variant records = CreateOleObject("ADODB.RecordSet");
    // The connection must be set before Open, which otherwise raises an error for want of one.
    records.Set("ActiveConnection", Connection);
    records.Call("Open", Sql);
    return records;
}

TEST(DatabaseServer, ATableReadsRecordByRecordWithItsFieldNamesAndTypedValues) {
    Variant connection = Connect(Fruit);
    // State is 1 for an open object and 0 for a closed one.
    EXPECT_EQ(connection.Call("State").AsInteger(), 1);
    Variant records = Query(connection, "SELECT * FROM Fruit");
    ASSERT_EQ(records.Call("Fields").Call("Count").AsInteger(), 11);
    EXPECT_EQ(records.Call("Fields", 0).Call("Name").AsString(), "Fruit");
    EXPECT_EQ(records.Call("Fields", 5).Call("Name").AsString(), "Vit A");
    // The full count is expected at once, before any walk to the last record.
    EXPECT_EQ(records.Call("RecordCount").AsInteger(), 37);
    EXPECT_FALSE(records.Call("Bof").AsBoolean());

    // Fields are found by index or by name, and the name ignores case: "vit a" finds the column
    // "Vit A".
    Variant name = records.Call("Fields", 0), vitaminA = records.Call("Fields", "vit a");
    EXPECT_EQ(name.Call("Value").AsString(), "Apple");
    EXPECT_EQ(name.Call("ActualSize").AsInteger(), 5);
    // Numbers must arrive as integers, not as text that merely converts to one.
    EXPECT_EQ(vitaminA.Call("Value").VarType(), varInteger);
    EXPECT_EQ(vitaminA.Call("Value").AsInteger(), 2);
    records.Call("MoveNext");
    EXPECT_EQ(name.Call("Value").AsString(), "Apricot");   // a field follows the current record
    EXPECT_EQ(vitaminA.Call("Value").AsInteger(), 420);

    // Starts at 1 for Apple, already read and passed above. Each turn then reads one record and
    // steps on, so 36 turns bring the count to 37.
    int count = 1;
    String last;
    while (!records.Call("Eof").AsBoolean()) {
        // Read before MoveNext, because after the final step there is no current record to read.
        last = name.Call("Value").AsString();
        records.Call("MoveNext");
        ++count;
    }
    EXPECT_EQ(count, 37);
    EXPECT_EQ(last, "Tomato");
    // Past the end both moving on and reading raise an error, yet the record set stays usable:
    // MoveFirst brings the same field object back to Apple.
    EXPECT_THROW(records.Call("MoveNext"), EOleException);
    EXPECT_THROW(name.Call("Value"), EOleException);
    records.Call("MoveFirst");
    EXPECT_EQ(name.Call("Value").AsString(), "Apple");

    records.Call("Close");
    EXPECT_EQ(records.Call("State").AsInteger(), 0);
    EXPECT_THROW(name.Call("Value"), EOleException);   // the fields of a closed record set
    connection.Call("Close");
    EXPECT_EQ(connection.Call("State").AsInteger(), 0);
}

TEST(DatabaseServer, QueriesChooseColumnsAndTablesWithSpacesInTheirNames) {
    Variant connection = Connect(Fruit);
    Variant salad = Query(connection, "SELECT * FROM [Fruit Salad]");
    // The brackets keep a table name with a space together as one name.
    EXPECT_EQ(salad.Call("Fields").Call("Count").AsInteger(), 1);
    EXPECT_EQ(salad.Call("Fields", 0).Call("Value").AsString(), "Apple");

    Variant two = Query(connection, "SELECT Sugar, Fruit FROM Fruit");
    ASSERT_EQ(two.Call("Fields").Call("Count").AsInteger(), 2);
    // Fields follow the order of the query and not of the table, where Fruit is field 0.
    EXPECT_EQ(two.Call("Fields", 0).Call("Name").AsString(), "Sugar");
    EXPECT_EQ(two.Call("Fields", 0).Call("Value").AsInteger(), 12);
    EXPECT_EQ(two.Call("Fields", 1).Call("Value").AsString(), "Apple");

    // A record set may also open its own connection from a connection string, here one
    // in the provider's form.
    Variant own = CreateOleObject("ADODB.RecordSet");
    // The connection string takes the place of ActiveConnection. The spaces around the equals sign
    // and after the file name must be dropped, or the file would not be found.
    own.Call("Open", "SELECT count(*) FROM Dried", "Provider=Microsoft.Jet.OLEDB.4.0; Data Source = " + Fruit + " ;");
    // An aggregate query yields a single record that holds the number, whatever the size of the
    // table.
    EXPECT_EQ(own.Call("RecordCount").AsInteger(), 1);
    EXPECT_GT(own.Call("Fields", 0).Call("Value").AsInteger(), 0);
}

// Runs Call and answers the text of the OLE error it raised.
template <typename F>
String ErrorText(F Call) {
#if defined(__SANITIZE_ADDRESS__)
    // The library keeps a little of what a failed open or query had made.
    __lsan::ScopedDisabler libraryKeepsItsFailedQuery;
#endif
    // Only OLE errors are turned into text; an exception of another type passes through and fails
    // the test.
    try {
        Call();
    } catch (const EOleException& e) {
        return e.Message();
    }
    // A marker that matches none of the expected messages, so a call that wrongly succeeds shows
    // up in the comparison.
    return "(no error)";
}

TEST(DatabaseServer, MissingFilesWrongQueriesAndUnreadableDatabasesRaiseClearErrors) {
    const String folder = OfficeFolder();
    std::ifstream in(NativeFileName(Fruit), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteBytesForTest(folder + "/text.mdb", "not a database");
    // The start of the file is intact, so Open still succeeds and the damage shows only when the
    // query runs. The file text.mdb already fails in Open.
    WriteBytesForTest(folder + "/cut.mdb", bytes.substr(0, 100000));

    // Expected holds only the opening of a message, since a cause may follow it. Sql is empty
    // where Open itself must raise the error, so the query is never reached.
    const struct {
        String Connection, Sql, Expected;
    } cases[] = {
        {"DBQ=" + folder + "/missing.mdb", "", "Не удается открыть базу данных '" + folder + "/missing.mdb': "},
        {"DBQ=" + folder + "/text.mdb", "", "Файл '" + folder + "/text.mdb' не является базой данных Access или поврежден"},
        {"DBQ=" + folder + "/cut.mdb", "SELECT * FROM Fruit",
         "Не удается выполнить запрос 'SELECT * FROM Fruit' к базе данных '" + folder + "/cut.mdb'"},
        {"Driver={Microsoft Access Driver (*.mdb)}", "", "В строке соединения 'Driver={Microsoft Access Driver (*.mdb)}' не указан файл базы данных"},
        {"DBQ=" + Fruit, "SELECT * FROM Nope", "Не удается выполнить запрос 'SELECT * FROM Nope' к базе данных '" + Fruit + "'"},
        {"DBQ=" + Fruit, "SELECT Nope FROM Fruit", "Не удается выполнить запрос 'SELECT Nope FROM Fruit' к базе данных '" + Fruit + "'"},
        {"DBQ=" + Fruit, "SELEC * FROM Fruit", "Не удается выполнить запрос 'SELEC * FROM Fruit' к базе данных '" + Fruit + "'"},
    };
    for (const auto& c : cases) {
        const String text = ErrorText([&] {
            // A new connection for each case, so that a failure can't carry over into the next
            // one.
            Variant connection = CreateOleObject("ADODB.Connection");
            connection.Call("Open", c.Connection);
            Query(connection, c.Sql);
        });
        EXPECT_EQ(text.substr(0, c.Expected.size()), c.Expected) << c.Connection << " / " << c.Sql;
    }

    // A wrong query leaves the connection as it was; a record set without one is refused.
    Variant connection = Connect(Fruit);
    // The query must fail first; the next line then uses the same connection to show that it still
    // works.
    EXPECT_NE(ErrorText([&] { Query(connection, "SELECT * FROM Nope"); }), "(no error)");
    EXPECT_EQ(Query(connection, "SELECT * FROM Dried").Call("Fields", 0).Call("Value").AsString(), "Apple");
    EXPECT_EQ(ErrorText([] { CreateOleObject("ADODB.RecordSet").Call("Open", "SELECT * FROM Fruit"); }),
              "Набору записей не задано соединение с базой данных");
    // The connection is still open from above, so a second Open is refused even for the same file.
    EXPECT_EQ(ErrorText([&] { connection.Call("Open", "DBQ=" + Fruit); }), "Соединение уже открыто");
}

} // namespace
