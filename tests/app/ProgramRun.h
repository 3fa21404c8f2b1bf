#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tamril::test {

// What the built `tamril` printed and returned for a command line.
struct ProgramRun {
    int exitCode { -1 };
    std::string out;
    std::string err;
};

// How the child is started, beyond its arguments.
struct ProgramSetup {
    std::string standardOutput;           // a file for the standard output (such as /dev/full) instead of `out`
    std::optional<long> fileSizeLimit;    // bytes: a write past it fails (EFBIG), as on a disk that is full
    std::optional<mode_t> umask;
};

// Runs the test build of the program (TAMRIL_TEST_PROGRAM) with the arguments, without a shell, and waits for it.
ProgramRun runTamril(const std::vector<std::string>& arguments, const ProgramSetup& setup = {});
// Any program, found on PATH when its name has no slash.
ProgramRun runProgram(std::string program, const std::vector<std::string>& arguments, const ProgramSetup& setup = {});

}
