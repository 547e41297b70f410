/*
 * Sends the libzip calls of any source that includes it through a library object that looks the
 * functions up at run time. The macros keep libzip's own names, so the calling code reads like
 * ordinary libzip code. zip.h has to be included ahead of them, as it is here: its declarations
 * would otherwise be rewritten by the macros too.
 */
#pragma once
// libzip's functions that the zip packages call, found in the library when first called
// (see LazyLibrary.h): the library is not loaded at start-up.
#include <zip.h>

#include "platform/rtl/LazyLibrary.h"

// An inline function has one static object for the whole program, so the sources that include this
// header share one library. It is constructed during the first call.
inline TLazyLibrary& ZipLibrary() {
    static TLazyLibrary library(LIBZIP_SONAME);
    return library;
}

// Inside its own replacement a macro's name is not expanded again, so the second argument stays
// the plain function name.
#define zip_close LAZY_FUNCTION(ZipLibrary, zip_close)
#define zip_discard LAZY_FUNCTION(ZipLibrary, zip_discard)
#define zip_error_fini LAZY_FUNCTION(ZipLibrary, zip_error_fini)
#define zip_error_init LAZY_FUNCTION(ZipLibrary, zip_error_init)
#define zip_error_strerror LAZY_FUNCTION(ZipLibrary, zip_error_strerror)
#define zip_fclose LAZY_FUNCTION(ZipLibrary, zip_fclose)
#define zip_file_add LAZY_FUNCTION(ZipLibrary, zip_file_add)
#define zip_file_strerror LAZY_FUNCTION(ZipLibrary, zip_file_strerror)
#define zip_fopen_index LAZY_FUNCTION(ZipLibrary, zip_fopen_index)
#define zip_fread LAZY_FUNCTION(ZipLibrary, zip_fread)
#define zip_get_name LAZY_FUNCTION(ZipLibrary, zip_get_name)
#define zip_get_num_entries LAZY_FUNCTION(ZipLibrary, zip_get_num_entries)
#define zip_open_from_source LAZY_FUNCTION(ZipLibrary, zip_open_from_source)
#define zip_set_file_compression LAZY_FUNCTION(ZipLibrary, zip_set_file_compression)
#define zip_source_buffer LAZY_FUNCTION(ZipLibrary, zip_source_buffer)
#define zip_source_buffer_create LAZY_FUNCTION(ZipLibrary, zip_source_buffer_create)
#define zip_source_close LAZY_FUNCTION(ZipLibrary, zip_source_close)
#define zip_source_error LAZY_FUNCTION(ZipLibrary, zip_source_error)
#define zip_source_free LAZY_FUNCTION(ZipLibrary, zip_source_free)
#define zip_source_keep LAZY_FUNCTION(ZipLibrary, zip_source_keep)
#define zip_source_open LAZY_FUNCTION(ZipLibrary, zip_source_open)
#define zip_source_read LAZY_FUNCTION(ZipLibrary, zip_source_read)
#define zip_source_stat LAZY_FUNCTION(ZipLibrary, zip_source_stat)
#define zip_stat_index LAZY_FUNCTION(ZipLibrary, zip_stat_index)
#define zip_strerror LAZY_FUNCTION(ZipLibrary, zip_strerror)
