/*
 * Turns the library's own function names into macros, so that callers write ordinary calls while
 * the name goes through LAZY_FUNCTION and one shared library object. The real header must come
 * before the macros, which would otherwise rewrite its declarations.
 */
#pragma once
// libxlsxwriter's functions that the workbook writer calls, found in the library when
// first called (see LazyLibrary.h): the library is not loaded at start-up.
#include <xlsxwriter.h>

#include "platform/rtl/LazyLibrary.h"

// One object for the whole program, built on the first call.
inline TLazyLibrary& XlsxWriterLibrary() {
    static TLazyLibrary library(XLSXWRITER_SONAME);
    return library;
}

// A macro's name is not expanded again inside its own replacement, so the inner name still means
// the library's function.
#define format_set_num_format LAZY_FUNCTION(XlsxWriterLibrary, format_set_num_format)
#define format_set_text_wrap LAZY_FUNCTION(XlsxWriterLibrary, format_set_text_wrap)
#define lxw_strerror LAZY_FUNCTION(XlsxWriterLibrary, lxw_strerror)
#define workbook_add_format LAZY_FUNCTION(XlsxWriterLibrary, workbook_add_format)
#define workbook_add_worksheet LAZY_FUNCTION(XlsxWriterLibrary, workbook_add_worksheet)
#define workbook_close LAZY_FUNCTION(XlsxWriterLibrary, workbook_close)
#define workbook_new_opt LAZY_FUNCTION(XlsxWriterLibrary, workbook_new_opt)
#define worksheet_set_column LAZY_FUNCTION(XlsxWriterLibrary, worksheet_set_column)
#define worksheet_write_boolean LAZY_FUNCTION(XlsxWriterLibrary, worksheet_write_boolean)
#define worksheet_write_formula LAZY_FUNCTION(XlsxWriterLibrary, worksheet_write_formula)
#define worksheet_write_number LAZY_FUNCTION(XlsxWriterLibrary, worksheet_write_number)
#define worksheet_write_string LAZY_FUNCTION(XlsxWriterLibrary, worksheet_write_string)
