#include "FixtureDatabase.h"

#include "app/CityList.h"
#include "store/Migrations.h"
#include "store/MyDB.h"

#include <gtest/gtest.h>

#include <functional>

namespace tamril {
namespace {

class CityListTest : public ::testing::Test {
protected:
    CityListTest()
    {
        // Keys as shipped: every created city's is above 62.
        db.addProvinceWithCentre(1, "البرز", 2, "کرج");
        db.addCity(62, "هشتگرد", 1, { -1, 0, 0, 0, 0, 1 });
        db.select(2, 1);
        db.select(62, 2);
    }

    // Every row the user has, as one text.
    std::string everything() const
    {
        return db.scalar("SELECT (SELECT group_concat(StateID || Name || IFNULL(ParentID, '-') || IsCenter, ';') FROM "
                         "tStates) || '/' || (SELECT group_concat(StateID || ':' || Date || ':' || T1, ';') FROM tTimes) "
                         "|| '/' || (SELECT group_concat(StateID || ':' || Ordering, ';') FROM tSelectedStates) || '/' || "
                         "IFNULL((SELECT group_concat(StateID || ':' || Latitude || ':' || Longitude, ';') FROM "
                         "tCoordinates), '')");
    }

    test::FixtureDatabase db;
};

// The fixture is a working copy as the previous version left it, at user_version 0.
TEST_F(CityListTest, AWorkingCopyOfThePreviousVersionGainsTheTableAndKeepsEveryRow)
{
    ASSERT_EQ(db.scalar("PRAGMA user_version"), "0");
    ASSERT_EQ(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tCoordinates'"), "0");
    std::string before = db.scalar("SELECT (SELECT group_concat(StateID || Name, ';') FROM tStates) || (SELECT "
                                   "group_concat(StateID || T1, ';') FROM tTimes) || (SELECT group_concat(StateID || "
                                   "Ordering, ';') FROM tSelectedStates)");

    EXPECT_EQ(CityList::kind(62), CityList::Kind::Offsets); // the first statement opens and migrates the file
    EXPECT_EQ(db.scalar("PRAGMA user_version"), std::to_string(Migrations::currentVersion()));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tCoordinates"), "0");
    EXPECT_EQ(db.scalar("SELECT (SELECT group_concat(StateID || Name, ';') FROM tStates) || (SELECT "
                        "group_concat(StateID || T1, ';') FROM tTimes) || (SELECT group_concat(StateID || "
                        "Ordering, ';') FROM tSelectedStates)"),
        before);
    EXPECT_EQ(CityList::kind(2), CityList::Kind::Centre);
}

TEST_F(CityListTest, ACityByCoordinatesIsSavedWholeWithItsPlaceAndNoOffsets)
{
    auto id = CityList::create("نظرآباد", 1, CityPlace { 35.9521, 50.6075 });
    ASSERT_TRUE(id);
    EXPECT_GT(*id, CityList::lastShippedStateID);
    std::string key = std::to_string(*id);
    EXPECT_EQ(db.scalar("SELECT Name || '|' || ParentID || '|' || IsCenter FROM tStates WHERE StateID = " + key),
        "نظرآباد|1|0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tTimes WHERE StateID = " + key), "0");
    EXPECT_EQ(db.scalar("SELECT Ordering FROM tSelectedStates WHERE StateID = " + key), "3");
    EXPECT_EQ(CityList::kind(*id), CityList::Kind::Coordinates);
    auto place = CityList::place(*id);
    ASSERT_TRUE(place);
    EXPECT_DOUBLE_EQ(place->latitude, 35.9521);
    EXPECT_DOUBLE_EQ(place->longitude, 50.6075);

    Rows listing = CityList::listing();
    ASSERT_EQ(listing.size(), 3u);
    EXPECT_EQ(listing[2].at("Name"), "نظرآباد");
    EXPECT_EQ(listing[2].at("Province"), "البرز");
    EXPECT_EQ(listing[2].at("Kind"), "coordinates");
    EXPECT_EQ(listing[1].at("Kind"), "offsets");
    EXPECT_EQ(listing[0].at("Kind"), "centre");
    EXPECT_EQ(CityList::selected()[2].at("StateName"), "نظرآباد (البرز)");
}

TEST_F(CityListTest, RemovingACreatedCityTakesItsPlaceWithIt)
{
    auto id = CityList::create("نظرآباد", 1, CityPlace { 35.95, 50.61 });
    ASSERT_TRUE(id);
    ASSERT_TRUE(CityList::remove(*id));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tCoordinates"), "0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates WHERE StateID = " + std::to_string(*id)), "0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tSelectedStates WHERE StateID = " + std::to_string(*id)), "0");
    EXPECT_FALSE(CityList::place(*id));

    // A shipped city only leaves the selection.
    ASSERT_TRUE(CityList::remove(2));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates WHERE StateID = 2"), "1");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tSelectedStates WHERE StateID = 2"), "0");
}

