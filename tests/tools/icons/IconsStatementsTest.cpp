// The statements on the generated database, each the program's own, issued by the units that
// issue them (the city list, the search, the day table, a city's times, the month, the
// reminders, the settings) on a working copy the program puts in place from it: what each of
// them relies on, with the values its callers pass.
#include "ShippedIcons.h"
#include "app/BackgroundAgent.h"
#include "app/CityDay.h"
#include "app/CityList.h"
#include "app/CityTimes.h"
#include "app/DayTable.h"
#include "app/HijriAdjustment.h"
#include "app/MonthTable.h"
#include "app/MyNotification.h"
#include "app/SettingController.h"
#include "base/ResultPrinting.h"
#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "calendar/IranTime.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "store/Paths.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"
#include "ui/views/Switch.h"

#include <gtest/gtest.h>

#include <set>

namespace tamril {
namespace {

std::string value(const Rows& rows, std::uint32_t row, const std::string& column)
{
    if (row >= rows.size())
        return "<no row>";
    return MyDB::getValue(rows, row, column).value_or("<missing>");
}

const CivilDate today { 1405, 5, 20 };
const CivilDate tomorrow { 1405, 5, 21 };
constexpr int tehran = 39;
constexpr int tehranProvince = 8;
constexpr int tabriz = 32;

// The program's units on a working copy the program itself puts in place from the generated file.
class ProgramStatements : public testing::Test {
protected:
    void SetUp() override
    {
        MyDB::reset();
        Paths::setDataDirectory(data.path());
        Paths::setResourcesDirectory(ShippedIcons::resourcesDirectory());
        ui::Application::shared().setNotificationService(
            std::make_unique<ui::NotificationService>(data.path() / "notifications"));
        // Early on 1405/5/20, before the day's first reminder.
        Clock::fix(IranTime::instant(PersianCalendar::toGregorian({ 1405, 5, 20 }), 0, 30));
    }
    void TearDown() override
    {
        Clock::reset();
        ui::Application::shared().setNotificationService(nullptr);
        MyDB::reset();
    }

    MyDB& db() { return MyDB::initialize(); }

    // The cities the reminders were scheduled for, as their alerts name them.
    std::set<std::string> remindedCities()
    {
        EXPECT_TRUE(MyNotification::initialize().update());
        std::set<std::string> bodies;
        for (const auto& notification : ui::Application::shared().notificationService()->scheduled())
            for (const std::string& city : { std::string("تهران"), std::string("تبریز"), std::string("شهر 'ری'") })
                if (notification.alertBody.find(city) != std::string::npos)
                    bodies.insert(city);
        return bodies;
    }

    // The settings screen as it reads the settings row.
    std::unique_ptr<SettingController> openSettings()
    {
        auto settings = std::make_unique<SettingController>();
        settings->view();
        return settings;
    }

