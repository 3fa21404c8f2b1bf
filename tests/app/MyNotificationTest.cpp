#include "FixtureDatabase.h"

#include "app/CityList.h"
#include "app/MyNotification.h"
#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "calendar/IranTime.h"
#include "calendar/PersianCalendar.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"
#include "ui/platform/Application.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"
#include "ui/platform/NotificationService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tamril {
namespace {

using test::DayTimes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int province = 1;
constexpr int centre = 10;
constexpr const char* centreName = "کاشمر";

// Day d (0 = 1405/2/10) of the centre: the dawn call moves a minute earlier each day, so that
// every reminder names its day.
DayTimes centreDay(int d)
{
    char dawn[16];
    std::snprintf(dawn, sizeof dawn, "04:%02d", 35 - d);
    return { test::dateKey(1405, 2, 10, d), { dawn, "06:02", "13:05", "19:10", "19:28", "23:58" } };
}

std::vector<DayTimes> centreDays(int count)
{
    std::vector<DayTimes> days;
    for (int d = 0; d < count; ++d)
        days.push_back(centreDay(d));
    return days;
}

// One line per scheduled reminder: when on Iran's clock, the text, the sound.
std::string line(const ui::LocalNotification& notification)
{
    return test::onIranClock(notification.fireDate) + " | " + notification.alertBody + " | " + notification.soundName;
}

class MyNotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::shared().setNotificationService(
            std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
        Clock::fix(test::persianMoment(1405, 2, 10, 12));
        db.addProvince(province, "خراسان رضوی");
    }
    void TearDown() override
    {
        ui::Application::shared().reset();
        Clock::reset();
    }

    std::vector<ui::LocalNotification> scheduled() const
    {
        return ui::Application::shared().scheduledLocalNotifications();
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const auto& notification : scheduled())
            out.push_back(line(notification));
        return out;
    }
    std::vector<std::string> update()
    {
        EXPECT_TRUE(MyNotification::initialize().update());
        return lines();
    }

    test::FixtureDatabase db;
};

// The calls to prayer of a centre for today and the next five days; today's dawn has passed
// at noon, rows after the sixth day are never read.
TEST_F(MyNotificationTest, CentreGetsTheThreeCallsOfSixDays)
{
    db.addCentre(centre, centreName, province, centreDays(9));
    db.select(centre, 1);
    db.setSettings({ 1, 1, 1, 0, 0 });

    std::vector<std::string> expected {
        "1405/2/10 13:05 | اذان ظهر به افق کاشمر | 0.wav",
        "1405/2/10 19:28 | اذان مغرب به افق کاشمر | 0.wav",
    };
    for (int d = 1; d < 6; ++d) {
        std::string date = "1405/2/" + std::to_string(10 + d);
        expected.push_back(date + " 04:" + std::to_string(35 - d) + " | اذان صبح به افق کاشمر | 0.wav");
        expected.push_back(date + " 13:05 | اذان ظهر به افق کاشمر | 0.wav");
        expected.push_back(date + " 19:28 | اذان مغرب به افق کاشمر | 0.wav");
    }
    EXPECT_THAT(update(), ElementsAreArray(expected));
}

// Every notification carries the same action, user info and zone; a call to prayer is an alarm;
// the instant is exact to the second.
TEST_F(MyNotificationTest, NotificationContent)
{
    db.addCentre(centre, centreName, province, centreDays(2));
    db.select(centre, 1);
    db.setSettings({ 0, 1, 0, 0, 0 });
    EXPECT_TRUE(MyNotification::initialize().update());

    auto notifications = scheduled();
    ASSERT_EQ(notifications.size(), 2u);
    const auto& first = notifications[0];
    EXPECT_EQ(first.fireDate, test::persianMoment(1405, 2, 10, 13, 5).time_since_epoch().count());
    EXPECT_EQ(first.alertBody, "اذان ظهر به افق کاشمر");
    EXPECT_EQ(first.alertAction, "Ok");
    EXPECT_EQ(first.soundName, "0.wav");
    EXPECT_EQ(first.timeZone, "Asia/Tehran");
    EXPECT_EQ(first.userInfo, (std::map<std::string, std::string> { { "interruption", "alarm" }, { "someKey", "someValue" } }));
}

