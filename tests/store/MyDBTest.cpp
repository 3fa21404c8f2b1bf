/*
 * Runs MyDB against real SQLite files in a temporary folder and checks what it returns, what it
 * writes to stderr and what is left on disk. One fixture stops short of building a MyDB, so a test
 * can first arrange the shipped and working copies; the other builds one over a good shipped copy,
 * so its tests start at the statements. Many checks go round MyDB, reading the file's bytes or
 * querying it by path, to show what reached the disk. Notices and Paths are state shared by the
 * whole process, so tests that touch them reset them. Each stderr capture has to be collected
 * before the next one starts.
 */
#include "store/MyDB.h"
#include "store/Notices.h"
#include "store/Paths.h"

#include "StoreFixture.h"
#include "base/ResultPrinting.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace tamril {
namespace {

namespace fs = std::filesystem;
using test::TemporaryDirectory;

// Until the clock that stamps files has moved past the file's last change: a stamp of the current
// tick is never trusted to look changed again, however long the tick lasts.
void waitPastTheStampOf(const fs::path& file)
{
    // The ASSERT leaves only this helper; a caller carries on after it, with the test already
    // marked as failed.
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    // The later of the two stamps counts: a rename or a change of mode can move the status time
    // and leave the modification time as it was.
    const std::int64_t stamp = std::max(ns(status.st_mtim), ns(status.st_ctim));
    for (;;) {
        timespec now {};
        // Linux stamps files from this coarse clock. A finer clock runs ahead of it by up to a
        // tick and would end the wait while new changes could still get the same stamp.
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        // Strictly later, since an equal time means the tick that stamped the file is still
        // running.
        if (ns(now) > stamp)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What a query gave, as a line of the tests' tables: its value, "no row", or "error".
std::string shown(const Result<std::optional<std::string>>& result)
{
    // An empty text stays "", so it is told apart from a missing row and from a failure.
    return result ? result->value_or("no row") : "error";
}

// A transaction's body that succeeds when `ok`.
Result<void> done(bool ok)
{
    if (ok)
        return {};
    // The message is what the transaction test looks for, to see that the body's own error comes
    // back to the caller.
    return Error { 0, "declined" };
}

std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorted, "Icons" comes before "Icons.broken-...",
    // because a name sorts ahead of a longer one it begins, and the tests index the result on that
    // basis.
    std::sort(names.begin(), names.end());
    return names;
}

// Only the shipped file exists after SetUp. Each test builds its own MyDB, because the constructor
// does the copying and repairing and must find the folders already arranged.
class MyDBSetUpTest : public ::testing::Test {
protected:
    // Neither "data" nor "Documents" is created by SetUp, so a first start has to make both
    // levels.
    fs::path documents() const { return m_dir.path() / "data" / "Documents"; }
    fs::path resources() const { return m_dir.path() / "resources"; }
    fs::path workingCopy() const { return documents() / "Icons"; }
    void SetUp() override
    {
        fs::create_directories(resources());
        test::makeShippedDatabase(resources() / "Icons");
    }
    // Stores one selected city, so a copy of the shipped file tells apart from a kept one.
    void makeUserWorkingCopy()
    {
        fs::create_directories(documents());
        fs::copy_file(resources() / "Icons", workingCopy());
        // The shipped table of selected states is empty, so a count of 1 later proves that this
        // file was kept and not copied over.
        test::makeDatabase(workingCopy(), "INSERT INTO tSelectedStates VALUES (30, 1);");
    }

    TemporaryDirectory m_dir;
};

TEST_F(MyDBSetUpTest, CopiesTheShippedFileWholeIntoANewDocumentsFolder)
{
    MyDB db(documents(), resources());
    EXPECT_EQ(db.getDBPath(), workingCopy());
    ASSERT_TRUE(db.isExist());
    // Compared byte by byte: checking the new copy must not write to it either.
    EXPECT_EQ(test::readFile(workingCopy()), test::readFile(resources() / "Icons"));
    EXPECT_EQ(filesIn(documents()), std::vector<std::string> { "Icons" }) << "a temporary file was left behind";
    EXPECT_EQ(db.ExecuteScaler("SELECT Name FROM tStates WHERE StateID = 2"), "کرمان");
}

TEST_F(MyDBSetUpTest, KeepsAValidWorkingCopyEvenWithoutAShippedCopy)
{
    makeUserWorkingCopy();
    auto before = test::readFile(workingCopy());
    // With no shipped copy to fall back on, a working copy wrongly judged broken could not be
    // replaced unnoticed.
    fs::remove(resources() / "Icons");
    testing::internal::CaptureStderr();
    MyDB db(documents(), resources());
    // A missing shipped copy is worth a log line only when it is needed; here the valid working
    // copy makes it irrelevant.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(test::readFile(workingCopy()), before);
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates"), "1");
    EXPECT_EQ(filesIn(documents()), std::vector<std::string> { "Icons" });
}

TEST_F(MyDBSetUpTest, AMissingShippedCopyIsLoggedAndNothingIsCreated)
{
    fs::remove(resources() / "Icons");
    testing::internal::CaptureStderr();
    MyDB db(documents(), resources());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no shipped copy"), std::string::npos) << log;
    EXPECT_FALSE(db.isExist());

    EXPECT_FALSE(db.Execute("SELECT * FROM tStates"));
    // This query needs no table, so its failure comes from the absent file and not from a missing
    // table.
    EXPECT_FALSE(db.ExecuteScaler("SELECT 1"));
    testing::internal::CaptureStderr();
    // A plain sqlite3_open creates a missing file, and CREATE TABLE would then succeed in it. The
    // database would look present at the next start but hold no data, so the change must fail and
    // leave the path empty.
    EXPECT_FALSE(db.ExecuteNonQuery("CREATE TABLE t (a)"));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(db.isExist()) << "a statement created an empty database";

    // The next start, with the shipped copy back, repairs it.
    test::makeShippedDatabase(resources() / "Icons");
    // Set-up belongs to the constructor, so a second object stands in for the next start of the
    // program.
    MyDB later(documents(), resources());
    EXPECT_EQ(later.ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
}

TEST_F(MyDBSetUpTest, ABrokenWorkingCopyIsSetAsideAndReplaced)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The cases fail at different depths. The first is longer than SQLite's 100-byte header but
    // has the wrong content, SQLite accepts an empty file as a database without tables, and the
    // last is a well-formed database. Opening the file successfully is therefore not enough to
    // call it valid.
    const Case cases[] = {
        { "not a database", [](const fs::path& p) { test::writeFile(p, std::string("hello, this is no database at all") + std::string(200, 'x')); } },
        { "empty file", [](const fs::path& p) { test::writeFile(p, ""); } },
        { "database without tStates", [](const fs::path& p) { test::makeDatabase(p, "CREATE TABLE other (a); INSERT INTO other VALUES (7);"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files set aside by the previous case would otherwise add to the count of two below.
        fs::remove_all(documents());
        fs::create_directories(documents());
        c.make(workingCopy());
        // Read before the constructor runs, as that moves the file to another name.
        auto broken = test::readFile(workingCopy());

        testing::internal::CaptureStderr();
        MyDB db(documents(), resources());
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
        auto names = filesIn(documents());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "Icons");
        EXPECT_TRUE(names[1].starts_with("Icons.broken-")) << names[1];
        // The sample name serves only for its length: 13 characters of prefix and 15 of stamp make
        // 28. Any stamp of that shape passes, so the test does not depend on the time it runs.
        EXPECT_EQ(names[1].size(), std::string("Icons.broken-20261231-044100").size()) << names[1];
        // The user's file is moved and not rewritten, so whatever it held can still be recovered.
        EXPECT_EQ(test::readFile(documents() / names[1]), broken);
    }
}

// SQLite would play a leftover journal back into whatever file next bears its name.
TEST_F(MyDBSetUpTest, AJournalWithoutItsFileIsSetAsideBeforeTheCopy)
{
    // The folder holds a journal and no database, as when the database alone was deleted.
    fs::create_directories(documents());
    test::writeFile(documents() / "Icons-journal", "old journal");
    testing::internal::CaptureStderr();
    MyDB db(documents(), resources());
    testing::internal::GetCapturedStderr();
    auto names = filesIn(documents());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Icons");
    // The "-journal" ending stays last, the form in which SQLite names the journal that goes with
    // a database.
    EXPECT_TRUE(names[1].starts_with("Icons.broken-") && names[1].ends_with("-journal")) << names[1];
    EXPECT_EQ(test::readFile(documents() / names[1]), "old journal");
    // Equal bytes show that nothing from the old journal found its way into the new copy.
    EXPECT_EQ(test::readFile(workingCopy()), test::readFile(resources() / "Icons"));
}

TEST_F(MyDBSetUpTest, ABrokenCopyWithALeftoverJournalIsStillSetAside)
{
    fs::create_directories(documents());
    test::writeFile(workingCopy(), "garbage");
    test::writeFile(documents() / "Icons-journal", "old journal");
    testing::internal::CaptureStderr();
    MyDB db(documents(), resources());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(db.ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
    // Whatever became of the journal, its old name must be free, or it would be taken for the new
    // copy's own.
    EXPECT_FALSE(fs::exists(documents() / "Icons-journal"));
    auto names = filesIn(documents());
    // At least two, since the test leaves open whether the journal is kept beside the broken file.
    ASSERT_GE(names.size(), 2u) << log;
    // When both set-aside files share a stamp, the database sorts before its journal, whose name
    // is the same with an ending added.
    EXPECT_EQ(test::readFile(documents() / names[1]), "garbage") << names[1];
}

TEST_F(MyDBSetUpTest, ABrokenCopyIsSetAsideEvenWithoutAShippedCopy)
{
    fs::create_directories(documents());
    test::writeFile(workingCopy(), "garbage");
    fs::remove(resources() / "Icons");
    testing::internal::CaptureStderr();
    MyDB db(documents(), resources());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(db.isExist());
    auto names = filesIn(documents());
    // Setting aside does not wait for a replacement: the broken file is moved even though no
    // "Icons" can take its place.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("Icons.broken-"));
}

TEST_F(MyDBSetUpTest, InitializeUsesThePathsAndResetStartsAfresh)
{
    Paths::setDataDirectory(m_dir.path() / "data");
    Paths::setResourcesDirectory(resources());
    // Drops an instance that an earlier use may have left, so that initialize() builds one from
    // the paths just set.
    MyDB::reset();
    MyDB& db = MyDB::initialize();
    // A second call returns the same object instead of running the set-up again.
    EXPECT_EQ(&MyDB::initialize(), &db);
    EXPECT_EQ(db.getDBPath(), workingCopy());
    EXPECT_EQ(db.fileName(), "Icons");
    EXPECT_TRUE(fs::exists(workingCopy()));
    // The shared instance and the paths outlive this test, but the temporary folder does not. Both
    // are cleared so that later tests are not pointed at a deleted folder.
    MyDB::reset();
    Paths::setDataDirectory({});
    Paths::setResourcesDirectory({});
}

// SetUp leaves a working copy in place, so a failure in these tests concerns statements and
// connections and not the first start.
class MyDBStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir.path() / "resources");
        test::makeShippedDatabase(m_dir.path() / "resources" / "Icons");
        // Notices are kept per process, so one left by an earlier test would upset the counts
        // taken here.
        Notices::reset();
        m_db.emplace(m_dir.path() / "Documents", m_dir.path() / "resources");
    }
    MyDB& db() { return *m_db; }
    fs::path path() const { return m_dir.path() / "Documents" / "Icons"; }
    // Asks the file by its path and not through m_db, so it shows what was really stored. The
    // table name is joined into the SQL unquoted and must be a plain name written in the test.
    std::string count(const std::string& table) { return test::scalar(path(), "SELECT COUNT(*) FROM " + table); }

    TemporaryDirectory m_dir;
    // Optional because the shipped file must exist before the constructor runs, and because a test
    // can then drop and rebuild it. Declared after m_dir, so it is destroyed first and lets go of
    // its file before the folder is removed.
    std::optional<MyDB> m_db;
};

TEST_F(MyDBStatementTest, ValuesBecomeTextByStorageClass)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // The value of "big" follows from 5000000000 - 4294967296 = 705032704. Numbers stored as text
    // are passed through as text.
    const Case cases[] = {
        { "key", "14000101" },
        { "negative", "-5" },
        // Read as 32 bits: 5000000000 keeps its low 32 bits.
        { "big", "705032704" },
        { "keyText", "14000101" },
        { "negativeText", "-5" },
        { "half", "1.5" },
        { "nothing", "" },
        { "blob", "abc" },
        { "persian", "اذان صبح" },
    };
    for (const auto& c : cases) {
        auto rows = db().Execute("SELECT Value FROM tValues WHERE Name = " + MyDB::quote(c.name));
        ASSERT_TRUE(rows) << c.name;
        ASSERT_EQ(rows->size(), 1u) << c.name;
        EXPECT_EQ(MyDB::getValue(*rows, 0, "Value"), c.expected) << c.name;
    }
    // The column is there but has no content, which gives "" and not nullopt. A failed query would
    // become empty rows, give nullopt and fail the comparison.
    EXPECT_EQ(MyDB::getValue(db().Execute("SELECT ParentID FROM tStates WHERE StateID = 1").valueOr({}), 0, "ParentID"), "");
}

TEST_F(MyDBStatementTest, RowsAreKeyedByColumnName)
{
    // The alias made of a digit shows that a column is found by its name and never by a position.
    auto rows = db().Execute("SELECT StateID, Name, ParentID AS '7' FROM tStates ORDER BY StateID").valueOr({});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(db().columnList(), (std::vector<std::string> { "StateID", "Name", "7" }));
    EXPECT_EQ(rows[2], (Row { { "StateID", "30" }, { "Name", "تهران" }, { "7", "1" } }));
    EXPECT_EQ(MyDB::getValue(rows, 1, "Name"), "کرمان");
    EXPECT_EQ(MyDB::getValue(rows, 1, "Missing"), std::nullopt);
    // Three rows have the indexes 0 to 2, so 3 is just past the end; it gives nullopt, as a
    // missing column does.
    EXPECT_EQ(MyDB::getValue(rows, 3, "Name"), std::nullopt);

    // A later column of the same name wins, also for ExecuteScaler.
    auto same = db().Execute("SELECT 1 AS a, 2 AS a, 3 AS b").valueOr({});
    ASSERT_EQ(same.size(), 1u);
    // Three result columns leave two entries, since both columns named "a" share a key.
    EXPECT_EQ(same[0], (Row { { "a", "2" }, { "b", "3" } }));
    EXPECT_EQ(db().ExecuteScaler("SELECT 1 AS a, 2 AS a"), "2");
}

TEST_F(MyDBStatementTest, CountThroughExecuteScaler)
{
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates"), "0");
    // A column without an alias goes by the name SQLite gives it, here the text of the expression.
    EXPECT_EQ(db().columnList(), std::vector<std::string> { "COUNT(*)" });
    ASSERT_TRUE(db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 1), (2, 2), (30, 3)"));
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates"), "3");
    // Running without finding a row is a success that holds nullopt, which is different from the
    // error a failed query gives.
    EXPECT_EQ(db().ExecuteScaler("SELECT StateID FROM tSelectedStates WHERE 0"), std::nullopt);
}

// A failed read is told apart from an empty one and said once; a failed change is left to its
// caller, beside the one log line of a statement that can't be prepared.
TEST_F(MyDBStatementTest, BadSqlFailsWithItsErrorAsAValue)
{
    ASSERT_TRUE(db().Execute("SELECT StateID FROM tStates"));
    // The list has to be filled first, or finding it empty after the failed query below would
    // prove nothing.
    ASSERT_FALSE(db().columnList().empty());
    auto none = db().Execute("SELECT StateID FROM tStates WHERE 0");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    testing::internal::CaptureStderr();
    auto missing = db().Execute("SELECT * FROM tMissing");
    EXPECT_TRUE(db().columnList().empty());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, SQLITE_ERROR);
    EXPECT_NE(missing.error().message.find("no such table: tMissing"), std::string::npos);
    EXPECT_FALSE(db().Execute("SELECT * FROM tMissing"));
    EXPECT_FALSE(db().ExecuteScaler("SELEC 1"));
    std::string log = testing::internal::GetCapturedStderr();
    // Three reads failed but two lines are expected: the second failure on tMissing repeats the
    // first and is not logged again.
    EXPECT_EQ(log,
        "tamril: could not read the data: no such table: tMissing (in " + path().string()
            + ")\ntamril: could not read the data: near \"SELEC\": syntax error (in " + path().string() + ")\n");
    EXPECT_TRUE(Notices::anyFailure());
    // Taking the notices also removes them, so the check for an empty list after the refused
    // change sees only what that change added.
    EXPECT_EQ(Notices::take().size(), 2u);

