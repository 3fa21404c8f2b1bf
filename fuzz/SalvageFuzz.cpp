#include "FuzzInput.h"
#include "StoreFixture.h"
#include "store/Salvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;
using tamril::Salvage;

namespace {

// The store tests' small shipped file, on pages of 1024 bytes and with a few weeks of times,
// so that its tables spread over several pages; the user's copy adds created cities with
// offsets or places, a selection and settings. Vacuumed, so that no page or free block holds
// a row that is no longer there.
constexpr const char* shippedTimes = R"sql(
    WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 79)
    INSERT INTO tTimes SELECT 30, 14050101 + n, '5:10', '6:40', '12:05', '17:30', '17:50', '23:20' FROM d;
    PRAGMA page_size = 1024;
    VACUUM;
)sql";

constexpr const char* usersRows = R"sql(
    WITH RECURSIVE n(i) AS (SELECT 63 UNION ALL SELECT i + 1 FROM n WHERE i < 90)
    INSERT INTO tStates SELECT i, 'شهر ' || i, 1 + i % 2, 0 FROM n;
    INSERT INTO tTimes SELECT StateID, 14000101, StateID % 7, '-3', '0', '2', '1', '-1' FROM tStates
        WHERE StateID > 30 AND StateID % 3 > 0;
    INSERT INTO tCoordinates(StateID, Latitude, Longitude) SELECT StateID, 30 + StateID / 10.0, 50.25 FROM tStates WHERE StateID > 30 AND StateID % 3 = 0;
    INSERT INTO tSelectedStates VALUES (30, 1), (64, 2), (66, 3);
    UPDATE tSetting SET Item0 = 0, Item1 = 1, Item2 = 0, Item3 = 15, Item4 = 20;
    VACUUM;
)sql";

// What the tables hold, a text a row: the user's rows of each carried table.
constexpr const char* userTables[] = {
    "SELECT 'city ' || quote(StateID) || quote(Name) || quote(ParentID) || quote(IsCenter) FROM tStates WHERE StateID > 30",
    ("SELECT 'offset ' || quote(StateID) || quote(T1) || quote(T2) || quote(T3) || quote(T4) || quote(T5) || quote(T6) "
     "FROM tTimes WHERE Date = 14000101"),
    "SELECT 'place ' || quote(StateID) || quote(Latitude) || quote(Longitude) FROM tCoordinates",
    "SELECT 'selected ' || quote(StateID) FROM tSelectedStates",
    "SELECT 'settings ' || quote(Item0) || quote(Item1) || quote(Item2) || quote(Item3) || quote(Item4) FROM tSetting",
};

void run(sqlite3* db, const std::string& sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

std::set<std::string> rowsOf(const fs::path& path)
{
    std::set<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const char* sql : userTables) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            rows.emplace(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Fixture {
    fs::path folder;
    std::string users;             // the working copy before its damage
    std::string fresh;             // the shipped copy, brought up to date
    std::set<std::string> allowed; // every row the user's copy holds, and the shipped settings

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "tamril-salvage-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        tamril::test::makeShippedDatabase(folder / "shipped");
        sqlite3* db = nullptr;
        sqlite3_open((folder / "shipped").c_str(), &db);
        run(db, shippedTimes);
        sqlite3_close(db);
        fresh = bytesOf(folder / "shipped");
        allowed = rowsOf(folder / "shipped");
        write(folder / "users", fresh);
        sqlite3_open((folder / "users").c_str(), &db);
        run(db, usersRows);
        sqlite3_close(db);
        users = bytesOf(folder / "users");
        auto own = rowsOf(folder / "users");
        allowed.insert(own.begin(), own.end());
    }
    ~Fixture() { fs::remove_all(folder); }
};

std::uint32_t take(const std::uint8_t*& data, std::size_t& size, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes && size > 0; ++i, ++data, --size)
        value = value << 8 | *data;
    return value;
}

}

// Damage as files meet it, wherever the input says: a page of random bytes or of zeros, a page
// written over another, the header or a page's cell index overwritten, the file cut short at a
// page. None of these alters the bytes of a cell that survives, so every row that salvage
// carries into the fresh copy must be one that the user's copy held. Random bytes anywhere
// (inside a row, too) are the last kind: after them salvage must only not crash, since a row
// whose own bytes changed is damaged, not made up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    constexpr std::size_t page = 1024;
    std::string broken = fixture.users;
    bool rowsIntact = true;
    for (int step = 0; step < 8 && size >= 4 && broken.size() >= page; ++step) {
        unsigned kind = take(data, size, 1) % 7;
        std::size_t pages = broken.size() / page;
        std::size_t at = take(data, size, 2) % pages * page;
        std::mt19937 random(take(data, size, 2));
        const auto scramble = [&](std::size_t from, std::size_t length) {
            for (std::size_t i = from; i < from + length && i < broken.size(); ++i)
                broken[i] = static_cast<char>(random());
        };
        switch (kind) {
        case 0:
            scramble(at, page);
            break;
        case 1:
            std::fill_n(broken.begin() + static_cast<std::ptrdiff_t>(at), page, '\0');
            break;
        case 2:
            broken.replace(at, page, broken.substr(take(data, size, 2) % pages * page, page));
            break;
        case 3:
            scramble(0, 100);
            break;
        case 4: {
            // From the end of the page's header up to where its cells start.
            std::size_t header = at + (at == 0 ? 100 : 0);
            auto type = static_cast<unsigned char>(broken[header]);
            std::size_t pointers = header + (type == 2 || type == 5 ? 12 : 8);
            std::size_t area = at + (static_cast<unsigned char>(broken[header + 5]) << 8
                | static_cast<unsigned char>(broken[header + 6]));
            if (area > pointers && area <= at + page)
                scramble(pointers, std::min<std::size_t>(area - pointers, take(data, size, 1) + 1));
            break;
        }
        case 5:
            if (at > 0)
                broken.resize(at);
            break;
        default:
            scramble(take(data, size, 3) % broken.size(), take(data, size, 1) + 1);
            rowsIntact = false;
        }
    }
    write(fixture.folder / "broken", broken);
    write(fixture.folder / "fresh", fixture.fresh);
    Salvage::carry(fixture.folder / "broken", fixture.folder / "fresh");
    auto rows = rowsOf(fixture.folder / "fresh");
    FUZZ_EXPECT(std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row.starts_with("settings "); }) == 1);
    for (const auto& row : rowsIntact ? rows : std::set<std::string> {}) {
        if (!fixture.allowed.contains(row))
            std::fprintf(stderr, "made up: %s\n", row.c_str());
        FUZZ_EXPECT(fixture.allowed.contains(row));
    }
    return 0;
}
