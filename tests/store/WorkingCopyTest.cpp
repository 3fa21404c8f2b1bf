#include "store/Migrations.h"
#include "store/MyDB.h"
#include "store/Notices.h"
#include "store/WorkingCopy.h"

#include "StoreFixture.h"
#include "base/ResultPrinting.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamril {
namespace {

namespace fs = std::filesystem;
using test::TemporaryDirectory;

constexpr const char* schema = R"sql(
    CREATE TABLE tStates(StateID INTEGER PRIMARY KEY, Name TEXT NOT NULL, ParentID INTEGER, IsCenter INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE tSelectedStates(StateID INTEGER PRIMARY KEY, Ordering INTEGER);
    CREATE TABLE tTimes(StateID INTEGER, Date INTEGER, T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, T7 TEXT, T8 TEXT, PRIMARY KEY(StateID, Date)) WITHOUT ROWID;
    CREATE TABLE tSetting(Item0 INTEGER, Item1 INTEGER, Item2 INTEGER, Item3 INTEGER, Item4 INTEGER);
    CREATE VIEW vTimes AS SELECT * FROM tTimes;
    INSERT INTO tSetting VALUES (1, 1, 1, 0, 0);
    INSERT INTO tStates VALUES (1, 'تهران', NULL, 0), (2, 'اصفهان', NULL, 0), (30, 'تهران', 1, 1), (31, 'اصفهان', 2, 1);
    -- A year of days for each centre: enough pages that damage to one leaves the others readable.
    WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 399)
    INSERT INTO tTimes SELECT c, 14050101 + n, '5:10', '6:40', '12:05', '17:30', '17:50', '23:20', '5:11',
        'day-' || c || '-' || (14050101 + n) FROM d, (SELECT 30 AS c UNION SELECT 31);
)sql";

// What the user made: a created city with its offsets, another by its place, three selected
// cities and settings.
constexpr const char* usersRows = R"sql(
    INSERT INTO tStates VALUES (63, 'ده نو', 1, 0);
    INSERT INTO tTimes VALUES (63, 14000101, '5', '-3', '0', '2', '1', '-1', NULL, NULL);
    INSERT INTO tStates VALUES (64, 'کوه', 2, 0);
    INSERT INTO tCoordinates(StateID, Latitude, Longitude) VALUES (64, 32.5, 51.75);
    INSERT INTO tSelectedStates VALUES (30, 1), (63, 2), (31, 3);
    UPDATE tSetting SET Item0 = 0, Item1 = 1, Item2 = 0, Item3 = 15, Item4 = 20;
)sql";

std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Where the page holding `text` starts.
size_t pageHolding(const std::string& bytes, const std::string& text)
{
    auto at = bytes.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return at / 4096 * 4096;
}

struct Outcome {
    std::string selection; // StateID:Ordering in the fresh copy
    std::string cities;    // created cities with their offsets
    std::string settings;
    std::string places;    // cities given by their coordinates
    std::string told;      // the notices' texts
    std::string persian;
    bool failed { false };
    std::vector<std::string> files;
    std::string probe;     // what the probe statement read, or its error
};