    testing::internal::CaptureStderr();
    auto refused = db().ExecuteNonQuery("UPDATE tMissing SET Item0 = 1");
    // A refused change gives SQLite's bare message, without the prefix and path that a failed read
    // gets, and it leaves no notice.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no such table: tMissing\n");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("no such table: tMissing"), std::string::npos);
    EXPECT_TRUE(Notices::take().empty());
    EXPECT_TRUE(db().ExecuteNonQuery("UPDATE tSetting SET Item0 = 1"));
}

TEST_F(MyDBStatementTest, ExecuteScalerAfterAFailedRunGivesNothing)
{
    EXPECT_EQ(db().ExecuteScaler("SELECT Name FROM tStates WHERE StateID = 1"), "تهران");
    // The name read just before must not be returned again, and the column names of that run are
    // cleared as well.
    EXPECT_FALSE(db().ExecuteScaler("SELECT Name FROM tNowhere"));
    EXPECT_TRUE(db().columnList().empty());
}

TEST_F(MyDBStatementTest, OnlyTheFirstOfTwoStatementsRuns)
{
    // The call succeeds although the second INSERT is ignored, so a caller has to pass its
    // statements one at a time.
    EXPECT_TRUE(db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 1); INSERT INTO tSelectedStates VALUES (2, 2)"));
    EXPECT_EQ(count("tSelectedStates"), "1");
    auto rows = db().Execute("SELECT StateID FROM tSelectedStates; DELETE FROM tSelectedStates");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1u);
    // Still 1: the DELETE behind the semicolon was not run.
    EXPECT_EQ(count("tSelectedStates"), "1");
}

