// Exact integer arithmetic shared by the rasterisers and the step table: the 128-bit integer
// that the ellipse's terms need at full range, and the integer square root the circle's
// radius is rounded by.
#pragma once

#include <cmath>
#include <cstdint>

// 128 bits: the ellipse's terms at full range pass 2^64 (four times rx^2 ry^2 reaches 2^66
// when both radii are 65535). __extension__ keeps -Wpedantic quiet about the type.
__extension__ typedef __int128 Int128;

// The integer nearest to the square root of n, for 0 <= n < 2^52: no tie is possible, since
// (r + 1/2)^2 = r^2 + r + 1/4 is never a whole number.
inline int64_t nearestRoot(int64_t n) {
    // The double root is within one of the true one here; the two loops settle it exactly.
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) {
        --r;
    }
    while ((r + 1) * (r + 1) <= n) {
        ++r;
    }
    return n > r * r + r ? r + 1 : r;
}
