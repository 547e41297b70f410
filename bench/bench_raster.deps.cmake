target_link_libraries(bench_raster PRIVATE gfx)