TEST_F(MyDBStatementTest, AnEmptyTextDoesNothingAndLogsNothing)
{
    // SQLite prepares such text without an error but yields no statement. A read takes that as an
    // empty success, while ExecuteNonQuery reports failure because nothing was carried out.
    for (const char* text : { "", "   ", "-- a comment" }) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(db().Execute(text), Rows {}) << '"' << text << '"';
        EXPECT_TRUE(db().columnList().empty());
        EXPECT_FALSE(db().ExecuteNonQuery(text)) << '"' << text << '"';
        EXPECT_EQ(db().ExecuteScaler(text), std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << '"' << text << '"';
    }
}

TEST_F(MyDBStatementTest, ChangesThroughExecuteAndQueriesThroughExecuteNonQuery)
{
    // The change is made and gives an empty set of rows, not an error.
    EXPECT_EQ(db().Execute("INSERT INTO tSelectedStates VALUES (2, 5)"), Rows {});
    EXPECT_EQ(count("tSelectedStates"), "1");
    // Rows coming back are not what a change should give, so this counts as failed even though the
    // SQL is valid.
    EXPECT_FALSE(db().ExecuteNonQuery("SELECT * FROM tSelectedStates"));
    EXPECT_EQ(count("tSelectedStates"), "1");
    // A constraint violation fails the step without a log line.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (2, 6)"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(count("tSelectedStates"), "1");
}

