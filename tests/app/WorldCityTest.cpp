#include "CityDayText.h"
#include "FixtureDatabase.h"

#include "app/CityList.h"
#include "app/CityTimes.h"
#include "app/CustomUIImageView.h"
#include "app/DayTable.h"
#include "app/MidnightTimer.h"
#include "app/MonthCalendar.h"
#include "app/MonthCommand.h"
#include "app/MonthTable.h"
#include "app/MonthViewController.h"
#include "app/MyNotification.h"
#include "app/NextTime.h"
#include "app/TrayStatus.h"
#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"
#include "store/MyDB.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"
#include "ui/platform/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace tamril {
namespace {

using namespace std::chrono_literals;

constexpr int tehranProvince = 1;
constexpr int tehran = 2;

struct WorldPlace {
    const char* name;
    const char* latin;
    const char* country;
    const char* zone;
    double latitude;
    double longitude;
};
constexpr WorldPlace toronto { "تورنتو", "Toronto", "CA", "America/Toronto", 43.70011, -79.4163 };
constexpr WorldPlace berlin { "برلین", "Berlin", "DE", "Europe/Berlin", 52.52437, 13.41053 };

Place placeOf(const WorldPlace& world)
{
    Place place;
    place.name = world.name;
    place.latinName = world.latin;
    place.country = world.country;
    place.zone = world.zone;
    place.latitude = world.latitude;
    place.longitude = world.longitude;
    place.geonameId = 1000;
    return place;
}

class WorldCityTest : public ::testing::Test {
protected:
    WorldCityTest()
    {
        // Tehran's stored days of 1405/12/15 to 1406/1/5 (March and the start of April 2027); the
        // days after them are computed for its place.
        std::vector<test::DayTimes> days;
        for (int d = 0; d < 20; ++d)
            days.push_back({ test::dateKey(1405, 12, 15, d), { "05:01", "06:20", "12:15", "18:10", "18:29", "23:30" } });
        db.addProvinceWithCentre(tehranProvince, "تهران", tehran, "تهران", days);
        db.select(tehran, 2);
    }
    ~WorldCityTest() override { Clock::reset(); }

    int add(const WorldPlace& world, int ordering)
    {
        auto id = CityList::create(placeOf(world));
        EXPECT_TRUE(id);
        db.execute("UPDATE tSelectedStates SET Ordering = " + std::to_string(ordering) + " WHERE StateID = "
            + std::to_string(id.valueOr(0)));
        return id.valueOr(0);
    }

    // The day table at `now` by city name.
    std::map<std::string, CityDay> pages(Instant now) const
    {
        std::map<std::string, CityDay> byName;
        for (CityDay& day : DayTable(MyDB::initialize(), now).read())
            byName[day.name] = day;
        return byName;
    }

    test::FixtureDatabase db;
};

// A city abroad on the day its summer time begins or ends: its page gives the times its own
// clock shows, an hour on or back from the day before, while the moments stay a day apart;
// Tehran beside it keeps its stored times.
TEST_F(WorldCityTest, AWorldCitysDayFollowsItsOwnSummerTimeAndTehranStaysAsStored)
{
    struct Case {
        const WorldPlace& place;
        CivilDate changeDay; // Gregorian
        int hoursMoved;      // the clock's move on that day
    };
    const Case cases[] = {
        { toronto, { 2027, 3, 14 }, +1 },
        { toronto, { 2027, 11, 7 }, -1 },
        { berlin, { 2027, 10, 31 }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place.latin) + " " + std::to_string(c.changeDay.month) + "/" + std::to_string(c.changeDay.day));
        int id = add(c.place, 1);
        ZoneClock clock = *ZoneClock::named(c.place.zone);
        long long change = PersianCalendar::daysFromCivil(c.changeDay);
        std::map<std::string, CityDay> before, after;
        for (long long day : { change - 1, change }) {
            // Noon on the city's clock, which is the next day or the one before in Tehran.
            Instant noon = clock.instant(PersianCalendar::civilFromDays(day), 12, 0);
            auto shown = pages(noon);
            ASSERT_EQ(shown.size(), 2u);
            const CityDay& city = shown.at(c.place.name);
            EXPECT_EQ(city.clock.id(), c.place.zone);
            CivilDate persian = PersianCalendar::toPersian(PersianCalendar::civilFromDays(day));
            EXPECT_EQ(city.date, persian);
            // Tehran's page is its stored row, whatever city stands beside it.
            const CityDay& capital = shown.at("تهران");
            EXPECT_TRUE(capital.clock.isIran());
            if (PersianCalendar::daysFromPersian({ 1405, 12, 15 }) <= day && day < PersianCalendar::daysFromPersian({ 1406, 1, 5 })) {
                EXPECT_EQ(test::timeText(capital, 3), "12:15");
            }
            (day == change ? after : before) = shown;
        }
        const CityDay& first = before.at(c.place.name);
        const CityDay& second = after.at(c.place.name);
        DateTimePersian firstDay = DateTimePersian::on(clock, clock.instant(PersianCalendar::civilFromDays(change - 1), 12, 0));
        DateTimePersian secondDay = DateTimePersian::on(clock, clock.instant(PersianCalendar::civilFromDays(change), 12, 0));
        // The noon, the sunset and the evening call move with the clock; the sun itself moves
        // them by a minute or two at most from one day to the next.
        for (int k : { 3, 4, 5 }) {
            SCOPED_TRACE("T" + std::to_string(k));
            int moved = test::minutes(second, k) - test::minutes(first, k);
            EXPECT_NEAR(moved, 60 * c.hoursMoved, 3);
            auto from = NextTime::instantOf(first, firstDay, k);
            auto to = NextTime::instantOf(second, secondDay, k);
            ASSERT_TRUE(from && to);
            EXPECT_NEAR(std::chrono::duration_cast<std::chrono::minutes>(*to - *from).count(), 24 * 60, 3);
        }
        ASSERT_TRUE(CityList::remove(id));
    }
}

