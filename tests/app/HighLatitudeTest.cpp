// Cities where the sky is different: their pages, reminders and the rule's setting.
#include "FixtureDatabase.h"

#include "app/CityList.h"
#include "app/CustomUIImageView.h"
#include "app/MainViewController.h"
#include "app/MyNotification.h"
#include "app/PageNotes.h"
#include "calendar/Clock.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamril {
namespace {

constexpr int province = 1;

class HighLatitudeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::shared().setNotificationService(
            std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
        db.addProvince(province, "دور");
        MyDB::initialize(); // brings the working copy up to date: the rule's column
    }
    void TearDown() override
    {
        ui::Application::shared().reset();
        Clock::reset();
    }

    // On the clock of its zone, with its summer time.
    int city(const char* name, double latitude, double longitude, const char* zone)
    {
        auto id = CityList::create(name, province, CityPlace { latitude, longitude }, zone);
        EXPECT_TRUE(id);
        return id.valueOr(0);
    }

    // The first page, that of the first city of the list (the rightmost), for today.
    const CustomUIImageView& page()
    {
        controller = std::make_unique<MainViewController>();
        controller->view();
        controller->updateDataSource();
        controller->Bind();
        const auto& pages = controller->scrollView()->subviews();
        EXPECT_FALSE(pages.empty());
        return static_cast<const CustomUIImageView&>(*pages.back());
    }

    static std::string latin(const ui::Label& label) { return Utility::latinDigits(label.text(), false); }

    test::FixtureDatabase db;
    std::unique_ptr<MainViewController> controller;
};

// Tromso's midnight sun and Longyearbyen's polar night: the noon call stands, every other time
// reads «—», the line under the times says why, and the screen reader hears «ندارد».
TEST_F(HighLatitudeTest, APolarDayShowsADashForEveryTimeButNoonAndSaysWhy)
{
    struct Case {
        const char* name;
        double latitude;
        double longitude;
        const char* zone;
        CivilDate day;
        const char* reason;
    };
    const Case cases[] = {
        { "ترومسو", 69.6489, 18.95508, "Europe/Oslo", { 1406, 3, 31 }, "خورشید امروز غروب نمی‌کند؛ جز اذان ظهر وقتی نیست" },
        { "لانگیربین", 78.22334, 15.64689, "Arctic/Longyearbyen", { 1406, 9, 30 },
            "خورشید امروز طلوع نمی‌کند؛ جز اذان ظهر وقتی نیست" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM tSelectedStates");
        city(c.name, c.latitude, c.longitude, c.zone);
        Clock::fix(test::persianMoment(c.day.year, c.day.month, c.day.day));
        const CustomUIImageView& shown = page();
        ASSERT_EQ(shown.nameLabel().text(), c.name);
        for (int k = 1; k <= 8; ++k) {
            if (k == 3) {
                EXPECT_EQ(latin(shown.timeLabel(k)).size(), 5u) << shown.timeLabel(k).text();
                continue;
            }
            EXPECT_EQ(shown.timeLabel(k).text(), PageNotes::missingTime) << k;
            EXPECT_TRUE(shown.timeLabel(k).accessibilityLabel().ends_with(" ندارد")) << k;
        }
        ASSERT_TRUE(shown.noteLabel());
        EXPECT_EQ(shown.noteLabel()->text(), c.reason);
        EXPECT_EQ(shown.markedTime(), 3) << "only the noon call can be next";
    }
}

// Stockholm and Reykjavik at midsummer have every time, the dawn placed by the rule the setting
// names: the middle of the night, or a seventh of it (later); the line says which times. Each is
// shown on its own clock: Stockholm's summer time, Reykjavik's Greenwich time.
TEST_F(HighLatitudeTest, AHighLatitudeSummerHasEveryTimeByTheChosenRule)
{
    Clock::fix(test::persianMoment(1406, 3, 31));
    // Minutes from the noon before: a dawn may fall before the clock's midnight or after it.
    const auto sinceNoon = [](const std::string& time) {
        int minutes = std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3, 2));
        return minutes < 12 * 60 ? minutes + 24 * 60 : minutes;
    };
    for (auto [name, latitude, longitude, zone, noonHour] :
        { std::tuple { "استکهلم", 59.32938, 18.06871, "Europe/Stockholm", "12:" },
            std::tuple { "ریکیاویک", 64.13548, -21.89541, "Atlantic/Reykjavik", "13:" } }) {
        SCOPED_TRACE(name);
        db.execute("DELETE FROM tSelectedStates");
        db.execute("UPDATE tSetting SET HighLatitudeRule = 0");
        city(name, latitude, longitude, zone);
        const CustomUIImageView& middle = page();
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(latin(middle.timeLabel(k)).size(), 5u) << k << " " << middle.timeLabel(k).text();
        EXPECT_TRUE(latin(middle.timeLabel(3)).starts_with(noonHour)) << latin(middle.timeLabel(3));
        ASSERT_TRUE(middle.noteLabel());
        EXPECT_EQ(middle.noteLabel()->text(), "اذان صبح و مغرب به قاعدهٔ عرض‌های بالا");
        const std::string middleDawn = latin(middle.timeLabel(1));

        db.execute("UPDATE tSetting SET HighLatitudeRule = 1");
        const std::string seventhDawn = latin(page().timeLabel(1));
        EXPECT_GT(sinceNoon(seventhDawn), sinceNoon(middleDawn)) << seventhDawn << " " << middleDawn;
    }
}

// No reminder for a time the day lacks; an evening call past midnight is reminded on the night
// it falls in, after its day's noon call, never a day early.
TEST_F(HighLatitudeTest, RemindersLeaveOutMissingTimesAndKeepAnEveningPastMidnightInItsNight)
{
    db.setSettings({ 1, 1, 1, 0, 0 });
    city("ترومسو", 69.6489, 18.95508, "Europe/Oslo");
    Clock::fix(test::persianMoment(1406, 3, 29));
    ASSERT_TRUE(MyNotification::initialize().update());
    auto reminders = ui::Application::shared().scheduledLocalNotifications();
    EXPECT_EQ(reminders.size(), 6u) << "six noon calls";
    for (const auto& reminder : reminders)
        EXPECT_EQ(reminder.alertBody, "اذان ظهر به افق ترومسو");

    // Reykjavik on its own clock: the sun sets after its midnight.
    db.execute("DELETE FROM tSelectedStates");
    city("ریکیاویک", 64.13548, -21.89541, "Atlantic/Reykjavik");
    ASSERT_TRUE(MyNotification::initialize().update());
    reminders = ui::Application::shared().scheduledLocalNotifications();
    std::vector<std::int64_t> noons, evenings;
    for (const auto& reminder : reminders) {
        if (reminder.alertBody.starts_with("اذان ظهر"))
            noons.push_back(reminder.fireDate);
        if (reminder.alertBody.starts_with("اذان مغرب"))
            evenings.push_back(reminder.fireDate);
    }
    ASSERT_EQ(noons.size(), 6u);
    ASSERT_EQ(evenings.size(), 6u);
    std::sort(noons.begin(), noons.end());
    std::sort(evenings.begin(), evenings.end());
    constexpr std::int64_t hour = 3600 * 1000;
    for (size_t i = 0; i < noons.size(); ++i) {
        EXPECT_GT(evenings[i], noons[i] + 6 * hour) << i;
        EXPECT_LT(evenings[i], noons[i] + 14 * hour) << i;
    }
}

}
}
