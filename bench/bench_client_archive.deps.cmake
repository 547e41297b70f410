find_package(ZLIB REQUIRED)
target_link_libraries(bench_client_archive PRIVATE app_client backend_headless ZLIB::ZLIB)