// The calls stay on the desktop until seen and sound as alarms; the warnings before them do not.
TEST_F(MyNotificationTest, OnlyTheCallsAreAlarms)
{
    db.addCentre(centre, centreName, province, centreDays(1));
    db.select(centre, 1);
    db.setSettings({ 1, 1, 1, 10, 15 });
    Clock::fix(test::persianMoment(1405, 2, 10, 0, 1));
    ASSERT_TRUE(MyNotification::initialize().update());
    const auto notifications = scheduled();
    ASSERT_EQ(notifications.size(), 5u);
    for (const auto& notification : notifications)
        EXPECT_EQ(notification.isAlarm(), notification.alertBody.rfind("اذان", 0) == 0) << notification.alertBody;
}

// Each kind plays the sound chosen for it: the shipped one, none, or the user's file (with the
// shipped one to give way to); the volume goes with every sound, and calls kept to the
// server's time say so.
TEST_F(MyNotificationTest, EachKindSoundsAsItsSettingsSay)
{
    db.addCentre(centre, centreName, province, centreDays(1));
    db.select(centre, 1);
    db.setSettings({ 1, 1, 1, 10, 15 });
    MyDB& store = MyDB::initialize(); // brings the fixture's settings row up to date
    ASSERT_TRUE(store.ExecuteNonQuery("UPDATE tSetting SET Item5 = 20, Item6 = 25"));
    Clock::fix(test::persianMoment(1405, 2, 10, 0, 1));
    struct Case {
        const char* name;
        const char* settings;
        const char* bodyStart;
        std::string sound;
        std::map<std::string, std::string> info;
    };
    const std::map<std::string, std::string> plain { { "someKey", "someValue" } };
    const std::map<std::string, std::string> call { { "interruption", "alarm" }, { "someKey", "someValue" } };
    const Case cases[] = {
        { "all shipped", "SoundCall = 'default'", "اذان صبح", "0.wav", call },
        { "a call of the user's", "SoundCall = '/home/u/azan.opus'", "اذان صبح", "/home/u/azan.opus",
            { { "interruption", "alarm" }, { "shippedSound", "0.wav" }, { "someKey", "someValue" } } },
        { "a silent pre-dawn warning", "SoundPredawn = 'none'", "تا اذان صبح", "", plain },
        { "fast-breaking of the user's", "SoundIftar = '/x/iftar.ogg'", "تا اذان مغرب", "/x/iftar.ogg",
            { { "shippedSound", "2.wav" }, { "someKey", "someValue" } } },
        { "before sunrise", "SoundPresunrise = '/x/sun.flac'", "تا طلوع", "/x/sun.flac",
            { { "shippedSound", "1.wav" }, { "someKey", "someValue" } } },
        { "before noon, none", "SoundPrenoon = 'none'", "تا اذان ظهر", "", plain },
        { "a path written by hand that is not absolute", "SoundCall = 'azan.ogg'", "اذان صبح", "0.wav", call },
        { "the volume", "Volume = 35", "تا اذان مغرب", "2.wav", { { "someKey", "someValue" }, { "volume", "35" } } },
        { "calls kept to the server's time", "CallsResident = 0", "اذان ظهر", "0.wav",
            { { "expiry", "default" }, { "interruption", "alarm" }, { "someKey", "someValue" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.ExecuteNonQuery("UPDATE tSetting SET SoundCall = 'default', SoundPredawn = 'default', "
                                          "SoundIftar = 'default', SoundPresunrise = 'default', SoundPrenoon = 'default', "
                                          "Volume = 100, CallsResident = 1"));
        ASSERT_TRUE(store.ExecuteNonQuery(std::string("UPDATE tSetting SET ") + c.settings));
        ASSERT_TRUE(MyNotification::initialize().update());
        const auto notifications = scheduled();
        const auto found = std::find_if(notifications.begin(), notifications.end(),
            [&](const ui::LocalNotification& n) { return n.alertBody.rfind(c.bodyStart, 0) == 0; });
        ASSERT_NE(found, notifications.end());
        EXPECT_EQ(found->soundName, c.sound);
        EXPECT_EQ(found->userInfo, c.info);
    }
}

// A created city: the centre's times plus the city's offsets (T1, T3, T5), minus the advance.
// Its offset row's key 14000101 lies before today's key, and its StateID is below the centre's,
// so neither the date filter nor the sort order could have found it.
TEST_F(MyNotificationTest, CreatedCityUsesItsOffsetsAndTheAdvances)
{
    db.addCentre(centre, centreName, province, centreDays(1));
    db.addCity(5, "فریمان", province, { -12, 0, 3, 0, 7, 0 });
    db.select(5, 1);
    db.select(centre, 2);
    db.setSettings({ 1, 1, 1, 10, 15 });
    Clock::fix(test::persianMoment(1405, 2, 10, 0, 1));

    EXPECT_THAT(update(), ElementsAre(
        "1405/2/10 04:13 | تا اذان صبح تنها ١٠ دقیفه زمان باقیست | 1.wav",
        "1405/2/10 04:23 | اذان صبح به افق فریمان | 0.wav",
        "1405/2/10 13:08 | اذان ظهر به افق فریمان | 0.wav",
        "1405/2/10 19:20 | تا اذان مغرب تنها ١٥ دقیفه زمان باقیست | 2.wav",
        "1405/2/10 19:35 | اذان مغرب به افق فریمان | 0.wav"));
}

// The setting value of each kind: 0 none, 1 at the time, N ≥ 2 that many minutes before, the
// same rule for the calls as for the warnings.
TEST_F(MyNotificationTest, SettingValueDecidesTheAdvance)
{
    db.addCentre(centre, centreName, province, centreDays(1));
    db.select(centre, 1);
    db.setSettings({ 2, 0, 60, 1, 5 });
    Clock::fix(test::persianMoment(1405, 2, 10, 0, 1));

    EXPECT_THAT(update(), ElementsAre(
        "1405/2/10 04:33 | اذان صبح به افق کاشمر | 0.wav",
        "1405/2/10 04:35 | تا اذان صبح تنها ١ دقیفه زمان باقیست | 1.wav",
        "1405/2/10 18:28 | اذان مغرب به افق کاشمر | 0.wav",
        "1405/2/10 19:23 | تا اذان مغرب تنها ٥ دقیفه زمان باقیست | 2.wav"));
}

// A stored time that is no time of day gives no reminder; minutes ahead beyond the settings
// screen's range are held to it.
TEST_F(MyNotificationTest, StoredValuesAreCheckedBeforeUse)
{
    auto bad = centreDay(0);
    bad.times[0] = "25:99";
    bad.times[2] = "abc";
    db.addCentre(centre, centreName, province, { bad, centreDay(1) });
    db.select(centre, 1);
    db.setSettings({ 1, 1, 1, 999999, -5 });
    Clock::fix(test::persianMoment(1405, 2, 10, 0, 1));

    EXPECT_THAT(update(), ElementsAre(
        "1405/2/10 19:23 | تا اذان مغرب تنها ٥ دقیفه زمان باقیست | 2.wav",
        "1405/2/10 19:28 | اذان مغرب به افق کاشمر | 0.wav",
        "1405/2/11 03:34 | تا اذان صبح تنها ٦٠ دقیفه زمان باقیست | 1.wav",
        "1405/2/11 04:34 | اذان صبح به افق کاشمر | 0.wav",
        "1405/2/11 13:05 | اذان ظهر به افق کاشمر | 0.wav",
        "1405/2/11 19:23 | تا اذان مغرب تنها ٥ دقیفه زمان باقیست | 2.wav",
        "1405/2/11 19:28 | اذان مغرب به افق کاشمر | 0.wav"));
}

// Instants before now are skipped; one equal to now is scheduled.
TEST_F(MyNotificationTest, PastInstantsAreSkippedAndNowIsKept)
{
    db.addCentre(centre, centreName, province, centreDays(1));
    db.select(centre, 1);
    db.setSettings({ 1, 1, 1, 0, 0 });

    Clock::fix(test::persianMoment(1405, 2, 10, 13, 5));
    EXPECT_THAT(update(), ElementsAre("1405/2/10 13:05 | اذان ظهر به افق کاشمر | 0.wav",
        "1405/2/10 19:28 | اذان مغرب به افق کاشمر | 0.wav"));

    // From an empty store: a due reminder not yet delivered would be kept for its deliverer.
    EXPECT_TRUE(MyNotification::initialize().cancelAll());
    Clock::fix(test::persianMoment(1405, 2, 10, 13, 5) + std::chrono::milliseconds(1));
    EXPECT_THAT(update(), ElementsAre("1405/2/10 19:28 | اذان مغرب به افق کاشمر | 0.wav"));
}

TEST_F(MyNotificationTest, AtMostThirtyFromSixDays)
{
    db.addCentre(centre, centreName, province, centreDays(11));
    db.select(centre, 1);
    db.setSettings({ 1, 1, 1, 5, 5 });
    Clock::fix(test::persianMoment(1405, 2, 10, 0, 0));

    auto all = update();
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all.front(), "1405/2/10 04:30 | تا اذان صبح تنها ٥ دقیفه زمان باقیست | 1.wav");
    EXPECT_EQ(all.back(), "1405/2/15 19:28 | اذان مغرب به افق کاشمر | 0.wav");
}

// Each update starts from nothing: a second run does not add to the first, and without a
// selected city everything scheduled before is gone.
TEST_F(MyNotificationTest, UpdateReplacesEverything)
{
    db.addCentre(centre, centreName, province, centreDays(6));
    db.select(centre, 1);
    auto first = update();
    EXPECT_EQ(first.size(), 17u);
    EXPECT_EQ(update(), first);

    db.execute("DELETE FROM tSelectedStates");
    EXPECT_TRUE(update().empty());
}

// Only the first city of the list gets reminders.
TEST_F(MyNotificationTest, OnlyTheFirstCityOfTheList)
{
    db.addCentre(centre, centreName, province, centreDays(1));
    db.addCity(70, "شهرک", province, { 1, 0, 0, 0, 0, 0 });
    db.select(centre, 2);
    db.select(70, 1);
    db.setSettings({ 0, 0, 1, 0, 0 });
    EXPECT_THAT(update(), ElementsAre("1405/2/10 19:28 | اذان مغرب به افق شهرک | 0.wav"));
}

TEST_F(MyNotificationTest, TimesThatRunOutTomorrow)
{
    db.addCentre(centre, centreName, province, centreDays(2));
    db.select(centre, 1);
    db.setSettings({ 1, 0, 0, 0, 0 });
    Clock::fix(test::persianMoment(1405, 2, 10, 0, 0));
    EXPECT_THAT(update(), ElementsAre("1405/2/10 04:35 | اذان صبح به افق کاشمر | 0.wav",
        "1405/2/11 04:34 | اذان صبح به افق کاشمر | 0.wav"));

    // The day after the last stored day: nothing left to schedule.
    Clock::fix(test::persianMoment(1405, 2, 12, 0, 0));
    EXPECT_TRUE(update().empty());
}

// The three calls of six days, as the engine gives them at a place from a Solar Hijri day on, with
// the city's name (days 1 to 185 of years up to 1401 would be shifted; these are later).
std::vector<std::string> computedCalls(CivilDate from, double latitude, double longitude, const std::string& name,
    int skipped = 0)
{
    std::vector<std::string> calls;
    long long first = PersianCalendar::daysFromPersian(from);
    for (int d = 0; d < 6; ++d) {
        CivilDate day = PersianCalendar::persianFromDays(first + d);
        auto clock = PrayerTimes::day(day, latitude, longitude);
        EXPECT_TRUE(clock);
        const std::pair<int, const char*> calls3[] = { { 0, "صبح" }, { 2, "ظهر" }, { 4, "مغرب" } };
        for (auto [slot, word] : calls3) {
            char text[64];
            std::snprintf(text, sizeof text, "%d/%d/%d %s", day.year, day.month, day.day, (*clock)[slot].c_str());
            calls.push_back(std::string(text) + " | اذان " + word + " به افق " + name + " | 0.wav");
        }
    }
    calls.erase(calls.begin(), calls.begin() + skipped);
    return calls;
}

// Past the shipped years a centre's days are computed; a day the table holds is still read.
TEST_F(MyNotificationTest, ACentresRemindersGoOnPastTheStoredDays)
{
    const Centre& tehran = *Centres::find(39);
    db.addCentre(39, tehran.name, province);
    db.addDays(39, { { "14320102", { "04:00", "06:00", "12:00", "18:00", "18:20", "23:00" } } });
    db.select(39, 1);
    Clock::fix(test::persianMoment(1432, 1, 2, 0, 0));
    std::vector<std::string> expected = computedCalls({ 1432, 1, 2 }, tehran.latitude, tehran.longitude, tehran.name);
    expected[0] = "1432/1/2 04:00 | اذان صبح به افق " + tehran.name + " | 0.wav";
    expected[1] = "1432/1/2 12:00 | اذان ظهر به افق " + tehran.name + " | 0.wav";
    expected[2] = "1432/1/2 18:20 | اذان مغرب به افق " + tehran.name + " | 0.wav";
    EXPECT_THAT(update(), ElementsAreArray(expected));

    // A centre whose place the program does not carry has only its stored days.
    db.execute("DELETE FROM tSelectedStates");
    db.addCentre(centre, centreName, 2, centreDays(2));
    db.select(centre, 1);
    Clock::fix(test::persianMoment(1405, 2, 11, 0, 0));
    EXPECT_EQ(update().size(), 3u);
}

TEST_F(MyNotificationTest, ACityByCoordinatesIsRemindedOfItsOwnComputedTimes)
{
    db.addCentre(centre, centreName, province, centreDays(6));
    auto city = CityList::create("نیشابور", province, CityPlace { 36.21, 58.8 });
    ASSERT_TRUE(city);
    db.execute("UPDATE tSelectedStates SET Ordering = 0 WHERE StateID = " + std::to_string(*city));
    // At noon of 1405/2/10 the dawn and noon calls of the day have passed there.
    EXPECT_THAT(update(), ElementsAreArray(computedCalls({ 1405, 2, 10 }, 36.21, 58.8, "نیشابور", 2)));
    Clock::fix(test::persianMoment(1450, 6, 31, 0, 0));
    EXPECT_THAT(update(), ElementsAreArray(computedCalls({ 1450, 6, 31 }, 36.21, 58.8, "نیشابور")));
}

// A city whose times can't be read gets nothing, as its page is left out of the main screen.
TEST_F(MyNotificationTest, CityWithoutTimesGetsNothing)
{
    db.addCentre(centre, centreName, province, centreDays(3));
    db.addProvince(2, "بی‌مرکز");
    db.addCity(70, "بی‌مرکز", 2, { 0, 0, 0, 0, 0, 0 });
    db.addCityWithoutOffsets(71, "بی‌فاصله", province);

    for (int city : { 70, 71 }) {
        db.execute("DELETE FROM tSelectedStates");
        db.select(city, 1);
        EXPECT_TRUE(update().empty()) << city;
    }
}

// The reminder city, the settings, its centre, its offset row and its days are read through one
// opening of the file, for a centre as for a created city.
TEST_F(MyNotificationTest, AnUpdateOpensTheFileOnce)
{
    db.addCentre(centre, centreName, province, centreDays(6));
    db.addCity(5, "فریمان", province, { -12, 0, 3, 0, 7, 0 });
    db.setSettings({ 1, 1, 1, 10, 15 });
    MyDB::initialize();
    for (int city : { centre, 5 }) {
        db.execute("DELETE FROM tSelectedStates");
        db.select(city, 1);
        test::DatabaseOpenCounter openings;
        EXPECT_EQ(update().size(), 28u) << city;
        EXPECT_EQ(openings.count(), 1) << city;
    }
}

// Outside update, add and cancelAll go straight to the application's service.
TEST_F(MyNotificationTest, AddAndCancelAllOnTheirOwn)
{
    auto& scheduler = MyNotification::initialize();
    EXPECT_TRUE(scheduler.add(test::persianMoment(1405, 2, 11, 4, 30), centreName, 3, 25));
    EXPECT_THAT(lines(), ElementsAre("1405/2/11 04:30 | تا اذان صبح تنها ٢٥ دقیفه زمان باقیست | 1.wav"));
    EXPECT_TRUE(scheduler.cancelAll());
    EXPECT_TRUE(lines().empty());
}

// The debug line of each reminder: day, month and year (Gregorian) and the time on Iran's clock;
// nothing when not debugging.
TEST_F(MyNotificationTest, LogsOneLinePerReminderWhenDebugging)
{
    db.addCentre(centre, centreName, province, centreDays(1));
    db.select(centre, 1);
    db.setSettings({ 0, 1, 1, 0, 0 });
    DiagnosticLog::setDebugEnabled(true);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(MyNotification::initialize().update());
    // 1405/2/10 is 30 April 2026.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "30 4 2026 / 13:5\n30 4 2026 / 19:28\n");
    DiagnosticLog::setDebugEnabled(false);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(MyNotification::initialize().update());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The summer-time shift is judged by today's date, for every day scheduled, and only in years
// up to 1401.
struct SummerCase {
    int year;
    int dayOfYear;
    int shift; // hours added to the stored times of all six days
};

class MyNotificationSummerTest : public MyNotificationTest, public ::testing::WithParamInterface<SummerCase> { };

TEST_P(MyNotificationSummerTest, ShiftFollowsTodaysDate)
{
    const SummerCase& c = GetParam();
    Instant today = test::persianDayOfYear(c.year, c.dayOfYear, 0);
    DateTimePersian first(today);
    std::vector<DayTimes> days;
    std::vector<std::string> expected;
    for (int d = 0; d < 6; ++d) {
        std::string key = test::dateKey(first.year(), first.month(), first.day(), d);
        days.push_back({ key, { "04:10", "06:00", "12:00", "18:00", "18:30", "23:00" } });
        DateTimePersian day = DateTimePersian::fromPersian(
            { std::stoi(key.substr(0, 4)), std::stoi(key.substr(4, 2)), std::stoi(key.substr(6, 2)) });
        expected.push_back(std::to_string(day.year()) + "/" + std::to_string(day.month()) + "/"
            + std::to_string(day.day()) + " 0" + std::to_string(4 + c.shift) + ":10 | اذان صبح به افق کاشمر | 0.wav");
    }
    db.addCentre(centre, centreName, province, days);
    db.select(centre, 1);
    db.setSettings({ 1, 0, 0, 0, 0 });
    Clock::fix(today + std::chrono::minutes(1));

    EXPECT_THAT(update(), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(Days, MyNotificationSummerTest,
    ::testing::Values(SummerCase { 1390, 183, 1 }, // days 183 to 188 all advanced
        SummerCase { 1390, 365, 0 },                // 29 Esfand: 1 to 5 Farvardin of 1391 not advanced
        SummerCase { 1390, 1, 1 }, SummerCase { 1401, 185, 1 }, SummerCase { 1401, 186, 0 },
        SummerCase { 1402, 1, 0 }, SummerCase { 1405, 183, 0 }, SummerCase { 1405, 1, 0 }));

// getDate names the same day as the program's calendar on every date the shipped times cover,
// at the time of day Iran's clock shows.
TEST_F(MyNotificationTest, GetDateAgreesWithTheCalendarFrom1404To1430)
{
    const MyNotification& scheduler = MyNotification::initialize();
    long long first = PersianCalendar::daysFromPersian({ 1404, 1, 1 });
    long long last = PersianCalendar::daysFromPersian({ 1430, 12, PersianCalendar::monthLength(1430, 12) });
    int failures = 0;
    for (long long days = first; days <= last && failures < 5; ++days) {
        CivilDate date = PersianCalendar::persianFromDays(days);
        char key[16];
        std::snprintf(key, sizeof key, "%d%02d%02d", date.year, date.month, date.day);
        Instant instant = scheduler.getDate(key, "12:00");
        CivilDateTime clock = IranTime::civil(instant);
        std::string shown = DateTimePersian(instant).getPersianDate();
        if (shown != key || clock.hour != 12 || clock.minute != 0) {
            ++failures;
            ADD_FAILURE() << key << " came back as " << shown << " " << clock.hour << ":" << clock.minute;
        }
    }
    EXPECT_EQ(last - first + 1, 9861);
}

}
}
