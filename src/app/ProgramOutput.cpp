#include "app/ProgramOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamril {

namespace {

// Why a write to the standard output failed, the first time it did.
int standardOutputError = 0;

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        ssize_t put = ::write(fd, content.data(), content.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        content.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

Error failure(const std::filesystem::path& file)
{
    return Error { 0, "can't write " + file.string() + ": " + std::strerror(errno) };
}

Result<void> writeInPlace(const std::filesystem::path& file, std::string_view content)
{
    int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || !writeAll(fd, content)) {
        Error error = failure(file);
        if (fd >= 0)
            ::close(fd);
        return error;
    }
    if (::close(fd) != 0)
        return failure(file);
    return {};
}

// A new file beside `target`, made as open() makes any file, so the umask applies (mkstemp
// would make it 0600 whatever the umask is, and reading the umask means changing it).
int createTemporary(const std::filesystem::path& target, std::string& path)
{
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%d.%08x", static_cast<int>(::getpid()), random());
        path = (folder / ("." + target.filename().string() + suffix)).string();
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}

Result<void> ProgramOutput::writeFile(const std::filesystem::path& file, std::string_view content)
{
    struct stat existing {};
    bool exists = ::stat(file.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return writeInPlace(file, content);

    // A link is followed, so that the file it names is replaced and the link kept.
    std::error_code ignored;
    std::filesystem::path target = exists ? std::filesystem::canonical(file, ignored) : file;
    if (target.empty())
        target = file;
    std::string temporary;
    int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failure(file);
    // A file written anew keeps the permissions it had.
    bool written = (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && writeAll(fd, content)
        && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    written = written && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        Error error = failure(file);
        ::unlink(temporary.c_str());
        return error;
    }
    return {};
}

void ProgramOutput::print(std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && standardOutputError == 0)
        standardOutputError = errno;
}

int ProgramOutput::closeStandardOutput(int status)
{
    errno = 0;
    bool lost = std::fflush(stdout) != 0;
    int lostError = standardOutputError ? standardOutputError : errno;
    lost = lost || std::ferror(stdout);
    // Closing reports what the last write-back did not (a file on NFS, for one).
    if (std::fclose(stdout) != 0 && !lost) {
        lost = true;
        lostError = errno;
    }
    if (!lost)
        return status;
    std::fprintf(stderr, "tamril: can't write the output: %s\n",
        lostError ? std::strerror(lostError) : "the standard output refused it");
    return status == 0 ? 1 : status;
}

}