class WorkingCopyTest : public ::testing::Test {
protected:
    fs::path documents() const { return m_dir.path() / "Documents"; }
    fs::path resources() const { return m_dir.path() / "resources"; }
    fs::path workingCopy() const { return documents() / "Icons"; }
    void SetUp() override
    {
        fs::create_directories(resources());
        fs::create_directories(documents());
        test::makeDatabase(resources() / "Icons", schema);
        Notices::reset();
    }
    void makeUsersCopy() const
    {
        fs::copy_file(resources() / "Icons", workingCopy());
        // At the current version, so that the start changes nothing in it before it is judged.
        sqlite3* db = nullptr;
        sqlite3_open(workingCopy().c_str(), &db);
        EXPECT_EQ(Migrations::migrate(db), std::nullopt);
        sqlite3_close(db);
        test::makeDatabase(workingCopy(), usersRows);
    }
    Outcome start(const std::string& probe = "") const
    {
        Outcome outcome;
        testing::internal::CaptureStderr();
        MyDB db(documents(), resources());
        if (!probe.empty()) {
            auto probed = db.ExecuteScaler(probe);
            outcome.probe = probed ? probed->value_or("") : "error: " + probed.error().message;
        }
        testing::internal::GetCapturedStderr();
        for (const auto& notice : Notices::take()) {
            outcome.told += notice.text + "\n";
            outcome.persian += notice.persianText + "\n";
        }
        outcome.failed = Notices::anyFailure();
        auto path = workingCopy();
        outcome.files = filesIn(documents());
        // Opening a named pipe to read would wait for a writer.
        if (!fs::is_regular_file(path))
            return outcome;
        outcome.selection = test::scalar(path,
            "SELECT GROUP_CONCAT(StateID || ':' || Ordering) FROM (SELECT * FROM tSelectedStates ORDER BY Ordering)");
        outcome.cities = test::scalar(path,
            "SELECT GROUP_CONCAT(Name || COALESCE(' ' || T1 || ',' || T2 || ',' || T3 || ',' || T4 || ',' || T5 || ',' || T6, '')) "
            "FROM tStates LEFT JOIN tTimes USING (StateID) WHERE StateID > 31 AND (Date = 14000101 OR Date IS NULL)");
        outcome.settings = test::scalar(path, "SELECT Item0 || Item1 || Item2 || ',' || Item3 || ',' || Item4 FROM tSetting");
        outcome.places = test::scalar(path, "SELECT GROUP_CONCAT(StateID || ':' || Latitude || ',' || Longitude) FROM tCoordinates");
        return outcome;
    }
    // The same as someone other than root, for whom a file's mode counts.
    Outcome startAsNobody() const
    {
        if (geteuid() != 0)
            return start();
        for (const auto& dir : { m_dir.path(), documents(), resources() })
            fs::permissions(dir, fs::perms::all);
        return startInChild("", [] { return setgid(65534) == 0 && setuid(65534) == 0; });
    }
    // The same on a disk that holds no more than `bytes` a file: writes past them fail as on a
    // full disk (EFBIG, where a full disk gives ENOSPC).
    Outcome startOnAFullDisk(rlim_t bytes, const std::string& probe = "") const
    {
        return startInChild(probe, [bytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit { bytes, bytes };
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        });
    }
    // In a child process that `prepare` has changed first.
    Outcome startInChild(const std::string& probe, const std::function<bool()>& prepare) const
    {
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            if (!prepare())
                _exit(2);
            Outcome outcome = start(probe);
            std::string text = outcome.told + '\x1e' + (outcome.failed ? "1" : "0") + '\x1e' + outcome.settings;
            for (const auto& name : outcome.files)
                text += '\x1e' + name;
            ssize_t written = write(pipeEnds[1], text.data(), text.size());
            _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 3);
        }
        close(pipeEnds[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        Outcome outcome;
        std::vector<std::string> parts;
        for (size_t from = 0;;) {
            auto to = text.find('\x1e', from);
            parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
            if (to == std::string::npos)
                break;
            from = to + 1;
        }
        outcome.told = parts[0];
        outcome.failed = parts.size() > 1 && parts[1] == "1";
        outcome.settings = parts.size() > 2 ? parts[2] : "";
        outcome.files.assign(parts.begin() + std::min<size_t>(3, parts.size()), parts.end());
        return outcome;
    }

    TemporaryDirectory m_dir;
};

