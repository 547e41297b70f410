target_link_libraries(bench_shapes PRIVATE gfx)
