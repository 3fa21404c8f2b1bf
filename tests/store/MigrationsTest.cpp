#include "store/Migrations.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tamril {
namespace {

using test::TemporaryDirectory;
using test::makeDatabase;
using test::scalar;

const std::vector<MigrationStep> history = {
    { 1, "settings gain a column", "ALTER TABLE tSetting ADD COLUMN Item5 INTEGER NOT NULL DEFAULT 1" },
    { 2, "an index", "CREATE INDEX tStatesParent ON tStates(ParentID)" },
};

struct Connection {
    explicit Connection(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db); }
    ~Connection() { sqlite3_close(db); }
    sqlite3* db { nullptr };
};

class MigrationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeDatabase(file, "CREATE TABLE tStates(StateID INTEGER PRIMARY KEY, ParentID INTEGER);"
                           "CREATE TABLE tSetting(Item0 INTEGER); INSERT INTO tSetting VALUES(7);");
    }
    TemporaryDirectory dir;
    std::filesystem::path file = dir.path() / "Icons";
};

TEST_F(MigrationsTest, AnOldFileIsBroughtUpToDateKeepingItsRows)
{
    {
        Connection c(file);
        EXPECT_EQ(Migrations::migrate(c.db, history), std::nullopt);
        EXPECT_EQ(Migrations::version(c.db), 2);
    }
    EXPECT_EQ(scalar(file, "SELECT Item0 || '/' || Item5 FROM tSetting"), "7/1");
    EXPECT_EQ(scalar(file, "SELECT count(*) FROM sqlite_master WHERE name = 'tStatesParent'"), "1");

    Connection again(file);
    EXPECT_EQ(Migrations::migrate(again.db, history), std::nullopt) << "a second run applies nothing twice";
}

TEST_F(MigrationsTest, AFailingStepStopsAtTheLastVersionReachedAndSaysWhich)
{
    std::vector<MigrationStep> broken = history;
    broken[1].sql = "CREATE INDEX x ON tNowhere(a)";
    Connection c(file);
    auto error = Migrations::migrate(c.db, broken);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("version 2"), std::string::npos) << *error;
    EXPECT_NE(error->find("an index"), std::string::npos) << *error;
    EXPECT_EQ(Migrations::version(c.db), 1);
}

TEST_F(MigrationsTest, AFileNewerThanTheProgramIsLeftAlone)
{
    makeDatabase(dir.path() / "newer", "CREATE TABLE tSetting(Item0 INTEGER); PRAGMA user_version = 9;");
    Connection c(dir.path() / "newer");
    EXPECT_EQ(Migrations::migrate(c.db, history), std::nullopt);
    EXPECT_EQ(Migrations::version(c.db), 9);
    EXPECT_EQ(scalar(dir.path() / "newer", "SELECT count(*) FROM pragma_table_info('tSetting')"), "1");
}

TEST(MigrationsHistory, VersionsRiseOneAtATime)
{
    int expected = 1;
    for (const auto& step : Migrations::steps())
        EXPECT_EQ(step.toVersion, expected++) << step.description;
    EXPECT_EQ(Migrations::currentVersion(), expected - 1);
}

}
}