// Whichever of its statements fails, a new city leaves the file as it was.
TEST_F(CityListTest, ACityIsSavedWholeOrNotAtAll)
{
    CityList::kind(2); // brings the file up to date
    struct Case {
        bool byPlace;
        const char* failingTable;
    };
    const Case cases[] = {
        { true, "tStates" }, { true, "tCoordinates" }, { true, "tSelectedStates" },
        { false, "tStates" }, { false, "tTimes" }, { false, "tSelectedStates" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failingTable << (c.byPlace ? " by place" : " by offsets"));
        std::string before = everything();
        db.execute(std::string("CREATE TRIGGER failing BEFORE INSERT ON ") + c.failingTable
            + " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        auto created = c.byPlace ? CityList::create("نظرآباد", 1, CityPlace { 35.95, 50.61 })
                                 : CityList::create("نظرآباد", 1, std::array<int, 6> { 1, 1, 1, 1, 1, 1 });
        EXPECT_FALSE(created);
        EXPECT_EQ(everything(), before);
        db.execute("DROP TRIGGER failing");
    }
}

// A change of several statements is one transaction: the last of them failing undoes the first.
TEST_F(CityListTest, AChangeThatFailsMidwayLeavesEveryRowAsItWas)
{
    auto created = CityList::create("بم", 1, std::array<int, 6> { 1, 2, 3, 4, 5, 6 });
    ASSERT_TRUE(created);
    std::string id = std::to_string(*created);
    struct Case {
        const char* trigger;
        std::function<Result<void>()> change;
    };
    const Case cases[] = {
        { "BEFORE UPDATE ON tSelectedStates WHEN NEW.StateID = 2", [] { return CityList::reorder({ 62, 2 }); } },
        { "BEFORE DELETE ON tTimes", [&] { return CityList::remove(*created); } },
        { "BEFORE DELETE ON tStates", [&] { return CityList::remove(*created); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        std::string before = everything();
        db.execute(std::string("CREATE TRIGGER failing ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        EXPECT_FALSE(c.change().ok());
        EXPECT_EQ(everything(), before);
        db.execute("DROP TRIGGER failing");
    }
}

// Whatever another writer did since the list was read, no two cities end in one place: a city
// selected and moved meanwhile (63, at 1) is numbered after the cities given, and an addition
// comes after every city, even where a removal left the count plus one to another.
TEST_F(CityListTest, PlacesStayDistinctWhateverOthersWroteMeanwhile)
{
    auto orderings = [this] {
        return db.scalar("SELECT group_concat(StateID || ':' || Ordering, ' ') FROM (SELECT * FROM tSelectedStates "
                         "ORDER BY Ordering)");
    };
    db.addCity(63, "بم", 1, { 1, 2, 3, 4, 5, 6 });
    db.execute("UPDATE tSelectedStates SET Ordering = 0 WHERE StateID = 2");
    db.select(63, 1);
    db.execute("UPDATE tSelectedStates SET Ordering = 2 WHERE StateID = 62");
    ASSERT_TRUE(CityList::reorder({ 62, 2 })); // the order a screen read before 63 came
    EXPECT_EQ(orderings(), "62:0 2:1 63:2");

    ASSERT_TRUE(CityList::remove(62));
    db.addCity(64, "رفسنجان", 1, { 0, 0, 0, 0, 0, 0 });
    ASSERT_TRUE(CityList::add(64)); // the count plus one is 3, taken by no one: it is used
    EXPECT_EQ(orderings(), "2:1 63:2 64:3");
    ASSERT_TRUE(CityList::remove(2));
    ASSERT_TRUE(CityList::add(62)); // the count plus one, 3, is 64's: one past the largest instead
    EXPECT_EQ(orderings(), "63:2 64:3 62:4");
}
// No two cities of a province share a name: a second «آبیک» of البرز is refused, also when typed
// with Arabic letters or blanks around it, and nothing is written; another province may have one.
TEST_F(CityListTest, ANameTakenInTheProvinceIsRefused)
{
    db.addProvinceWithCentre(3, "قزوین", 4, "قزوین");
    ASSERT_TRUE(CityList::create("آبیک", 1, { 0, 0, 0, 0, 0, 0 }));
    const std::string before = everything();
    for (const char* taken : { "آبیک", " آبیک ", "آبيک", "هشتگرد", "کرج" }) {
        EXPECT_TRUE(CityList::sameName(taken, 1)) << taken;
        EXPECT_FALSE(CityList::create(taken, 1, { 1, 0, 0, 0, 0, 0 })) << taken;
        EXPECT_FALSE(CityList::create(taken, 1, CityPlace { 36, 50 })) << taken;
    }
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(CityList::sameName("آبیک", 3));
    EXPECT_TRUE(CityList::create("آبیک", 3, { 0, 0, 0, 0, 0, 0 })) << "another province";
    EXPECT_NE(CityList::nameTaken("آبيک ", "البرز").find("«آبیک»"), std::string::npos);
}

// A working copy of before may hold two cities of one name in a province: they stay, and read
// apart in the list and the search; the second is not added beside the first.
TEST_F(CityListTest, TwinsOfAnEarlierWorkingCopyStayAndReadApart)
{
    db.addCity(63, "هشتگرد", 1, { 2, 0, 0, 0, 0, 2 });
    db.addCity(64, "هشتگرد", 1, { 3, 0, 0, 0, 0, 3 });
    Rows list = CityList::selected();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].at("StateName"), "هشتگرد (البرز)");
    Rows found = MyDB::initialize().run(CityList::searchQuery(0, "هشتگرد")).valueOr({});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].at("StateName"), "هشتگرد ٢ (البرز)");
    EXPECT_EQ(found[1].at("StateName"), "هشتگرد ٣ (البرز)");

    EXPECT_EQ(CityList::selectedTwin(63), 62);
    EXPECT_FALSE(CityList::add(63));
    EXPECT_EQ(CityList::selected().size(), 2u);
    ASSERT_TRUE(CityList::remove(62));
    EXPECT_FALSE(CityList::selectedTwin(63));
    EXPECT_TRUE(CityList::add(63));
    EXPECT_EQ(CityList::selected().back().at("StateName"), "هشتگرد ٢ (البرز)") << "the same mark wherever it shows";
}

}
}
