find_package(ZLIB REQUIRED)
target_link_libraries(bench_client_archive PRIVATE client_bench ZLIB::ZLIB)
