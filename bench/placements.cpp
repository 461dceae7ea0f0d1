// The other builds of bench_raster that this one runs, as "PATH:PATH:...": data, so every
// build's code is the same (bench/CMakeLists.txt).

extern const char *const OTHER_PLACEMENT_BINARIES;
const char *const OTHER_PLACEMENT_BINARIES = OTHER_PLACEMENTS;
