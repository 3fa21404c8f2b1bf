#pragma once

// A data folder for the app benchmarks: the shipped database with `cities` selected, half of
// them centres (at most the 31 shipped) and the rest non-centre cities spread over the centres'
// provinces, the clock on 1 Farvardin 1405.

#include "calendar/Clock.h"
#include "calendar/IranTime.h"
#include "store/MyDB.h"
#include "store/OffsetRow.h"
#include "store/Paths.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tamril::bench {

class AppBenchData {
public:
    explicit AppBenchData(int cities)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamril-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_directory = pattern;
        auto documents = m_directory / "Documents";
        std::filesystem::create_directories(documents);
        std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "Icons", documents / "Icons");

        sqlite3* db = nullptr;
        if (sqlite3_open((documents / "Icons").c_str(), &db) != SQLITE_OK)
            std::abort();
        constexpr int shippedCentres = 31;
        int centres = std::min((cities + 1) / 2, shippedCentres);
        std::string sql = "BEGIN; INSERT INTO tSelectedStates(StateID, Ordering) SELECT StateID, StateID FROM tStates "
                          "WHERE IsCenter = 1 ORDER BY StateID LIMIT "
            + std::to_string(centres) + ";";
        for (int i = 0; i < cities - centres; ++i) {
            std::string id = std::to_string(1000 + i);
            std::string centre = "(SELECT StateID FROM tStates WHERE IsCenter = 1 ORDER BY StateID LIMIT 1 OFFSET "
                + std::to_string(i % shippedCentres) + ")";
            sql += "INSERT INTO tStates(StateID, Name, ParentID, IsCenter) SELECT " + id + ", 'شهر " + id
                + "', ParentID, 0 FROM tStates WHERE StateID = " + centre + ";";
            sql += "INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES(" + id
                + ", " + OffsetRow::dateKey + ", -3, 2, 0, 1, -1, 4);";
            sql += "INSERT INTO tSelectedStates(StateID, Ordering) VALUES(" + id + ", " + id + ");";
        }
        sql += "COMMIT;";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_close(db);

        Paths::setDataDirectory(m_directory);
        MyDB::reset();
        Clock::fix(IranTime::instant({ 2026, 3, 21 }, 7, 0));
    }
    ~AppBenchData()
    {
        MyDB::reset();
        Paths::setDataDirectory({});
        Clock::reset();
        std::error_code error;
        std::filesystem::remove_all(m_directory, error);
    }
    AppBenchData(const AppBenchData&) = delete;
    AppBenchData& operator=(const AppBenchData&) = delete;

private:
    std::filesystem::path m_directory;
};

// The built program started with `arguments` on an offscreen display and without a session bus,
// its output dropped; its process id.
inline pid_t startProgram(std::initializer_list<std::string> arguments)
{
    const std::string program = TAMRIL_TEST_BINARY_DIR "/tamril";
    std::vector<std::string> words { program };
    words.insert(words.end(), arguments);
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

}