TEST_F(MyDBStatementTest, QuotedTextGoesInAsALiteral)
{
    // Joined as std::string, so the NUL and the "x" behind it really are part of the value.
    const std::string name = std::string("it's '); DROP TABLE tStates; --") + '\0' + "x";
    EXPECT_EQ(MyDB::quote("it's"), "'it''s'");
    EXPECT_EQ(MyDB::quote(""), "''");
    // A NUL would end the SQL text early and cut off the closing quote, so quote() leaves it out.
    // The length 3 is needed because a plain literal would stop at the NUL.
    EXPECT_EQ(MyDB::quote(std::string("a\0b", 3)), "'ab'");
    ASSERT_TRUE(db().ExecuteNonQuery("INSERT INTO tStates (StateID, Name) VALUES (63, " + MyDB::quote(name) + ")"));
    EXPECT_EQ(db().ExecuteScaler("SELECT Name FROM tStates WHERE StateID = 63"), "it's '); DROP TABLE tStates; --x");
    // Three shipped states and the new one: the DROP TABLE inside the name stayed text.
    EXPECT_EQ(count("tStates"), "4");
}

// Writes to a file whose header asks for a newer writer fail even as root; chmod does not stop root.
TEST_F(MyDBStatementTest, AReadOnlyFileAnswersQueriesAndRefusesChanges)
{
    {
        std::fstream file(path(), std::ios::in | std::ios::out | std::ios::binary);
        // Offset 18 of the SQLite header is the write version. SQLite knows 1 and 2, so 3 makes it
        // treat the file as read-only, while the read version in the next byte is unchanged and
        // queries still work.
        file.seekp(18);
        file.put(3);
    }
    // A new object goes through set-up again, which must keep a file that can only be read and not
    // set it aside as broken.
    MyDB readOnly(m_dir.path() / "Documents", m_dir.path() / "resources");
    EXPECT_EQ(readOnly.ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readOnly.ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 1)"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(readOnly.inTransaction([&] { return readOnly.ExecuteNonQuery("DELETE FROM tStates"); }));
    EXPECT_EQ(count("tSelectedStates"), "0");
    EXPECT_EQ(count("tStates"), "3");
    // The length 16 takes in the NUL that ends the signature; without it the literal would be one
    // byte short.
    EXPECT_EQ(test::readFile(path()).substr(0, 16), std::string("SQLite format 3\0", 16));
}

