#include "store/WorkingCopy.h"

#include "store/DatabaseLock.h"
#include "store/Migrations.h"
#include "store/Notices.h"
#include "store/Salvage.h"
#include "store/StoreMessages.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamril {

namespace fs = std::filesystem;

namespace {

// SQLite keeps a rollback journal or WAL beside the file; a stale one must never be applied
// to a different database put in place under the same name.
constexpr const char* companionSuffixes[] = { "-journal", "-wal", "-shm" };

// Without these the statements of the screens can't work: the copy is not one of this system's.
constexpr const char* requiredTables[] = { "tStates", "tTimes", "tSelectedStates", "tSetting", "vTimes" };


// What the statements of this version read, once the migrations have run, and can't do
// without: a setting that its readers take as its default when missing (the Ramadan day
// adjustment, the two later warnings) is not listed.
struct Needed {
    const char* name;
    std::array<const char*, 8> columns;
};
constexpr Needed needed[] = {
    { "tStates", { "StateID", "Name", "ParentID", "IsCenter" } },
    { "tSelectedStates", { "StateID", "Ordering" } },
    { "tTimes", { "StateID", "Date", "T1", "T2", "T3", "T4", "T5", "T6" } },
    { "vTimes", { "StateID", "Date", "T1", "T2", "T3", "T4", "T5", "T6" } },
    { "tSetting", { "Item0", "Item1", "Item2", "Item3", "Item4" } },
    { "tCoordinates", { "StateID", "Latitude", "Longitude" } },
};

fs::path withSuffix(const fs::path& path, const std::string& suffix)
{
    return path.string() + suffix;
}

std::string timestamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool fileExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// "<name>.broken-<date>-<time>", with a counter when that name is taken.
fs::path asideName(const fs::path& path)
{
    std::string suffix = ".broken-" + timestamp();
    for (int n = 1; fileExists(withSuffix(path, suffix)) || fileExists(withSuffix(path, suffix + "-journal")); ++n)
        suffix = ".broken-" + timestamp() + "-" + std::to_string(n);
    return withSuffix(path, suffix);
}

// Read, not set and restored with umask(2): another thread may create a file meanwhile.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// A set-aside copy keeps the user's data, so it is no more open to others than the umask lets
// a new file be; one a user made narrower stays so.
void narrowToUmask(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::chmod(path.c_str(), info.st_mode & 07777 & ~currentUmask());
}

void moveCompanions(const fs::path& path, const fs::path& aside)
{
    for (const char* companion : companionSuffixes) {
        auto from = withSuffix(path, companion);
        if (!fileExists(from))
            continue;
        if (::rename(from.c_str(), withSuffix(aside, companion).c_str()) != 0)
            Notices::post(StoreMessages::notSetAside(from, std::strerror(errno)));
        else
            narrowToUmask(withSuffix(aside, companion));
    }
}

bool copyBytes(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

// A copy being made: locked while its maker lives, so a later start can tell a killed start's
// leftover from the copy of a start running beside it. Removed unless linked into place.
class Temporary {
public:
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    // Not mkstemp, which makes the file 0600 whatever the umask: the working copy takes the
    // mode that the user's umask gives any new file of theirs.
    explicit Temporary(const fs::path& folder, const std::string& fileName)
    {
        static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            std::string name = "." + fileName + ".";
            for (int i = 0; i < 6; ++i)
                name += letters[random() % (sizeof letters - 1)];
            m_path = folder / name;
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            m_path.clear();
            return;
        }
        ::flock(m_fd, LOCK_EX);
    }
    ~Temporary()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_path.c_str());
        for (const char* companion : companionSuffixes)
            ::unlink(withSuffix(m_path, companion).c_str());
        ::close(m_fd);
    }
    int fd() const { return m_fd; }
    const fs::path& path() const { return m_path; }

private:
    int m_fd { -1 };
    fs::path m_path;
};

}

WorkingCopy::WorkingCopy(fs::path dbPath, fs::path shippedPath)
    : m_dbPath(std::move(dbPath))
    , m_shippedPath(std::move(shippedPath))
{
}

