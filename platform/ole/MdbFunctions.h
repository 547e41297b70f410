#pragma once
// The database reader's functions of mdbtools' SQL library and of the libraries it
// stands on, found in the library when first called (see LazyLibrary.h): the library is
// not loaded at start-up.
#include <glib.h>
#include <mdbsql.h>

#include "platform/rtl/LazyLibrary.h"

inline TLazyLibrary& MdbSqlLibrary() {
    static TLazyLibrary library(MDBSQL_SONAME);
    return library;
}

#define g_ascii_strcasecmp LAZY_FUNCTION(MdbSqlLibrary, g_ascii_strcasecmp)
#define mdb_set_bind_size LAZY_FUNCTION(MdbSqlLibrary, mdb_set_bind_size)
#define mdb_set_boolean_fmt_numbers LAZY_FUNCTION(MdbSqlLibrary, mdb_set_boolean_fmt_numbers)
#define mdb_set_date_fmt LAZY_FUNCTION(MdbSqlLibrary, mdb_set_date_fmt)
#define mdb_sql_bind_column LAZY_FUNCTION(MdbSqlLibrary, mdb_sql_bind_column)
#define mdb_sql_exit LAZY_FUNCTION(MdbSqlLibrary, mdb_sql_exit)
#define mdb_sql_fetch_row LAZY_FUNCTION(MdbSqlLibrary, mdb_sql_fetch_row)
#define mdb_sql_init LAZY_FUNCTION(MdbSqlLibrary, mdb_sql_init)
#define mdb_sql_open LAZY_FUNCTION(MdbSqlLibrary, mdb_sql_open)
#define mdb_sql_reset LAZY_FUNCTION(MdbSqlLibrary, mdb_sql_reset)
#define mdb_sql_run_query LAZY_FUNCTION(MdbSqlLibrary, mdb_sql_run_query)