TEST_F(MyDBStatementTest, AFileWithoutWritePermissionRefusesChanges)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes to a file whatever its mode (the header test above covers root)";
    // Done after SetUp, so the working copy was made and checked while it could still be written.
    fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // SQLite opens a write-protected file for reading: queries work, a change fails at its step.
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 1)"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(count("tSelectedStates"), "0");
}

TEST_F(MyDBStatementTest, TransactionsCommitOrRollBackWhole)
{
    // The count of 4 in the middle shows that the body reads its own change before the commit.
    // With && the first failure skips the rest and makes the body decline.
    EXPECT_TRUE(db().inTransaction([&] {
        return done(db().ExecuteNonQuery("INSERT INTO tStates (StateID, Name) VALUES (63, 'a')")
            && db().ExecuteScaler("SELECT COUNT(*) FROM tStates") == "4"
            && db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (63, 1)"));
    }));
    EXPECT_EQ(count("tStates"), "4");
    EXPECT_EQ(count("tSelectedStates"), "1");

    auto declined = db().inTransaction([&] {
        EXPECT_TRUE(db().ExecuteNonQuery("INSERT INTO tStates (StateID, Name) VALUES (64, 'b')"));
        return done(false);
    });
    ASSERT_FALSE(declined);
    EXPECT_EQ(declined.error().message, "declined");
    // The insert of 64 did succeed, but its id went with the rollback: an id is offered only for a
    // row that was kept.
    EXPECT_EQ(db().lastInsertRowId(), std::nullopt);
    // A failed statement rolls back the rest even when the body says yes, and is why.
    auto failed = db().inTransaction([&] {
        (void)db().ExecuteNonQuery("INSERT INTO tStates (StateID, Name) VALUES (65, 'c')");
        (void)db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (63, 2)");
        // State 63 is already selected, so the second insert above failed and its result was
        // dropped. The transaction has to remember that failure itself, or 65 would be committed
        // alone.
        return done(true);
    });
    ASSERT_FALSE(failed);
    // SQLite may report an extended code, with the basic one in its low byte: 1555 & 0xFF is 19,
    // SQLITE_CONSTRAINT.
    EXPECT_EQ(failed.error().code & 0xFF, SQLITE_CONSTRAINT) << failed.error().message;
    EXPECT_EQ(count("tStates"), "4");
    EXPECT_EQ(count("tSelectedStates"), "1");

    // Nothing stays open: another connection can write at once.
    test::makeDatabase(path(), "INSERT INTO tSelectedStates VALUES (1, 9);");
    EXPECT_EQ(count("tSelectedStates"), "2");
}

TEST_F(MyDBStatementTest, ASessionKeepsOneConnectionForAllItsStatements)
{
    fs::path aside = path().string() + ".aside";
    std::vector<std::string> seen;
    db().inSession([&] {
        seen.push_back(shown(db().ExecuteScaler("SELECT COUNT(*) FROM tStates")));
        // The file is opened once: moving it away leaves the session's connection reading it.
        fs::rename(path(), aside);
        // On POSIX systems an open file survives the renaming of its path. The answer "3"
        // therefore shows that the session did not go back to the path for this statement.
        seen.push_back(shown(db().ExecuteScaler("SELECT COUNT(*) FROM tStates")));
        seen.push_back(db().Execute("SELECT Name FROM tStates WHERE StateID = 1").valueOr({}).empty() ? "no row" : "row");
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "3", "3", "row" }));
    // Afterwards each statement opens the file again, and it is gone.
    EXPECT_FALSE(db().ExecuteScaler("SELECT COUNT(*) FROM tStates"));
    // Putting the file back is enough; the failure in between leaves nothing that blocks later
    // statements.
    fs::rename(aside, path());
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
}