std::optional<std::string> WorkingCopy::fileProblem(const fs::path& path)
{
    // The unix file system of SQLite refuses longer names, with nothing but "unable to open".
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    size_t longest = vfs ? static_cast<size_t>(vfs->mxPathname) : 512;
    auto absolute = path.is_absolute() ? path.string() : (fs::current_path() / path).string();
    if (absolute.size() >= longest)
        return StoreMessages::pathTooLong(absolute.size(), longest - 1);
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    struct stat target = link;
    if (S_ISLNK(link.st_mode) && ::stat(path.c_str(), &target) != 0) {
        std::error_code error;
        auto to = fs::read_symlink(path, error);
        if (errno == ENOENT)
            return StoreMessages::danglingLink(to);
        return std::string(std::strerror(errno));
    }
    if (S_ISDIR(target.st_mode))
        return StoreMessages::folder();
    if (S_ISFIFO(target.st_mode))
        return StoreMessages::pipe();
    if (!S_ISREG(target.st_mode))
        return StoreMessages::device();
    if (::access(path.c_str(), R_OK) != 0)
        return StoreMessages::unreadableFile(std::strerror(errno));
    // A file that can be read but not written still answers every query: only changes fail.
    return std::nullopt;
}

std::string WorkingCopy::describeProblem(const fs::path& path, const std::string& problem)
{
    return StoreMessages::cannotUse(path, problem);
}

bool WorkingCopy::putInPlace()
{
    std::error_code error;
    fs::create_directories(m_dbPath.parent_path(), error);
    if (error) {
        Notices::post(StoreMessages::noFolder(m_dbPath.parent_path(), error.message()));
        return false;
    }
    removeStaleTemporaries();
    if (auto problem = fileProblem(m_dbPath)) {
        Notices::post(StoreMessages::unusable(m_dbPath, *problem));
        return false;
    }
    if (fileExists(m_dbPath)) {
        const Usability found = isUsable();
        switch (found.state) {
        case State::broken:
            return replace(found.why);
        case State::locked:
            // Waited for by the first statement, once, instead of here and again there.
            m_deferred = true;
            return true;
        case State::usable:
            break;
        }
        Outcome outcome = bringUpToDate();
        m_deferred = outcome == Outcome::locked;
        return outcome != Outcome::unusable;
    }
    for (const char* companion : companionSuffixes) {
        if (fileExists(withSuffix(m_dbPath, companion))) {
            moveCompanions(m_dbPath, asideName(m_dbPath));
            break;
        }
    }
    Temporary temporary(m_dbPath.parent_path(), m_dbPath.filename().string());
    if (!copyShipped(temporary.fd()))
        return missing();
    std::string repairs;
    // A copy set aside by a start that could not replace it (the disk was full, say) holds what
    // the user made: carried over before the fresh copy takes its place.
    (void)migrate(temporary.path(), repairs);
    std::optional<fs::path> from;
    Salvage::Report report;
    for (const auto& aside : setAsideCopies()) {
        report = Salvage::carry(aside, temporary.path());
        if (report.failed) {
            Notices::post(StoreMessages::notRestored(aside, m_dbPath, report.failure));
            return missing();
        }
        if (report.readable) {
            from = aside;
            break;
        }
    }
    // link, not rename: a working copy that another process put in place meanwhile is kept.
    if (::link(temporary.path().c_str(), m_dbPath.c_str()) != 0) {
        bool taken = errno == EEXIST;
        if (taken || ::rename(temporary.path().c_str(), m_dbPath.c_str()) != 0) {
            if (taken)
                return true;
            Notices::post(StoreMessages::notPutInPlace(m_dbPath, std::strerror(errno)));
            return missing();
        }
    }
    if (from)
        Notices::post(StoreMessages::putInPlaceFrom(m_dbPath, *from, report));
    return true;
}

// The copies set aside beside the working copy, the newest first.
// Set-up said why there is no working copy: a statement must not say it again with a cause
// of its own ("it is missing").
bool WorkingCopy::missing()
{
    m_saidWhyMissing = true;
    return false;
}

