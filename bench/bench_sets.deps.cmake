target_include_directories(bench_sets PRIVATE ${PROJECT_SOURCE_DIR})