    TempDirectory data;
};

TEST_F(ProgramStatements, AFreshCopyHasNoSelectionAndTheCallsOn)
{
    EXPECT_TRUE(DayTable(db(), today).read().empty());
    EXPECT_FALSE(DayTable(db(), today).readFirst());
    EXPECT_TRUE(CityList::selected().empty());
    EXPECT_TRUE(CityList::listing().empty());
    EXPECT_FALSE(BackgroundAgent::hasChosenCity());
    EXPECT_TRUE(remindedCities().empty());
    EXPECT_TRUE(ui::Application::shared().notificationService()->scheduled().empty());

    auto settings = openSettings();
    EXPECT_EQ(settings->notifications(), (std::array<int, 5> { 1, 1, 1, 0, 0 }));
    EXPECT_EQ(HijriAdjustment::read(db()), DateTimePersian::defaultHijriAdjustment);
}

TEST_F(ProgramStatements, TheSearchFindsCitiesUnderTheirProvinceAndProvincesByName)
{
    Rows found = test::valueOf(db().run(CityList::searchQuery(0, "تبریز")));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(value(found, 0, "StateID"), std::to_string(tabriz));
    EXPECT_EQ(value(found, 0, "StateName"), "تبریز (آذربایجان شرقی)");
    EXPECT_EQ(db().run(CityList::searchQuery(0, ""))->size(), 31u);
    // The province's name is part of the display name, so it finds its centre too.
    EXPECT_EQ(db().run(CityList::searchQuery(0, "آذربایجان"))->size(), 2u);
    EXPECT_EQ(db().run(CityList::searchQuery(0, "it's")), Rows {});

    Rows provinces = test::valueOf(db().run(CityList::searchQuery(1, "خراسان")));
    ASSERT_EQ(provinces.size(), 3u);
    for (std::uint32_t i = 0; i < provinces.size(); ++i) {
        EXPECT_EQ(value(provinces, i, "StateName").rfind("خراسان", 0), 0u);
        EXPECT_LE(Utility::readInt(value(provinces, i, "StateID")), 31);
    }
    EXPECT_EQ(db().run(CityList::searchQuery(1, ""))->size(), 31u);

    ASSERT_TRUE(CityList::add(tabriz));
    EXPECT_EQ(db().run(CityList::searchQuery(0, "تبریز")), Rows {});
}

TEST_F(ProgramStatements, ASelectedCentreHasItsDayOnTheMainScreen)
{
    ASSERT_TRUE(CityList::add(tehran));
    Rows selected = CityList::selected();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(value(selected, 0, "StateName"), "تهران (تهران)");
    EXPECT_EQ(CityList::kind(tehran), CityList::Kind::Centre);
    EXPECT_TRUE(BackgroundAgent::hasChosenCity());

    auto pages = DayTable(db(), today).read();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].name, "تهران");
    EXPECT_EQ(pages[0].stateID, tehran);
    EXPECT_EQ(pages[0].date, today);
    for (int k = 1; k <= CityDay::timeCount; ++k)
        EXPECT_TRUE(pages[0].time(k)) << "T" << k;
    // T7 and T8 are the next day's dawn and sunrise.
    auto next = CityTimes::centreDay(db(), tehran, tomorrow);
    ASSERT_TRUE(next);
    EXPECT_EQ(pages[0].time(7), next->time(1));
    EXPECT_EQ(pages[0].time(8), next->time(2));

    // A centre need not be selected for a city of its province to be shown.
    auto centre = CityTimes::centreDay(db(), tabriz, today);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->timesOf, tabriz);
    EXPECT_TRUE(centre->time(8));

    auto month = MonthTable::read("تهران", 1405, 5);
    ASSERT_TRUE(month) << month.error().message;
    ASSERT_EQ(month->days.size(), 31u);
    EXPECT_EQ(month->stateID, tehran);
    for (const auto& day : month->days)
        for (const auto& time : day.times)
            EXPECT_EQ(time.size(), 5u);
    EXPECT_EQ(remindedCities(), std::set<std::string> { "تهران" });
}

// The centre is looked up once a province for each day table; with many created cities a
// search through every city would dominate it. The other statements on tStates keep their plans.
TEST_F(ProgramStatements, ACentreIsFoundThroughAnIndexAndNothingElseUsesIt)
{
    const auto plan = [&](const std::string& statement, const MyDB::Parameters& parameters = {}) {
        std::string text;
        for (const Row& row : test::valueOf(db().Execute("EXPLAIN QUERY PLAN " + statement, parameters)))
            text += value({ row }, 0, "detail") + "\n";
        return text;
    };
    std::string centre = plan(CityTimes::centreQuery, { std::int64_t { tehran } });
    EXPECT_NE(centre.find("SEARCH a USING COVERING INDEX"), std::string::npos) << centre;
    EXPECT_EQ(centre.find("SCAN"), std::string::npos) << centre;
    for (const std::string& statement :
        { CityList::listQuery(), CityList::searchQuery(0, "ت"), CityList::searchQuery(1, "ت") })
        EXPECT_EQ(plan(statement).find("CentreByProvince"), std::string::npos) << statement;
}

