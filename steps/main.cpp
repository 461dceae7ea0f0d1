// torvenne-steps: every step of the line, circle or ellipse rasteriser, printed as a table in
// a terminal (usage in steps/steps_command.cpp). It draws nothing and needs no display.

#include "steps/check_command.h"
#include "steps/steps_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) {
        return checkCommand(argc - 2, argv + 2, stdout, stderr);
    }
    StepsRequest request;
    std::string error;
    if (!parseStepsArguments(argc - 1, argv + 1, request, error)) {
        std::fprintf(stderr, "torvenne-steps: %s\n%s", error.c_str(), STEPS_USAGE);
        return 2;
    }
    int writeError;
    if (request.help || request.version) {
        errno = 0;
        const bool written = std::fputs(request.help ? STEPS_USAGE : STEPS_VERSION, stdout) >= 0 &&
                             std::fflush(stdout) == 0;
        writeError = written ? 0 : errno ? errno : EIO;
    } else {
        writeError = printSteps(request, stdout);
    }
    // A reader that stops early (`| head`) is no error to report: SIGPIPE ends the command
    // quietly by default, and where SIGPIPE is ignored EPIPE ends it here just as quietly.
    if (writeError && writeError != EPIPE) {
        std::fprintf(stderr, "torvenne-steps: write error: %s\n", std::strerror(writeError));
    }
    return writeError ? 1 : 0;
}