std::vector<fs::path> WorkingCopy::setAsideCopies() const
{
    auto prefix = m_dbPath.filename().string() + ".broken-";
    std::vector<std::pair<std::int64_t, fs::path>> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_dbPath.parent_path(), error)) {
        auto name = entry.path().filename().string();
        if (!name.starts_with(prefix)
            || std::any_of(std::begin(companionSuffixes), std::end(companionSuffixes),
                [&](const char* suffix) { return name.ends_with(suffix); }))
            continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            found.emplace_back(static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec,
                entry.path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<fs::path> paths;
    for (auto& [stamp, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

// A copy that lacks what this version's statements need is damaged, like one SQLite rejects:
// statements on it would fail at every start, or read a missing setting as off.
WorkingCopy::Outcome WorkingCopy::bringUpToDate()
{
    std::string repairs;
    auto migrated = migrate(m_dbPath, repairs);
    if (migrated && *migrated == Outcome::locked)
        return Outcome::locked;
    if (auto missing = lacking())
        return replace(*missing) ? Outcome::ready : Outcome::unusable;
    if (!migrated)
        Notices::post(StoreMessages::notUpToDate(m_dbPath, migrated.error().message));
    else if (!repairs.empty())
        Notices::post(StoreMessages::versionRepaired(m_dbPath, repairs));
    return Outcome::ready;
}

// A working copy of an earlier version keeps the user's rows and gains what this version adds.
// A file already at this version is only read: no write lock is asked for.
Result<WorkingCopy::Outcome> WorkingCopy::migrate(const fs::path& path, std::string& repairs) const
{
    sqlite3* db = nullptr;
    Result<Outcome> outcome = Outcome::ready;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, DatabaseLock::waitMs);
        if (auto failed = Migrations::migrate(db, Migrations::steps(), &repairs)) {
            const int code = sqlite3_extended_errcode(db);
            if (DatabaseLock::isBusy(code))
                outcome = Outcome::locked;
            else
                outcome = Error { code, *failed };
        }
    }
    sqlite3_close(db);
    return outcome;
}

namespace {

std::vector<std::string> column(sqlite3* db, const char* sql, const std::string& parameter = {})
{
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        if (!parameter.empty())
            sqlite3_bind_text(statement, 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    return values;
}

}

// What a copy brought up to date must have: each table and view with the columns that this
// version's statements read, and the settings row. Nothing when nothing is missing, or when the
// schema can't be read (locked, say), which is no proof.
std::optional<std::string> WorkingCopy::lacking() const
{
    sqlite3* copy = nullptr;
    std::optional<std::string> missing;
    if (sqlite3_open_v2(m_dbPath.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(copy, DatabaseLock::waitMs);
        auto have = column(copy, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')");
        for (const auto& table : have.empty() ? std::span<const Needed> {} : std::span(needed)) {
            if (std::find(have.begin(), have.end(), table.name) == have.end()) {
                missing = StoreMessages::lacksTable(table.name);
                break;
            }
            auto its = column(copy, "SELECT name FROM pragma_table_info(?)", table.name);
            for (const char* name : table.columns)
                if (name && std::find(its.begin(), its.end(), name) == its.end())
                    missing = StoreMessages::lacksColumn(name, table.name);
            if (missing)
                break;
        }
        if (!missing && !have.empty() && column(copy, "SELECT COUNT(*) FROM tSetting") == std::vector<std::string> { "0" })
            missing = StoreMessages::noSettingsRow();
    }
    sqlite3_close(copy);
    return missing;
}

bool WorkingCopy::replaceDamaged()
{
    return replace(StoreMessages::damagedWhileReading());
}

// Only a file that SQLite positively rejects, or that lacks a table of this system, counts as
// broken: a busy or unreadable file may well be a good working copy, and is left alone.
// Read-write, because a read-only connection refuses to play back a leftover journal.
// Not waited for when locked: the first statement waits, once.
WorkingCopy::Usability WorkingCopy::isUsable() const
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Usability usable;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        std::string names;
        for (const char* table : requiredTables)
            names += std::string(names.empty() ? "'" : ", '") + table + "'";
        rc = sqlite3_prepare_v2(db, ("SELECT name FROM sqlite_master WHERE name IN (" + names + ")").c_str(), -1,
            &statement, nullptr);
        int found = 0;
        std::string missing;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                ++found;
        }
        if (rc == SQLITE_DONE && found < static_cast<int>(std::size(requiredTables))) {
            usable.state = State::broken;
            usable.why = StoreMessages::lacksTables();
        } else if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
            usable.state = State::broken;
            usable.why = sqlite3_errmsg(db);
        } else if (DatabaseLock::isBusy(rc)) {
            usable.state = State::locked;
        }
        sqlite3_finalize(statement);
    } else if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        usable.state = State::broken;
        usable.why = sqlite3_errstr(rc);
    }
    sqlite3_close(db);
    return usable;
}