// Its page says the day and the clock it is on: at 22:00 in Toronto it is already the next
// morning in Tehran, and a computer on Tehran's clock would mislead without the note.
TEST_F(WorldCityTest, ThePageGivesTheCitysOwnDateAndSaysItsClock)
{
    add(toronto, 1);
    setenv("TZ", "Asia/Tehran", 1);
    const Instant evening = ZoneClock::named(toronto.zone)->instant({ 2027, 3, 13 }, 22, 0); // 22 Esfand there
    Clock::fix(evening);
    auto shown = pages(evening);
    CustomUIImageView abroad(shown.at("تورنتو"), 0);
    CustomUIImageView home(shown.at("تهران"), 1);
    EXPECT_EQ(abroad.dateLabel().text(), Utility::ConvertToPersian("22 اسفند 1405"));
    EXPECT_EQ(home.dateLabel().text(), Utility::ConvertToPersian("23 اسفند 1405"));
    ASSERT_NE(abroad.clockLabel(), nullptr);
    EXPECT_EQ(abroad.clockLabel()->text(), "به وقت تورنتو، ٠٥:٠٠ عقب‌تر از گرینویچ");
    EXPECT_EQ(home.clockLabel(), nullptr) << "the computer shows Tehran's clock";
    // The next time is the city's own: its religious midnight, not Tehran's morning.
    EXPECT_EQ(abroad.markedTime(), 6);

    // On a computer set to Toronto's clock the note moves to Tehran's page.
    setenv("TZ", "America/Toronto", 1);
    CustomUIImageView abroadThere(shown.at("تورنتو"), 0);
    CustomUIImageView homeThere(shown.at("تهران"), 1);
    EXPECT_EQ(abroadThere.clockLabel(), nullptr);
    ASSERT_NE(homeThere.clockLabel(), nullptr);
    EXPECT_EQ(homeThere.clockLabel()->text(), "به وقت تهران، ٠٣:٣٠ جلوتر از گرینویچ");
    // The qibla beside the moon and the note of the clock share the top, neither over the other
    // nor over the name.
    ASSERT_NE(abroad.qiblaLabel(), nullptr);
    EXPECT_FALSE(abroad.qiblaLabel()->frame().intersects(abroad.clockLabel()->frame()));
    EXPECT_FALSE(abroad.clockLabel()->frame().intersects(abroad.nameLabel().frame()));
    setenv("TZ", "Asia/Tehran", 1);
}

// The reminders of a city abroad, over the week its summer time begins: each at the time its
// page shows that day, on its clock, named with its name.
TEST_F(WorldCityTest, RemindersFollowTheCitysClockAcrossItsSummerTime)
{
    ui::Application::shared().setNotificationService(
        std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
    db.setSettings({ 1, 1, 1, 0, 0 });
    add(toronto, 0);
    const ZoneClock clock = *ZoneClock::named(toronto.zone);
    const Instant now = clock.instant({ 2027, 3, 11 }, 3, 0);
    Clock::fix(now);
    ASSERT_TRUE(MyNotification::initialize().update());
    auto scheduled = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 18u) << "three calls a day, six days from the 11th";
    const char* words[] = { "صبح", "ظهر", "مغرب" };
    const int slots[] = { 1, 3, 5 };
    for (size_t i = 0; i < scheduled.size(); ++i) {
        const auto& reminder = scheduled[i];
        SCOPED_TRACE(reminder.alertBody);
        int day = static_cast<int>(i / 3);
        EXPECT_EQ(reminder.alertBody, std::string("اذان ") + words[i % 3] + " به افق تورنتو");
        EXPECT_EQ(reminder.timeZone, "America/Toronto");
        // The page of that day, on Toronto's clock, shows the time it fires at.
        Instant pageMoment = clock.instant({ 2027, 3, 11 + day }, 12, 0);
        CityDay page = DayTable(MyDB::initialize(), pageMoment).readFirst().value();
        auto fires = clock.civil(Instant(std::chrono::milliseconds(reminder.fireDate)));
        char shown[16];
        std::snprintf(shown, sizeof shown, "%02d:%02d", fires.hour, fires.minute);
        EXPECT_EQ(shown, test::timeText(page, slots[i % 3]));
        EXPECT_EQ(fires.date, (CivilDate { 2027, 3, 11 + day }));
    }
    // The evening call an hour later on the clock from the 14th, as the sun has it.
    auto eveningOn = [&](size_t day) {
        auto at = clock.civil(Instant(std::chrono::milliseconds(scheduled[day * 3 + 2].fireDate)));
        return at.hour * 60 + at.minute;
    };
    EXPECT_NEAR(eveningOn(3) - eveningOn(2), 61, 2);
    EXPECT_NEAR(eveningOn(2) - eveningOn(1), 1, 2);
    ui::Application::shared().reset();
}