TEST_F(WorkingCopyTest, WhatTheUserMadeIsCarriedOutOfABrokenCopy)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        // A statement run after the start: damage inside a page is found only when it is read.
        const char* probe;
        const char* selection;
        const char* cities;
        const char* settings;
        const char* places;
        std::vector<const char*> told;
    };
    const char* everything = "Restored: 3 selected cities, 2 created cities (ده نو, کوه), the reminder settings.";
    const Case cases[] = {
        { "header overwritten",
            [](const fs::path& p) {
                std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
                file.write("\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB", 16);
            },
            "", "30:1,63:2,31:3", "ده نو 5,-3,0,2,1,-1,کوه", "010,15,20", "64:32.5,51.75",
            { everything, "file is not a database" } },
        { "tStates dropped", [](const fs::path& p) { test::makeDatabase(p, "DROP TABLE tStates;"); }, "", "30:1,31:3",
            "<null>", "010,15,20", "<null>",
            { "Restored: 2 selected cities, the reminder settings.", "Could not be read: created cities (its table is missing)",
                "Not restored: 1 selected city whose city was lost." } },
        { "file cut in half",
            [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); },
            "", "30:1,63:2,31:3", "ده نو,کوه", "010,15,20", "<null>",
            { everything, "Could not be read: the offsets of created cities, the places of created cities.",
                "Not restored: ده نو without its offsets or place, کوه without its offsets or place." } },
        { "random bytes on a data page",
            [](const fs::path& p) {
                auto bytes = test::readFile(p);
                auto page = pageHolding(bytes, "day-30-14050201");
                std::mt19937 random(13);
                for (size_t i = 0; i < 4096; ++i)
                    bytes[page + i] = static_cast<char>(random());
                test::writeFile(p, bytes);
            },
            "SELECT T1 FROM vTimes WHERE StateID = 30 AND Date = 14050201", "30:1,63:2,31:3", "ده نو 5,-3,0,2,1,-1,کوه",
            "010,15,20", "64:32.5,51.75", { everything, "found it damaged while reading" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(documents());
        fs::create_directories(documents());
        Notices::reset();
        makeUsersCopy();
        c.damage(workingCopy());
        auto damaged = test::readFile(workingCopy());

        Outcome outcome = start(c.probe);
        EXPECT_EQ(outcome.selection, c.selection);
        EXPECT_EQ(outcome.cities, c.cities);
        EXPECT_EQ(outcome.settings, c.settings);
        EXPECT_EQ(outcome.places, c.places);
        for (const char* text : c.told)
            EXPECT_NE(outcome.told.find(text), std::string::npos) << text << "\nin: " << outcome.told;
        EXPECT_EQ(std::count(outcome.told.begin(), outcome.told.end(), '\n'), 1) << "told once: " << outcome.told;
        EXPECT_NE(outcome.told.find("set aside as " + workingCopy().string() + ".broken-"), std::string::npos);
        EXPECT_NE(outcome.persian.find("بازیابی شد"), std::string::npos) << outcome.persian;
        EXPECT_FALSE(outcome.failed);
        if (*c.probe) {
            EXPECT_EQ(outcome.probe, "5:10");
        }
        // The broken copy is kept as it was; no temporary copy is left.
        ASSERT_EQ(outcome.files.size(), 2u);
        EXPECT_TRUE(outcome.files[1].starts_with("Icons.broken-")) << outcome.files[1];
        EXPECT_TRUE(test::readFile(documents() / outcome.files[1]) == damaged) << "the broken copy was changed";
    }
}

