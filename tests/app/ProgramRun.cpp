/*
 * Starts a program in a child process, collects what it writes on both outputs and returns that
 * with its exit status. The child applies the setup between fork and exec, so the limits and the
 * umask never touch the test process. The parent reads until both pipes end, and only then waits
 * for the child.
 */
#include "ProgramRun.h"

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tamril::test {

namespace {

// Both pipes are read as they fill: reading one to its end first could leave the child blocked on
// the other, full one, and neither side would go on.
void drain(int fds[2], std::string* outputs[2])
{
    bool open[2] = { true, true };
    while (open[0] || open[1]) {
        pollfd polls[2] = { { fds[0], POLLIN, 0 }, { fds[1], POLLIN, 0 } };
        for (int i = 0; i < 2; ++i)
            if (!open[i])
                polls[i].fd = -1;
        if (poll(polls, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (!open[i] || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            ssize_t got = read(fds[i], buffer, sizeof buffer);
            if (got <= 0)
                open[i] = false;
            else
                outputs[i]->append(buffer, static_cast<size_t>(got));
        }
    }
}

}

ProgramRun runTamril(const std::vector<std::string>& arguments, const ProgramSetup& setup)
{
    return runProgram(TAMRIL_TEST_PROGRAM, arguments, setup);
}

ProgramRun runProgram(std::string program, const std::vector<std::string>& arguments, const ProgramSetup& setup)
{
    std::vector<char*> argv { program.data() };
    std::vector<std::string> copies(arguments);
    for (auto& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        int standardOutput = setup.standardOutput.empty()
            ? out[1]
            : open(setup.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dup2(standardOutput, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (setup.fileSizeLimit) {
            // Ignored, the signal lets the write fail with EFBIG instead of ending the program;
            // the ignoring survives exec.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit { static_cast<rlim_t>(*setup.fileSizeLimit), static_cast<rlim_t>(*setup.fileSizeLimit) };
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.umask)
            umask(*setup.umask);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    // A pipe ends only when no write end is open, so with these still held here drain would never
    // return.
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    int fds[2] = { out[0], err[0] };
    std::string* outputs[2] = { &run.out, &run.err };
    drain(fds, outputs);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A program ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}
