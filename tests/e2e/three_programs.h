// The three programs as the end-to-end tests see them, for tests that run on each.
#pragma once

#include "fixture.h"
#include "program_fixture.h"

#include <string>

// The built binary with its settings as tests/fixtures/programs.tsv writes them out.
inline ProgramUnderTest programUnderTest(const char *name, const char *binary) {
    const Fixture &settings = fixture("programs.tsv");
    const auto number = [&](const char *column) {
        return std::stoi(fixtureCell(settings, name, column));
    };
    const std::string placement = fixtureCell(settings, name, "placement");
    if (placement != "PLAIN" && placement != "DASHED") {
        throw std::runtime_error(std::string(name) + " has placement " + placement);
    }
    return {binary,
            fixtureCell(settings, name, "title").c_str(),
            number("width"),
            number("height"),
            number("x"),
            number("y"),
            number("point_size"),
            placement == "DASHED" ? Placement::DASHED : Placement::PLAIN};
}

const ProgramUnderTest MIRAVEL = programUnderTest("miravel", MIRAVEL_BINARY);
const ProgramUnderTest OSTRAND = programUnderTest("ostrand", OSTRAND_BINARY);
const ProgramUnderTest KELVASH = programUnderTest("kelvash", KELVASH_BINARY);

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
