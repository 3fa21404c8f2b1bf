#include "ChildProcess.h"
#include "FixtureDatabase.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace tamril {
namespace {

namespace fs = std::filesystem;

// Tehran chosen, with its times from 1405/2/10 on: every text command has something to print.
class ProgramOutputTest : public ::testing::Test {
protected:
    ProgramOutputTest()
    {
        db.addProvinceWithCentre(1, "تهران", 8, "تهران", test::sameTimesFrom14050210(60));
        db.select(8, 0);
        fs::create_directory(folder());
    }

    test::ProgramRun tamril(std::vector<std::string> arguments, const test::ProgramSetup& setup = {})
    {
        arguments.insert(arguments.end(), { "--data-dir", db.dataDirectory().string(), "--now", "2026-05-01T08:00+03:30" });
        return test::runTamril(arguments, setup);
    }

    // The month of Khordad 1405 in a format, to a file.
    test::ProgramRun month(const std::string& format, const fs::path& file, const test::ProgramSetup& setup = {})
    {
        return tamril({ "month", "--month", "1405-03", "--format", format, "-o", file.string() }, setup);
    }

    // A folder of its own for the files written, so that a leftover shows.
    fs::path folder() const { return db.directory() / "out"; }

    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    test::FixtureDatabase db;
};

const char* const formats[] = { "text", "csv", "ics", "pdf" };

test::ProgramSetup toFullDevice()
{
    test::ProgramSetup setup;
    setup.standardOutput = "/dev/full";
    return setup;
}

// The disk fills after `bytes` of a file.
test::ProgramSetup fullAfter(long bytes)
{
    test::ProgramSetup setup;
    setup.fileSizeLimit = bytes;
    return setup;
}

test::ProgramSetup withUmask(mode_t mask)
{
    test::ProgramSetup setup;
    setup.umask = mask;
    return setup;
}

TEST_F(ProgramOutputTest, AFullStandardOutputIsAFailureSaid)
{
    const std::vector<std::string> commands[] = {
        { "today" }, { "today", "--latin" }, { "cities", "list" }, { "reminders" }, { "month" },
        { "month", "--format", "ics" }, { "--help" }, { "--version" },
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front() + " " + command.back());
        auto lost = tamril(command, toFullDevice());
        EXPECT_EQ(lost.exitCode, 1);
        EXPECT_NE(lost.err.find("tamril: can't write the output: No space left on device"), std::string::npos)
            << lost.err;
        auto kept = tamril(command);
        EXPECT_EQ(kept.exitCode, 0) << kept.err;
        EXPECT_FALSE(kept.out.empty());
    }
}

TEST_F(ProgramOutputTest, AFileIsWrittenWholeOrNotAtAll)
{
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        auto device = month(format, "/dev/full");
        EXPECT_EQ(device.exitCode, 1);
        EXPECT_NE(device.err.find("can't write /dev/full: No space left on device"), std::string::npos) << device.err;

        // The disk fills after the first kilobyte: a new file is not made at all, an old one is kept.
        constexpr long limit = 1024;
        fs::path fresh = folder() / (std::string("new.") + format);
        auto full = month(format, fresh, fullAfter(limit));
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_NE(full.err.find("can't write " + fresh.string() + ": File too large"), std::string::npos) << full.err;
        EXPECT_EQ(filesInFolder(), std::vector<std::string> {}) << "no empty, cut or temporary file";

        fs::path old = folder() / (std::string("old.") + format);
        std::ofstream(old) << "last month's";
        fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(month(format, old, fullAfter(limit)).exitCode, 1);
        EXPECT_EQ(test::readFile(old), "last month's");
        EXPECT_EQ(filesInFolder(), std::vector<std::string> { old.filename().string() });

        // With room, the old file is replaced whole and keeps its permissions; a new one follows the umask.
        auto replaced = month(format, old);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
        EXPECT_GT(fs::file_size(old), static_cast<std::uintmax_t>(limit));
        EXPECT_EQ(fs::status(old).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(month(format, fresh, withUmask(027)).exitCode, 0);
        EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::remove(old);
        fs::remove(fresh);
    }
}

}
}
