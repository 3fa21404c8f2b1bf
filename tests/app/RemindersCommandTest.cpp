// `tamril reminders` on the built program: it says the truth about the store it writes.
#include "FixtureDatabase.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

namespace tamril {
namespace {

// One selected city with its times, and a fixed moment for each run, so the expected reminder
// doesn't depend on the day of the test.
class RemindersCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.addProvinceWithCentre(1, "خراسان رضوی", 10, "کاشمر", test::sameTimesFrom14050210(7));
        db.select(10, 1);
        db.setSettings({ 0, 1, 0, 0, 0 });
    }
    test::ProgramRun reminders() const
    {
        return test::runTamril({ "reminders", "--latin", "--now", "2026-04-30T09:00+03:30", "--data-dir",
            db.dataDirectory().string(), "--resources-dir", db.resourcesDirectory().string() });
    }
    std::filesystem::path store() const { return db.dataDirectory() / "notifications"; }

    test::FixtureDatabase db;
};

// When the new schedule can't be stored the command says why on stderr and fails, instead of
// printing a list that nothing will deliver.
TEST_F(RemindersCommandTest, AStoreThatCannotBeWrittenFailsWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* reason;
    };
    // The link stands at the store's name with .tmp added (+= appends without a slash), and a
    // write through it fails as on a full disk.
    std::vector<Case> cases {
        { "a directory in its place", [&] { std::filesystem::create_directories(store() / "inside"); }, "Is a directory" },
        { "a full disk", [&] { std::filesystem::create_symlink("/dev/full", std::filesystem::path(store()) += ".tmp"); },
            "No space left on device" },
    };
    // Permissions do not hold back the superuser.
    if (::geteuid() != 0)
        cases.push_back({ "a read-only folder", [&] { std::filesystem::permissions(db.dataDirectory(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove); },
            "Permission denied" });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const auto run = reminders();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("tamril: cannot write the reminder store " + store().string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;

        // Write permission comes back first, since nothing can be removed from a folder without
        // it. Removing a path that isn't there is no error, so the same lines undo each case; for
        // the link, only the link goes, not the device.
        std::filesystem::permissions(db.dataDirectory(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(store());
        std::filesystem::remove(std::filesystem::path(store()) += ".tmp");
    }
    // The same command now succeeds, so the failures above came from what was spoilt. 30 April
    // 2026 is 1405-02-10, and 13:05 is still ahead of the run's 09:00.
    const auto run = reminders();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("1405-02-10 13:05\tاذان ظهر به افق کاشمر\t0.wav"), std::string::npos) << run.out;
}

}
}