// Outside a session and inside one, where the statement is prepared once and run again with
// other values: each run sees its own parameters, never as SQL text.
TEST_F(MyDBStatementTest, ParametersAreBoundAsValues)
{
    const std::string byID = "SELECT Name FROM tStates WHERE StateID = ?";
    const std::string byName = "SELECT COUNT(*) FROM tStates WHERE Name = ? AND IsCenter = ?";
    // One list of calls is run both outside and inside a session, so reusing a prepared statement
    // must not change any answer.
    const auto runAll = [&] {
        std::vector<std::string> seen;
        seen.push_back(shown(db().ExecuteScaler(byID, { std::int64_t { 30 } })));
        // Same SQL with another value: a binding left over from the run before would give the name
        // of state 30 again.
        seen.push_back(shown(db().ExecuteScaler(byID, { std::int64_t { 2 } })));
        seen.push_back(shown(db().ExecuteScaler(byName, { std::string("تهران"), std::int64_t { 1 } })));
        // Spliced into the SQL this text would match rows; bound as a value it is merely a name
        // that no state has, so the count is 0.
        seen.push_back(shown(db().ExecuteScaler(byName, { std::string("x' OR '1'='1"), std::int64_t { 1 } })));
        seen.push_back(shown(db().ExecuteScaler(byID, { std::string("1") }))); // text compared as a number
        // The wrong number of values runs nothing.
        seen.push_back(shown(db().ExecuteScaler(byID, {})));
        // One placeholder and two values is an error, as is the call before with none. The valid
        // call that follows shows that a refused run does not spoil the kept statement.
        seen.push_back(shown(db().ExecuteScaler(byID, { std::int64_t { 1 }, std::int64_t { 2 } })));
        seen.push_back(shown(db().ExecuteScaler(byID, { std::int64_t { 1 } })));
        return seen;
    };
    // States 1 and 30 have the same name, and the condition on IsCenter brings the count by name
    // down to 1.
    const std::vector<std::string> expected { "تهران", "کرمان", "1", "0", "تهران", "error", "error", "تهران" };
    EXPECT_EQ(runAll(), expected);
    std::vector<std::string> inSession;
    db().inSession([&] { inSession = runAll(); });
    EXPECT_EQ(inSession, expected);
}

// A statement kept prepared between its runs holds no read lock: another process can write in
// between, and the next run sees what it wrote.
TEST_F(MyDBStatementTest, AStatementKeptPreparedInASessionHoldsNoLock)
{
    std::vector<std::optional<std::string>> seen;
    db().inSession([&] {
        seen.push_back(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates").valueOr("error"));
        sqlite3* other = nullptr;
        // A failed ASSERT leaves only the lambda; the comparison at the end then fails too,
        // because values are missing from the list.
        ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
        // This connection has no busy timeout, so a read lock left by the count above would make
        // the insert fail at once with SQLITE_BUSY.
        EXPECT_EQ(sqlite3_exec(other, "INSERT INTO tSelectedStates VALUES (1, 9)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        seen.push_back(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates").valueOr("error"));
        // The column does not exist yet, hence nullopt. The same SQL text is run again after the
        // ALTER and must then give "e", which a statement still bound to the old columns could
        // not.
        seen.push_back(MyDB::getValue(db().Execute("SELECT * FROM tSelectedStates").valueOr({}), 0, "Extra"));
        // A change of the schema meanwhile is noticed too, also by a statement prepared before it.
        EXPECT_TRUE(db().ExecuteNonQuery("ALTER TABLE tSelectedStates ADD COLUMN Extra TEXT DEFAULT 'e'"));
        seen.push_back(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates").valueOr("error"));
        seen.push_back(MyDB::getValue(db().Execute("SELECT * FROM tSelectedStates").valueOr({}), 0, "Extra"));
        EXPECT_EQ(db().columnList(), (std::vector<std::string> { "StateID", "Ordering", "Extra" }));
    });
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>> { "0", "1", std::nullopt, "1", "e" }));
}

