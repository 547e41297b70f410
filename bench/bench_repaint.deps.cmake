target_link_libraries(bench_repaint PRIVATE ui)
