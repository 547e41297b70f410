target_link_libraries(bench_cells PRIVATE ui)