// The connection is kept between calls. Whatever happens to the file between two reads, the
// second reads what is at the path now, as a connection opened afresh would: outside a session
// and at the start of one.
TEST_F(MyDBStatementTest, AKeptConnectionReadsWhatIsAtThePathNow)
{
    const fs::path aside = path().string() + ".aside";
    const fs::path other = path().string() + ".other";
    // A real child process is used because SQLite shares lock and file state among the connections
    // of one process, which could hide what another program's write looks like.
    const auto inAnotherProcess = [](const fs::path& file, const char* sql) {
        pid_t child = fork();
        if (child == 0) {
            sqlite3* db = nullptr;
            // Opened without the create flag, so a wrong path is reported as a failure and does
            // not leave a new empty file.
            bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
            // _exit skips the exit handlers and the flushing of buffers copied from the parent,
            // which would otherwise run or print twice.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    // Bytes 24 to 27 of the header hold the counter that SQLite raises when it changes the file
    // and compares to decide whether its cached pages still hold.
    const auto changeCounter = [](const fs::path& file) { return test::readFile(file).substr(24, 4); };
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* expected;
    };
    // Each round starts with the row (2, 8) at the path and (1, 9) in the other file. The expected
    // text thus tells which file was read: "StateID=1 Ordering=8" can only be the first file after
    // its update.
    const Case cases[] = {
        { "written by another process",
            [&] { inAnotherProcess(path(), "UPDATE tSelectedStates SET StateID = 1"); }, "StateID=1 Ordering=8" },
        { "its schema changed by another process",
            [&] { inAnotherProcess(path(), "ALTER TABLE tSelectedStates ADD COLUMN Extra TEXT DEFAULT 'e'"); },
            "StateID=2 Ordering=8 Extra=e" },
        { "set aside and another file renamed into its place",
            [&] {
                // The old file is moved away first, as renaming onto it would destroy it and the
                // check of what it kept would have nothing to read.
                fs::rename(path(), aside);
                fs::rename(other, path());
            },
            "StateID=1 Ordering=9" },
        // Same size and the same change counter: SQLite alone would trust the pages it holds.
        { "rewritten in place by a plain write",
            [&] {
                // Both equalities are conditions of the case: if either differed, the change could
                // be noticed without looking at the file's stamps.
                ASSERT_EQ(changeCounter(other), changeCounter(path()));
                ASSERT_EQ(fs::file_size(other), fs::file_size(path()));
                std::string bytes = test::readFile(other);
                // Opening for both reading and writing keeps the file and its length. Writing
                // alone would truncate it first, and a new file in its place would be recognised
                // as another one.
                std::ofstream(path(), std::ios::binary | std::ios::in | std::ios::out).write(bytes.data(),
                    static_cast<std::streamsize>(bytes.size()));
            },
            "StateID=1 Ordering=9" },
        { "deleted", [&] { fs::remove(path()); }, "error" },
    };
    // Turns the rows into one comparable line in the order of the columns, such as "StateID=2
    // Ordering=8". An empty table gives "", which differs from "error".
    const auto read = [&] {
        auto rows = db().Execute("SELECT * FROM tSelectedStates");
        if (!rows)
            return std::string("error");
        std::string text;
        for (const Row& row : *rows) {
            for (const auto& column : db().columnList())
                text += (text.empty() ? "" : " ") + column + "=" + row.at(column);
        }
        return text;
    };
    for (const Case& c : cases) {
        for (bool inSnapshot : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (inSnapshot ? ", read in a snapshot" : ""));
            // The old object goes before its folder, so that no connection from the previous round
            // is carried into this one.
            m_db.reset();
            fs::remove_all(m_dir.path() / "Documents");
            fs::remove(aside);
            testing::internal::CaptureStderr();
            m_db.emplace(m_dir.path() / "Documents", m_dir.path() / "resources");
            // Two files one change apart from the shipped one, each its own change.
            fs::copy_file(path(), other);
            // Both files start from the same copy and get one change each, which is what makes
            // their change counters equal.
            test::makeDatabase(path(), "INSERT INTO tSelectedStates VALUES (2, 8);");
            test::makeDatabase(other, "INSERT INTO tSelectedStates VALUES (1, 9);");
            // A file changed within the clock's current tick is never trusted to look changed
            // again, and the kept connection is what is shown here.
            waitPastTheStampOf(path());
            waitPastTheStampOf(other);
            // This read is what opens the connection and fills its cache; without it the second
            // read would start afresh and prove nothing.
            EXPECT_EQ(read(), "StateID=2 Ordering=8");
            c.change();
            std::string second;
            if (inSnapshot)
                db().inSnapshot([&] { second = read(); });
            else
                second = read();
            EXPECT_EQ(second, c.expected);
            // A change goes to the file now in place; one set aside keeps what it held.
            EXPECT_EQ(db().ExecuteNonQuery("DELETE FROM tSelectedStates").ok(), fs::exists(path()));
            if (fs::exists(path())) {
                // Read by path, so the deletion is known to have reached the file that is there
                // now.
                EXPECT_EQ(count("tSelectedStates"), "0");
            }
            if (fs::exists(aside)) {
                // Only the renaming case has this file. Its row is still there, so the DELETE did
                // not go through a connection left open on the old file.
                EXPECT_EQ(test::scalar(aside, "SELECT StateID FROM tSelectedStates"), "2");
            }
            testing::internal::GetCapturedStderr();
        }
    }
}

