// Libraries opened on first use: calls reach the library's function, and a library or
// function that is not there raises an error naming it, at every call.
#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/rtl/LazyLibrary.h"

namespace {

TLazyLibrary& Zlib() {
    static TLazyLibrary library("libz.so.1");
    return library;
}

TLazyLibrary& Missing() {
    static TLazyLibrary library("libkvr-no-such-library.so.7");
    return library;
}

TEST(LazyLibrary, ACallReachesTheLibrarysFunction) {
    const char text[] = "123456789";
    const auto crc = LAZY_FUNCTION(Zlib, crc32)(0, reinterpret_cast<const Bytef*>(text), 9);
    EXPECT_EQ(crc, 0xCBF43926u);
    const auto head = LAZY_FUNCTION(Zlib, crc32)(0, reinterpret_cast<const Bytef*>(text), 5);
    EXPECT_EQ(LAZY_FUNCTION(Zlib, crc32)(head, reinterpret_cast<const Bytef*>(text) + 5, 4), crc);
}

TEST(LazyLibrary, WhatIsNotThereRaisesANamedErrorAtEachCall) {
    for (int call = 0; call < 2; ++call) {
        try {
            LAZY_FUNCTION(Missing, crc32)(0, nullptr, 0);
            ADD_FAILURE() << "a library that is not there was called";
        } catch (const ELibraryLoadError& e) {
            EXPECT_NE(e.Message().find("libkvr-no-such-library.so.7"), std::string::npos) << e.Message();
        }
    }
    try {
        Zlib().Symbol("kvr_no_such_function");
        ADD_FAILURE() << "a function that is not there was found";
    } catch (const ELibraryLoadError& e) {
        EXPECT_NE(e.Message().find("kvr_no_such_function"), std::string::npos) << e.Message();
    }
}

}  // namespace