TEST_F(WorkingCopyTest, AFileSQLiteCannotBeGivenIsLeftAloneAndNamed)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* cause;
    };
    const Case cases[] = {
        { "a directory in its place", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder, not a file" },
        { "a named pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, "it is a named pipe (FIFO), not a file" },
        { "a dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); },
            "it is a link to " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(documents());
        fs::create_directories(documents());
        Notices::reset();
        c.make(workingCopy());
        Outcome outcome = start("SELECT COUNT(*) FROM tStates");
        EXPECT_NE(outcome.told.find("cannot use the database " + workingCopy().string() + ": " + c.cause),
            std::string::npos)
            << outcome.told;
        EXPECT_NE(outcome.persian.find(workingCopy().string()), std::string::npos);
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.files, std::vector<std::string> { "Icons" }) << "set aside or replaced";
        EXPECT_NE(outcome.probe.find("error: cannot use the database " + workingCopy().string()), std::string::npos)
            << outcome.probe;
    }
}

TEST_F(WorkingCopyTest, AnUnreadableFileIsLeftAloneAndNamed)
{
    makeUsersCopy();
    fs::permissions(workingCopy(), fs::perms::none);
    Outcome outcome = startAsNobody();
    EXPECT_NE(outcome.told.find("cannot use the database " + workingCopy().string() + ": it cannot be read (Permission denied)"),
        std::string::npos)
        << outcome.told;
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.files, std::vector<std::string> { "Icons" });
    fs::permissions(workingCopy(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::scalar(workingCopy(), "SELECT Item3 FROM tSetting"), "15") << "the user's file was changed";
}

TEST_F(WorkingCopyTest, APathLongerThanSQLiteAcceptsIsNamed)
{
    auto deep = documents() / std::string(200, 'a') / std::string(200, 'b') / std::string(200, 'c');
    testing::internal::CaptureStderr();
    MyDB db(deep, resources());
    testing::internal::GetCapturedStderr();
    auto notices = Notices::take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("cannot use the database " + (deep / "Icons").string() + ": its path is "),
        std::string::npos)
        << notices[0].text;
    EXPECT_TRUE(notices[0].failed);
    EXPECT_FALSE(db.ExecuteScaler("SELECT COUNT(*) FROM tStates"));
}

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The working copy and a set-aside one hold the user's data: no more open than their umask says.
TEST_F(WorkingCopyTest, CopiesFollowTheUmask)
{
    struct Case {
        mode_t umask;
        mode_t expected;
    };
    for (const Case c : { Case { 077, 0600 }, Case { 022, 0644 }, Case { 027, 0640 } }) {
        SCOPED_TRACE(c.umask);
        fs::remove_all(documents());
        fs::create_directories(documents());
        Notices::reset();
        mode_t before = ::umask(c.umask);
        start();
        EXPECT_EQ(modeOf(workingCopy()), c.expected) << "a fresh copy";

        // A copy an earlier version left open to all, then found broken.
        fs::permissions(workingCopy(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                | fs::perms::others_read);
        test::writeFile(workingCopy(), std::string(8192, 'x'));
        Outcome outcome = start();
        ::umask(before);
        ASSERT_EQ(outcome.files.size(), 2u) << outcome.told;
        EXPECT_EQ(modeOf(documents() / outcome.files[1]), c.expected & 0644) << "the set-aside copy";
        EXPECT_EQ(modeOf(workingCopy()), c.expected) << "its replacement";
    }
}

// Another process holding the database's lock, as the sqlite3 shell does after BEGIN EXCLUSIVE.
class OtherProcessLock {
public:
    OtherProcessLock(const fs::path& path, const char* begin)
    {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            sqlite3* db = nullptr;
            char done = sqlite3_open(path.c_str(), &db) == SQLITE_OK
                    && sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK
                ? 'y'
                : 'n';
            if (write(ends[1], &done, 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        close(ends[1]);
        char done = 0;
        EXPECT_EQ(read(ends[0], &done, 1), 1);
        EXPECT_EQ(done, 'y');
        close(ends[0]);
    }
    ~OtherProcessLock() { release(); }
    void release()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid { -1 };
};

// A file already up to date needs no write lock at start; a held lock is waited for once, by
// the first statement, and named with its holder.
TEST_F(WorkingCopyTest, AHeldLockIsWaitedForOnceAndNamed)
{
    makeUsersCopy();
    struct Case {
        const char* begin;
        const char* lock; // what the message says is held, or nothing when statements succeed
    };
    for (const Case c : { Case { "BEGIN IMMEDIATE", nullptr }, Case { "BEGIN EXCLUSIVE", "holds its exclusive lock" } }) {
        SCOPED_TRACE(c.begin);
        Notices::reset();
        OtherProcessLock other(workingCopy(), c.begin);
        testing::internal::CaptureStderr();
        MyDB db(documents(), resources());
        auto settings = db.ExecuteScaler("SELECT Item3 FROM tSetting");
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told.find("up to date"), std::string::npos) << told;
        if (!c.lock) {
            EXPECT_EQ(settings, "15");
            EXPECT_EQ(told, "");
            continue;
        }
        EXPECT_FALSE(settings);
        EXPECT_EQ(told,
            "tamril: could not read the data: the database " + workingCopy().string()
                + " is locked by another program (process " + std::to_string(other.pid()) + ", "
                + std::string(program_invocation_short_name).substr(0, 15) + ", " + c.lock + "; waited 5 s)\n");
        other.release();
        EXPECT_EQ(db.ExecuteScaler("SELECT Item3 FROM tSetting"), "15") << "read once the lock is gone";
    }
}

// A copy without what this version's statements need is damaged: set aside, said, and what can
// be read carried into a fresh one.
TEST_F(WorkingCopyTest, ASchemaLackingWhatThisVersionNeedsIsDamage)
{
    struct Case {
        const char* damage;
        const char* why;
        const char* selection;
        const char* settings;
    };
    const Case cases[] = {
        { "DROP TABLE tCoordinates", "it lacks the table tCoordinates", "30:1,63:2,31:3", "010,15,20" },
        { "ALTER TABLE tSelectedStates DROP COLUMN Ordering", "it lacks the column Ordering of tSelectedStates",
            "30:1,31:2,63:3", "010,15,20" },
        { "DROP INDEX tStatesCentreByProvince; ALTER TABLE tStates DROP COLUMN ParentID",
            "it lacks the column ParentID of tStates", "30:1,63:2,31:3", "010,15,20" },
        { "ALTER TABLE tSetting DROP COLUMN Item3", "it lacks the column Item3 of tSetting", "30:1,63:2,31:3",
            "010,0,20" },
        { "DELETE FROM tSetting", "it has no settings row", "30:1,63:2,31:3", "111,0,0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        fs::remove_all(documents());
        fs::create_directories(documents());
        Notices::reset();
        makeUsersCopy();
        test::makeDatabase(workingCopy(), c.damage);

        Outcome outcome = start("SELECT COUNT(*) FROM tSelectedStates");
        EXPECT_NE(outcome.told.find("was broken (" + std::string(c.why) + "); it was set aside as "), std::string::npos)
            << outcome.told;
        EXPECT_EQ(std::count(outcome.told.begin(), outcome.told.end(), '\n'), 1) << "told once: " << outcome.told;
        EXPECT_FALSE(outcome.failed);
        EXPECT_EQ(outcome.probe, "3");
        EXPECT_EQ(outcome.selection, c.selection);
        EXPECT_EQ(outcome.settings, c.settings);
        EXPECT_NE(outcome.cities.find("ده نو 5,-3,0,2,1,-1"), std::string::npos) << outcome.cities;
        ASSERT_EQ(outcome.files.size(), 2u);
        EXPECT_TRUE(outcome.files[1].starts_with("Icons.broken-")) << outcome.files[1];

        Notices::reset();
        EXPECT_EQ(start().told, "") << "the fresh copy is whole";
    }
}

// A version set back behind the tables is brought up to date by the steps that can still run,
// said once, with the user's rows kept in place.
TEST_F(WorkingCopyTest, AVersionBehindTheTablesIsRepairedAndSaidOnce)
{
    for (int version : { 0, -1, 2 }) {
        SCOPED_TRACE(version);
        fs::remove_all(documents());
        fs::create_directories(documents());
        Notices::reset();
        makeUsersCopy();
        test::makeDatabase(workingCopy(), "PRAGMA user_version = " + std::to_string(version));

        Outcome outcome = start("SELECT Item5 FROM tSetting");
        EXPECT_NE(outcome.told.find("gave an earlier version than its tables have; it was brought up to date"),
            std::string::npos)
            << outcome.told;
        EXPECT_EQ(outcome.told.find("not an error"), std::string::npos) << outcome.told;
        EXPECT_EQ(std::count(outcome.told.begin(), outcome.told.end(), '\n'), 1) << "told once: " << outcome.told;
        EXPECT_FALSE(outcome.failed);
        EXPECT_EQ(outcome.probe, "0");
        EXPECT_EQ(outcome.files, std::vector<std::string> { "Icons" });
        EXPECT_EQ(outcome.selection, "30:1,63:2,31:3");
        EXPECT_EQ(outcome.settings, "010,15,20");
        EXPECT_EQ(test::scalar(workingCopy(), "PRAGMA user_version"), std::to_string(Migrations::currentVersion()));

        Notices::reset();
        EXPECT_EQ(start().told, "") << "said once";
    }
}

// A start on a full disk sets the broken copy aside but cannot replace it; the next start, with
// room again, carries what the user made out of the newest set-aside copy that can be read.
TEST_F(WorkingCopyTest, WhatASetAsideCopyHoldsIsRestoredOnceThereIsRoom)
{
    makeUsersCopy();
    {
        std::fstream file(workingCopy(), std::ios::in | std::ios::out | std::ios::binary);
        file.write("\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB", 16);
    }
    Outcome full = startOnAFullDisk(8192, "SELECT COUNT(*) FROM tSelectedStates");
    EXPECT_TRUE(full.failed);
    EXPECT_NE(full.told.find("it could not be replaced"), std::string::npos) << full.told;
    EXPECT_EQ(full.told.find("it is missing"), std::string::npos) << "said once, with its cause: " << full.told;
    ASSERT_EQ(full.files.size(), 1u) << full.told;
    EXPECT_TRUE(full.files[0].starts_with("Icons.broken-")) << full.files[0];
    auto aside = documents() / full.files[0];
    // A later set-aside file that holds nothing readable is passed over for it.
    test::writeFile(documents() / (full.files[0] + "-9"), std::string(8192, 'x'));

    Notices::reset();
    Outcome room = start();
    EXPECT_FALSE(room.failed);
    EXPECT_NE(room.told.find("a fresh copy was put in place with what could be read from " + aside.string()
                  + ". Restored: 3 selected cities, 2 created cities (ده نو, کوه), the reminder settings."),
        std::string::npos)
        << room.told;
    EXPECT_NE(room.persian.find("بازیابی شد"), std::string::npos) << room.persian;
    EXPECT_EQ(room.selection, "30:1,63:2,31:3");
    EXPECT_EQ(room.cities, "ده نو 5,-3,0,2,1,-1,کوه");
    EXPECT_EQ(room.settings, "010,15,20");
    EXPECT_EQ(room.places, "64:32.5,51.75");

    Notices::reset();
    Outcome again = start();
    EXPECT_EQ(again.told, "") << "restored once";
    EXPECT_EQ(again.selection, "30:1,63:2,31:3");
}

// Room for the fresh copy but not for the rows carried into it: it does not take the place of
// the broken copy, which stays set aside for the next start.
TEST_F(WorkingCopyTest, AFreshCopyWithoutTheCarriedRowsIsNotPutInPlace)
{
    makeUsersCopy();
    // More than the shipped file's free pages take.
    test::makeDatabase(workingCopy(), "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                                      "INSERT INTO tStates SELECT i, printf('%.200c', 'x'), 1, 0 FROM n");
    {
        std::fstream file(workingCopy(), std::ios::in | std::ios::out | std::ios::binary);
        file.write("\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB\xAB", 16);
    }
    Outcome full = startOnAFullDisk(fs::file_size(resources() / "Icons"));
    EXPECT_NE(full.told.find("it could not be replaced: "), std::string::npos) << full.told;
    EXPECT_TRUE(full.failed);
    EXPECT_NE(full.told.find("it could not be replaced"), std::string::npos) << full.told;
    ASSERT_EQ(full.files.size(), 1u) << full.told;
    Notices::reset();
    EXPECT_EQ(start().selection, "30:1,63:2,31:3");
}

// Salvage reads what can be read: a header rebuilt from the file's own pages, the tables read
// by the structure of their pages when the schema page is gone, and every cell of a page whose
// cell index is overwritten. It never makes up a row.
TEST_F(WorkingCopyTest, SalvageReadsEveryRowThatCanBeRead)
{
    const auto overwrite = [](const fs::path& p, size_t at, size_t length, unsigned seed) {
        auto bytes = test::readFile(p);
        std::mt19937 random(seed);
        for (size_t i = 0; i < length; ++i)
            bytes[at + i] = static_cast<char>(random());
        test::writeFile(p, bytes);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&, unsigned)> damage;
    };
    const Case cases[] = {
        { "100 random bytes over the header", [&](const fs::path& p, unsigned seed) { overwrite(p, 0, 100, seed); } },
        { "random bytes over the schema page",
            [&](const fs::path& p, unsigned seed) { overwrite(p, 100, 4096 - 100, seed); } },
        { "200 random bytes over the cities page's cell index",
            [&](const fs::path& p, unsigned seed) { overwrite(p, pageHolding(test::readFile(p), "ده نو") + 8, 200, seed); } },
    };
    for (const auto& c : cases) {
        for (unsigned seed : { 1u, 2u, 3u, 4u }) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            fs::remove_all(documents());
            fs::create_directories(documents());
            Notices::reset();
            makeUsersCopy();
            // More created cities than one page's cell index names, so that the damage falls
            // among them.
            test::makeDatabase(workingCopy(),
                "WITH RECURSIVE n(i) AS (SELECT 65 UNION ALL SELECT i + 1 FROM n WHERE i < 160) "
                "INSERT INTO tStates SELECT i, 'شهر ' || i, 1, 0 FROM n;"
                "INSERT INTO tTimes SELECT StateID, 14000101, '1', '2', '3', '4', '5', '6', NULL, NULL FROM tStates "
                "WHERE StateID >= 65");
            c.damage(workingCopy(), seed);

            // Damage inside a page is found when the page is read.
            Outcome outcome = start("SELECT GROUP_CONCAT(Name) FROM tStates");
            EXPECT_FALSE(outcome.failed) << outcome.told;
            EXPECT_EQ(outcome.told.find("Nothing"), std::string::npos) << outcome.told;
            EXPECT_EQ(outcome.selection, "30:1,63:2,31:3");
            EXPECT_EQ(outcome.settings, "010,15,20");
            EXPECT_EQ(outcome.places, "64:32.5,51.75");
            EXPECT_EQ(test::scalar(workingCopy(), "SELECT COUNT(*) FROM tStates WHERE StateID > 31"), "98") << outcome.told;
            EXPECT_EQ(test::scalar(workingCopy(),
                          "SELECT COUNT(*) FROM tStates WHERE StateID >= 65 AND Name = 'شهر ' || StateID AND ParentID = 1"),
                "96")
                << "each as it was";
            EXPECT_EQ(test::scalar(workingCopy(), "SELECT COUNT(*) FROM tTimes WHERE Date = 14000101"), "97");
            EXPECT_NE(outcome.cities.find("ده نو 5,-3,0,2,1,-1"), std::string::npos) << outcome.cities;
        }
    }
}

// A working copy that can be read but not written answers every query; only changes fail.
TEST_F(WorkingCopyTest, AReadOnlyCopyIsReadAsItIs)
{
    makeUsersCopy();
    fs::permissions(workingCopy(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Outcome outcome = startAsNobody();
    EXPECT_EQ(outcome.told, "");
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.settings, "010,15,20");
    EXPECT_EQ(outcome.files, std::vector<std::string> { "Icons" });
}

// A torn write put the places' page where the selection's was: a page SQLite reads without
// complaint, as selected cities. Salvage takes a row only for the table whose shape it has.
TEST_F(WorkingCopyTest, APageOfAnotherTableIsNotReadAsTheSelection)
{
    makeUsersCopy();
    test::makeDatabase(workingCopy(), "UPDATE tCoordinates SET Latitude = 32, Longitude = 51");
    auto root = [&](const char* table) {
        return std::stoul(test::scalar(workingCopy(), std::string("SELECT rootpage FROM sqlite_master WHERE name = '") + table + "'"));
    };
    size_t places = (root("tCoordinates") - 1) * 4096;
    size_t selection = (root("tSelectedStates") - 1) * 4096;
    auto bytes = test::readFile(workingCopy());
    bytes.replace(selection, 4096, bytes.substr(places, 4096));
    // And a header overwritten, so that the start finds the copy broken.
    bytes.replace(0, 16, std::string(16, '\xAB'));
    test::writeFile(workingCopy(), bytes);

    Outcome outcome = start();
    EXPECT_FALSE(outcome.failed) << outcome.told;
    EXPECT_EQ(outcome.selection, "<null>") << outcome.told;
    EXPECT_EQ(outcome.places, "64:32.0,51.0");
    EXPECT_EQ(outcome.cities, "ده نو 5,-3,0,2,1,-1,کوه");
    EXPECT_EQ(outcome.settings, "010,15,20");
}

// A start killed while copying leaves its temporary file; one still being written is locked.
TEST_F(WorkingCopyTest, StaleTemporaryCopiesAreRemovedAndLiveOnesKept)
{
    test::writeFile(documents() / ".Icons.AbC123", std::string(5000, 'x'));
    test::writeFile(documents() / ".Icons.AbC123-journal", std::string(512, 'j'));
    // A salvage killed midway: its temporary copy gone (or removed above), its journal left.
    test::writeFile(documents() / ".Icons.Gone99-journal", std::string(512, 'j'));
    test::writeFile(documents() / ".Icons.Live42-journal", std::string(512, 'j'));
    test::writeFile(documents() / ".Icons.notmine", "other");
    int live = ::open((documents() / ".Icons.Live42").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    // The lock belongs to another process, as it would for a start running beside this one.
    pid_t holder = fork();
    if (holder == 0) {
        pause();
        _exit(0);
    }
    close(live);

    MyDB db(documents(), resources());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(filesIn(documents()),
        (std::vector<std::string> { ".Icons.Live42", ".Icons.Live42-journal", ".Icons.notmine", "Icons" }));
}

}
}
