target_link_libraries(bench_office_export PRIVATE grid_editors ole)
# The library's own floor writes straight through libxlsxwriter.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
target_link_libraries(bench_office_export PRIVATE PkgConfig::XLSXWRITER)
