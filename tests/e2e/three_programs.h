// The three programs as the end-to-end tests see them, for tests that run on each.
#pragma once

#include "program_fixture.h"

#include <string>

const ProgramUnderTest MIRAVEL = {
    MIRAVEL_BINARY, "Torvenne - MIRAVEL - SECTION 3", 640, 480, 10, 30, 4, Placement::PLAIN};
const ProgramUnderTest OSTRAND = {
    OSTRAND_BINARY, "Torvenne - OSTRAND - SECTION 3", 600, 300, 150, 150, 10, Placement::PLAIN};
const ProgramUnderTest KELVASH = {
    KELVASH_BINARY, "Torvenne - KELVASH - SECTION 3", 600, 300, 150, 150, 10, Placement::DASHED};

const ProgramUnderTest THREE_PROGRAMS[] = {MIRAVEL, OSTRAND, KELVASH};

// miravel draws once a press and its release are seen; the other two at every release.
inline bool usesPairGesture(const ProgramUnderTest &p) {
    return std::string(p.binary) == MIRAVEL_BINARY;
}

// "miravel", "ostrand" or "kelvash", from the binary's path: for test names and messages.
inline std::string nameOf(const ProgramUnderTest &p) {
    const std::string path = p.binary;
    return path.substr(path.find_last_of('/') + 1);
}
