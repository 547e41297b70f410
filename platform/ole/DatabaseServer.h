#pragma once
// The data access objects ("ADODB.Connection", "ADODB.RecordSet") over Access database
// files (AccessDatabase.h). The connection string names the file as "DBQ=<file>" or
// "Data Source=<file>" among its other settings ("Driver={…};DBQ=base.mdb").
//
// Connection: Open(ConnectionString), Close, State (0 closed, 1 open), ConnectionString.
// RecordSet: ActiveConnection (a connection or a connection string), Open(Source,
//   ActiveConnection), Close, State, Fields (without an index the collection, with one
//   that field), RecordCount, Eof, Bof, MoveFirst, MoveNext. The whole result is read
//   when the record set opens, so its record count is known from the start.
// Fields: Count, Item(Index) (from 0, or a field's name).
// Field: Name, Value (of the current record), ActualSize.
// A call the object's state does not allow (a closed object, no current record) raises
// the object's error with the reason.
#include "platform/ole/Variants.h"

Variant CreateDatabaseConnection();
Variant CreateDatabaseRecordSet();
