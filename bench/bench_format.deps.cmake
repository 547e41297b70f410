target_link_libraries(bench_format PRIVATE rtl)