// Around a connection kept open, the path first gone, then back: the read in between fails as
// one opening the file would, saying so, and the one after reads the file again.
TEST_F(MyDBStatementTest, AKeptConnectionFollowsThePathGoneAndBack)
{
    const fs::path aside = path().string() + ".aside";
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
    waitPastTheStampOf(path());
    // Read again once the stamp is old enough to be relied on, so that the connection is really
    // being kept when the path disappears.
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tStates"), "3");
    fs::rename(path(), aside);
    testing::internal::CaptureStderr();
    auto gone = db().ExecuteScaler("SELECT COUNT(*) FROM tStates");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("it is missing"), std::string::npos);
    ASSERT_FALSE(gone);
    // The same code SQLite gives when it opens a missing file, so a caller need not know that a
    // connection was being kept.
    EXPECT_EQ(gone.error().code, SQLITE_CANTOPEN);
    fs::rename(aside, path());
    // The first statement after the return is a change, and the count by path below shows that it
    // landed in the restored file.
    EXPECT_TRUE(db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 9)"));
    EXPECT_EQ(count("tSelectedStates"), "1");
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates"), "1");
}

// Inside a snapshot every query reads the same moment, so another process's change waits for it
// to end; afterwards nothing is held.
TEST_F(MyDBStatementTest, ASnapshotReadsOneMomentAndHoldsNothingAfterwards)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    std::vector<std::string> seen;
    int during = SQLITE_OK;
    {
        // The snapshot lasts as long as this object, so the closing brace is what ends it.
        MyDB::Snapshot snapshot(db());
        // SQLite takes its read lock at the first read, so this query has to come before the other
        // connection's insert.
        seen.push_back(shown(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates")));
        during = sqlite3_exec(other, "INSERT INTO tSelectedStates VALUES (1, 9)", nullptr, nullptr, nullptr);
        // A snapshot may be opened inside another and reads the same moment, here still 0.
        db().inSnapshot([&] { seen.push_back(shown(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates"))); });
    }
    EXPECT_EQ(during, SQLITE_BUSY);
    // Succeeds without waiting, which shows that the lock went with the snapshot. Only this insert
    // is stored, so the last count is 1 and not 2.
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO tSelectedStates VALUES (2, 9)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    seen.push_back(shown(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates")));
    EXPECT_EQ(seen, (std::vector<std::string> { "0", "0", "1" }));
}

TEST_F(MyDBStatementTest, LastInsertRowIdOfATransaction)
{
    // Before any insert there is no id, and that is told as nullopt, not as 0.
    EXPECT_EQ(db().lastInsertRowId(), std::nullopt);
    EXPECT_TRUE(db().inTransaction([&]() -> Result<void> {
        if (auto inserted = db().ExecuteNonQuery("INSERT INTO tStates (Name) VALUES ('a')"); !inserted)
            return inserted;
        auto first = db().lastInsertRowId();
        EXPECT_TRUE(db().ExecuteNonQuery("UPDATE tStates SET Name = 'b' WHERE StateID = 1"));
        // The highest shipped StateID is 30, so SQLite gives the new row 31. The UPDATE in between
        // inserts nothing and must not disturb that id.
        return done(first == 31 && db().lastInsertRowId() == 31);
    }));
    // The id is still available after the commit, unlike after a rollback.
    EXPECT_EQ(db().lastInsertRowId(), 31);
}

TEST_F(MyDBStatementTest, ABriefLockHeldByAnotherProcessIsWaitedOut)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps out readers as well as writers, so the insert below can only
    // wait.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO tSelectedStates VALUES (2, 1);", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        // The lock has to be let go from a second thread, because this one is blocked in the
        // insert. 200 ms must stay well below the default wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    auto inserted = db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 2)");
    // Joined before the close, since the thread still uses the connection for its COMMIT.
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(count("tSelectedStates"), "2");
}

// Past the busy timeout the statement is tried again, then the lock is reported, naming the file.
TEST_F(MyDBStatementTest, ALockHeldTooLongIsRetriedThenReported)
{
    // Two tries of 50 ms each give the "waited 0.1 s" in the message expected below, so these
    // numbers and that text must change together.
    db().setLockWait(50, 2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO tSelectedStates VALUES (2, 1);", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    auto read = db().Execute("SELECT * FROM tStates");
    std::string log = testing::internal::GetCapturedStderr();
    const std::string locked = "the database " + path().string() + " is locked by another program (waited 0.1 s)";
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, locked);
    // Only the read is captured: it logs its own failure, while a failed change hands the same
    // message to its caller.
    EXPECT_EQ(log, "tamril: could not read the data: " + locked + "\n");
    auto changed = db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 2)");
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error().message, locked);
    auto committed = db().inTransaction([&] { return db().ExecuteNonQuery("INSERT INTO tSelectedStates VALUES (1, 2)"); });
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error().message, locked);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The one row is the other connection's own. None of the refused inserts was kept and carried
    // out later.
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates"), "1");
}

}
}
