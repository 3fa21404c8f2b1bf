#pragma once

#include <string>
#include <vector>

namespace tamril::test {

// What the built `tamril` printed and returned for a command line.
struct ProgramRun {
    int exitCode { -1 };
    std::string out;
    std::string err;
};

// Runs TAMRIL_TEST_BINARY_DIR/tamril with the arguments, without a shell, and waits for it.
ProgramRun runTamril(const std::vector<std::string>& arguments);
// Any program, found on PATH when its name has no slash.
ProgramRun runProgram(std::string program, const std::vector<std::string>& arguments);

}
