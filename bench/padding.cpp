// PADDING_BYTES bytes of code that nothing runs: linked in front of one of bench_raster's
// parts, it moves that part and everything after it by as much (bench/CMakeLists.txt).

#define PADDING_TEXT(bytes) #bytes
#define PADDING_SIZE(bytes) PADDING_TEXT(bytes)

asm(".text\n\t.skip " PADDING_SIZE(PADDING_BYTES) ", 0xcc\n\t.previous");