// The month of a city abroad: its times as its pages show them, and a calendar in its own zone
// whose rules give the change of its clock within the month.
TEST_F(WorldCityTest, AMonthAbroadIsOnTheCitysClockInItsTimesAndItsCalendar)
{
    int id = add(toronto, 1);
    auto month = MonthTable::build(id, 1405, 12); // 20 February to 20 March 2027
    ASSERT_TRUE(month) << month.error().message;
    EXPECT_EQ(month->zone, "America/Toronto");
    const ZoneClock clock = *ZoneClock::named(toronto.zone);
    for (const auto& day : month->days) {
        Instant noon = clock.instant(day.gregorian, 12, 0);
        CityDay page = DayTable(MyDB::initialize(), noon).readFirst().value();
        for (int k = 1; k <= MonthTable::timeCount; ++k)
            EXPECT_EQ(day.times[static_cast<size_t>(k - 1)], test::timeText(page, k));
    }
    // On the evening of 22 Esfand there, the month screen marks the 22nd, while it is the 23rd in Tehran.
    Clock::fix(clock.instant({ 2027, 3, 13 }, 22, 0));
    MonthViewController screen(id, toronto.name, 1405, 12);
    screen.view();
    EXPECT_EQ(screen.todayRow(), 21);
    std::string csv = MonthCommand::csv(*month);
    EXPECT_NE(csv.find("2027-03-14,1405-12-23," + month->days[22].times[0]), std::string::npos) << csv;
    std::string ics = MonthCalendar::ics(*month);
    EXPECT_NE(ics.find("BEGIN:VTIMEZONE\r\nTZID:America/Toronto\r\n"), std::string::npos);
    EXPECT_NE(ics.find("BEGIN:DAYLIGHT\r\nDTSTART:20270314T020000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400"),
        std::string::npos) << ics;
    std::string evening = month->days[22].times[4];
    EXPECT_NE(ics.find("DTSTART;TZID=America/Toronto:20270314T" + evening.substr(0, 2) + evening.substr(3, 2) + "00"),
        std::string::npos);
}

// The tray counts down to the first city's next call on that city's clock and day.
TEST_F(WorldCityTest, TheTrayCountsDownOnTheCitysClock)
{
    add(toronto, 0);
    const ZoneClock clock = *ZoneClock::named(toronto.zone);
    // 23:00 in Toronto on 13 March, already the 14th's morning in Tehran: the next call is
    // Toronto's dawn of the 14th, its first day of summer time.
    const Instant now = clock.instant({ 2027, 3, 13 }, 23, 0);
    CityDay tomorrow = DayTable(MyDB::initialize(), clock.instant({ 2027, 3, 14 }, 12, 0)).readFirst().value();
    auto content = TrayStatus::content(now);
    EXPECT_EQ(content.heading, "تورنتو");
    EXPECT_TRUE(content.toolTip.starts_with("اذان صبح فردا " + Utility::ConvertToPersian(test::timeText(tomorrow, 1)) + " — "))
        << content.toolTip;
    Instant dawn = *CityTimes::instantOn(clock, tomorrow, { 1405, 12, 23 }, 1);
    EXPECT_NE(content.toolTip.find(TrayStatus::timeLeft(now, dawn)), std::string::npos);
}

// A city abroad chosen after the midnight timer was armed still has its day begin at its own
// midnight, hours before Tehran's next one.
TEST_F(WorldCityTest, MidnightComesOnTheClockOfACityChosenMeanwhile)
{
    const Instant start = ZoneClock().instant({ 2027, 3, 14 }, 0, 30); // Tehran's new day has begun
    test::followManualClockFrom(start);
    std::vector<Instant> calls;
    MidnightTimer timer([&] { calls.push_back(Clock::now()); });
    timer.arm();
    add(toronto, 1);
    const Instant torontoMidnight = ZoneClock::named(toronto.zone)->instant({ 2027, 3, 14 }, 0, 0);
    while (Clock::now() < torontoMidnight + std::chrono::minutes(10)) {
        ui::Clock::advance(60'000);
        ui::RunLoop::main().tick();
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_LE(calls[0] - torontoMidnight, std::chrono::minutes(1));
    timer.cancel();
    ui::RunLoop::main().reset();
    ui::Clock::reset();
}

}
}