TEST_F(ProgramStatements, ANewCityTakesTheNextKeyAndItsCentresDayMovedByItsOffsets)
{
    ASSERT_TRUE(CityList::add(tabriz));
    const std::string name = "شهر 'ری'";
    auto city = CityList::create(name, tehranProvince, { -3, 10, 0, 2, -1, 5 });
    ASSERT_EQ(city, 63);
    EXPECT_EQ(CityList::kind(*city), CityList::Kind::Offsets);
    Rows listing = CityList::listing();
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(value(listing, 1, "Name"), name);
    EXPECT_EQ(value(listing, 1, "Province"), "تهران");
    Rows list = CityList::selected();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(value(list, 0, "StateName"), "تبریز (آذربایجان شرقی)");
    EXPECT_EQ(value(list, 1, "StateID"), std::to_string(*city));
    EXPECT_EQ(value(list, 1, "StateName"), name + " (تهران)");

    auto times = CityTimes::read(db(), *city);
    ASSERT_TRUE(times) << times.error().message;
    EXPECT_EQ(times->centreID(), tehran);
    auto own = times->day(db(), today);
    auto centre = CityTimes::centreDay(db(), tehran, today);
    ASSERT_TRUE(own && centre);
    CityDay moved = *centre;
    CityTimes::moveBy(moved, { -3, 10, 0, 2, -1, 5 });
    for (int k = 1; k <= CityDay::timeCount; ++k)
        EXPECT_EQ(own->time(k), moved.time(k)) << "T" << k;
    // The last city added is the first page.
    auto pages = DayTable(db(), today).read();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].name, name);
    EXPECT_EQ(pages[0].time(1), moved.time(1));
    EXPECT_EQ(pages[1].name, "تبریز");
    EXPECT_EQ(remindedCities(), std::set<std::string> { "تبریز" });

    // The reminders serve the first city of the list: move the new city there.
    ASSERT_TRUE(CityList::reorder({ *city, tabriz }));
    auto first = DayTable(db(), today).readFirst();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, name);
    EXPECT_EQ(remindedCities(), std::set<std::string> { name });
    // The days the reminders are built from, its centre's moved by its offsets.
    auto days = times->days(db(), { 1405, 5, 20 }, 13);
    ASSERT_EQ(days.size(), 13u);
    ASSERT_TRUE(days[0] && days[1] && days[12]);
    EXPECT_EQ(days[0]->date, today);
    EXPECT_EQ(days[1]->date, tomorrow);
    EXPECT_EQ(days[12]->date, (CivilDate { 1405, 6, 1 }));
    for (int k : { 1, 3, 5 })
        EXPECT_EQ(days[0]->time(k), own->time(k)) << "T" << k;
}

TEST_F(ProgramStatements, RemovingCitiesKeepsShippedPlaces)
{
    auto city = CityList::create("ورامین", tehranProvince, { 0, 0, 0, 0, 0, 0 });
    ASSERT_EQ(city, 63);
    ASSERT_TRUE(CityList::add(tehran));

    ASSERT_TRUE(CityList::remove(*city));
    auto gone = CityTimes::read(db(), *city);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message, "no city has the number 63");

    // A shipped city only leaves the selection, with its times, and can be found again.
    ASSERT_TRUE(CityList::remove(tehran));
    EXPECT_TRUE(CityList::selected().empty());
    EXPECT_EQ(db().ExecuteScaler("SELECT COUNT(*) FROM tStates"), "62");
    EXPECT_EQ(db().run(CityList::searchQuery(0, "تهران"))->size(), 1u);
    auto month = MonthTable::read("تهران", 1405, 5);
    ASSERT_TRUE(month) << month.error().message;
    EXPECT_EQ(month->days.size(), 31u);

    // The next new city takes the next key again.
    EXPECT_EQ(CityList::create("ری", tehranProvince, { 0, 0, 0, 0, 0, 0 }), 63);
}

// What the settings screen saves, every statement of it on the generated file's row, and reads
// back when it opens again.
TEST_F(ProgramStatements, SettingsAreSavedWhole)
{
    auto settings = openSettings();
    const auto turn = [&](int item, bool on) {
        ui::Switch toggle;
        toggle.setTag(item);
        toggle.setOn(on);
        settings->valueChanged(toggle);
    };
    turn(0, false);
    turn(2, false);
    turn(3, true);
    turn(4, true);
    ASSERT_TRUE(settings->hasChanges());
    settings->save();
    EXPECT_FALSE(settings->hasChanges());

    auto again = openSettings();
    EXPECT_EQ(again->notifications(), (std::array<int, 5> { 0, 1, 0, 1, 1 }));
    EXPECT_EQ(again->difArray(), settings->difArray());
    EXPECT_EQ(again->hijriAdjustment(), settings->hijriAdjustment());
}

TEST_F(ProgramStatements, TheHijriAdjustmentIsSavedAndReadBack)
{
    ASSERT_TRUE(db().ExecuteNonQuery(HijriAdjustment::updateStatement(-1)));
    EXPECT_EQ(HijriAdjustment::read(db()), -1);
}

}
}
