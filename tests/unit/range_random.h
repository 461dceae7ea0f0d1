// What the random runs share: the seed a run starts from, and random numbers over the X11
// coordinate range with its very ends drawn often, since an overflow would show there first.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>

const int LO = -32768, HI = 32767;

// The seed in the environment variable `name` when it is set, otherwise one from the clock.
inline uint64_t seedOfRun(const char *name) {
    if (const char *text = std::getenv(name)) {
        return std::strtoull(text, nullptr, 10);
    }
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

struct RangeRandom {
    std::mt19937_64 random;

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    // One in eight at the range's very ends.
    int coordinate() {
        switch (uniform(0, 15)) {
        case 0:
            return LO + uniform(0, 3);
        case 1:
            return HI - uniform(0, 3);
        default:
            return uniform(LO, HI);
        }
    }
    int corner() { return uniform(0, 1) ? LO : HI; }
    int clampToRange(long v) { return int(std::min<long>(HI, std::max<long>(LO, v))); }
    // Up to `reach` units along each axis; one in ten along x only, one in ten along y only,
    // one in ten on a diagonal, since each of those takes its own branch.
    std::pair<int, int> offset(int reach) {
        int dx = uniform(-reach, reach), dy = uniform(-reach, reach);
        switch (uniform(0, 9)) {
        case 0:
            dx = 0;
            break;
        case 1:
            dy = 0;
            break;
        case 2:
            dy = uniform(0, 1) ? dx : -dx;
            break;
        default:
            break;
        }
        return {dx, dy};
    }
};
