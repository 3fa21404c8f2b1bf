#include "store/DatabaseLock.h"

#include "store/StoreMessages.h"

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace tamril {

namespace {

// SQLite's unix locks are POSIX record locks on bytes past the first gigabyte of the file:
// one pending byte, one reserved byte, then the readers' range.
constexpr off_t pendingByte = 0x40000000;
constexpr off_t reservedByte = pendingByte + 1;
constexpr off_t sharedFirst = pendingByte + 2;
constexpr off_t sharedSize = 510;

// The first lock of another process that the probe would conflict with.
std::optional<struct flock> conflicting(int fd, short type, off_t start, off_t length)
{
    struct flock probe {};
    probe.l_type = type;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK || probe.l_pid <= 0)
        return std::nullopt;
    return probe;
}

std::optional<std::string> holder(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    // The strongest lock first: a writer also holds the weaker ones on its way up.
    struct Probe {
        short type;
        off_t start;
        off_t length;
        const char* kind;
    };
    const Probe probes[] = {
        { F_RDLCK, sharedFirst, sharedSize, "its exclusive lock" },
        { F_WRLCK, pendingByte, 1, "its pending lock" },
        { F_WRLCK, reservedByte, 1, "its write lock" },
        { F_WRLCK, sharedFirst, sharedSize, "a read lock" },
    };
    std::optional<std::string> found;
    for (const auto& probe : probes) {
        if (auto lock = conflicting(fd, probe.type, probe.start, probe.length)) {
            std::string name;
            std::ifstream comm("/proc/" + std::to_string(lock->l_pid) + "/comm");
            std::getline(comm, name);
            found = StoreMessages::holder(static_cast<long>(lock->l_pid), name, probe.kind);
            break;
        }
    }
    ::close(fd);
    return found;
}

}

std::string DatabaseLock::lockedMessage(const std::filesystem::path& path, int waitedMs)
{
    char waited[32];
    std::snprintf(waited, sizeof waited, "%g", waitedMs / 1000.0);
    auto by = holder(path);
    return StoreMessages::locked(path, by.value_or(""), waited);
}

bool DatabaseLock::isBusy(int rc)
{
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

}
