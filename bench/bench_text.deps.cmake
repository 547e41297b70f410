target_link_libraries(bench_text PRIVATE gfx)