// The fresh copy is made and filled beside the broken one, which is then set aside and replaced
// in one rename: killed at any moment, a start finds either the broken copy or the new one.
bool WorkingCopy::replace(const std::string& why)
{
    auto folder = m_dbPath.parent_path();
    Temporary temporary(folder, m_dbPath.filename().string());
    bool copied = fileExists(m_shippedPath) && copyShipped(temporary.fd());
    Salvage::Report report;
    if (copied) {
        // The user's rows go into this version's tables, whatever version the shipped file has.
        std::string repairs;
        (void)migrate(temporary.path(), repairs);
        report = Salvage::carry(m_dbPath, temporary.path());
        // A fresh copy without what could be read must not take its place: the copy is set
        // aside all the same, and the next start carries from it.
        copied = !report.failed;
    }
    auto aside = asideName(m_dbPath);
    moveCompanions(m_dbPath, aside);
    bool ok = false;
    if (::link(m_dbPath.c_str(), aside.c_str()) == 0) {
        ok = !copied || ::rename(temporary.path().c_str(), m_dbPath.c_str()) == 0;
        if (!copied)
            ::unlink(m_dbPath.c_str());
    } else if (::rename(m_dbPath.c_str(), aside.c_str()) == 0) {
        // No hard links here: a moment without a working copy can't be avoided.
        ok = !copied || ::rename(temporary.path().c_str(), m_dbPath.c_str()) == 0;
    }
    if (!fileExists(aside)) {
        Notices::post(StoreMessages::brokenNotSetAside(m_dbPath, why, std::strerror(errno)));
        return false;
    }
    narrowToUmask(aside);
    if (!copied) {
        Notices::post(StoreMessages::brokenNotReplaced(m_dbPath, why, aside,
            report.failed                 ? report.failure
                : fileExists(m_shippedPath) ? ""
                                            : StoreMessages::noShippedCopyAt(m_shippedPath)));
        return missing();
    }
    Notices::post(StoreMessages::brokenReplaced(m_dbPath, why, aside, report, !ok));
    return ok;
}

bool WorkingCopy::copyShipped(int to)
{
    int from = ::open(m_shippedPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        Notices::post(StoreMessages::noShippedCopy(m_shippedPath, std::strerror(errno)));
        return missing();
    }
    bool ok = to >= 0 && copyBytes(from, to) && ::fsync(to) == 0;
    int cause = errno;
    ::close(from);
    if (!ok) {
        auto folder = m_dbPath.parent_path();
        Notices::post(StoreMessages::notCopied(m_shippedPath, folder, m_dbPath, std::strerror(cause)));
    }
    return ok;
}

// A start killed while copying leaves its temporary copy, which no one else will remove; one
// that is still locked belongs to a start running now.
void WorkingCopy::removeStaleTemporaries() const
{
    auto prefix = "." + m_dbPath.filename().string() + ".";
    std::error_code error;
    std::vector<fs::path> companions;
    for (const auto& entry : fs::directory_iterator(m_dbPath.parent_path(), error)) {
        auto name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() < prefix.size() + 6)
            continue;
        // A killed salvage leaves the journal of its temporary copy too.
        auto rest = name.substr(prefix.size() + 6);
        if (std::find(std::begin(companionSuffixes), std::end(companionSuffixes), rest) != std::end(companionSuffixes)) {
            companions.push_back(entry.path());
            continue;
        }
        if (!rest.empty())
            continue;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
    // Kept only while their temporary copy is (its start still running).
    for (const auto& companion : companions) {
        auto name = companion.string();
        for (const char* suffix : companionSuffixes)
            if (name.ends_with(suffix))
                name.resize(name.size() - std::strlen(suffix));
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 && ::lstat(companion.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(companion.c_str());
    }
}

}
