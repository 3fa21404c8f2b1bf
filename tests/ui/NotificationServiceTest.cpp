#include "Reminder.h"

#include "ui/NotificationService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace tamril::ui {
namespace {

using testing::reminder;
using ::testing::IsEmpty;

class NotificationServiceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string readStore() const
    {
        std::ifstream in(store);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder = std::filesystem::path(TAMRIL_TEST_BINARY_DIR) / "NotificationServiceTest"
        / std::to_string(::getpid());
    std::filesystem::path store = folder / "data" / "notifications";
};

TEST_F(NotificationServiceTest, AMissingStoreIsEmptyAndTheFirstScheduleMakesItsFolder)
{
    NotificationService service(store);
    EXPECT_THAT(service.scheduled(), IsEmpty());
    EXPECT_EQ(service.nextFireDate(), std::nullopt);
    EXPECT_THAT(service.takeDue(1'000'000), IsEmpty());
    EXPECT_TRUE(service.schedule(reminder(5000)));
    EXPECT_TRUE(std::filesystem::exists(store));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(store) += ".tmp"));
}

TEST_F(NotificationServiceTest, EveryFieldSurvivesARestartOfTheService)
{
    LocalNotification awkward = reminder(1774094400000, "خط اول\nخط\tدوم \\ پایان");
    awkward.timeZone = "";
    awkward.userInfo = { { "some\tKey", "some\\Value\n" }, { "", "" } };
    {
        NotificationService service(store);
        service.schedule(reminder(1774094500000));
        service.schedule(awkward);
        service.schedule(reminder(1774094450000, "وسط"));
    }
    NotificationService restarted(store);
    auto scheduled = restarted.scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0], awkward) << "by fire date";
    EXPECT_EQ(scheduled[1].alertBody, "وسط");
    EXPECT_EQ(scheduled[2], reminder(1774094500000));
    EXPECT_EQ(restarted.nextFireDate(), 1774094400000);
    const std::string text = readStore();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "a header and one line each";
}

TEST_F(NotificationServiceTest, CancelAllEmptiesTheStore)
{
    NotificationService service(store);
    service.schedule(reminder(1000));
    service.schedule(reminder(2000));
    EXPECT_TRUE(service.cancelAll());
    EXPECT_THAT(NotificationService(store).scheduled(), IsEmpty());
}

TEST_F(NotificationServiceTest, TakeDueRemovesWhatIsDueAtItsInstantAndNothingLater)
{
    NotificationService service(store);
    service.schedule(reminder(3000, "c"));
    service.schedule(reminder(1000, "a"));
    service.schedule(reminder(2000, "b"));
    EXPECT_THAT(service.takeDue(999), IsEmpty());
    auto due = service.takeDue(2000);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].alertBody, "a");
    EXPECT_EQ(due[1].alertBody, "b");
    EXPECT_THAT(service.takeDue(2000), IsEmpty());
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].alertBody, "c");
}

TEST_F(NotificationServiceTest, ACorruptLineIsSkippedAndTheRestRead)
{
    NotificationService service(store);
    service.schedule(reminder(1000, "good"));
    const std::string good = readStore();
    std::ofstream(store, std::ios::app) << "not a number\tx\tx\tx\tx\n"
                                        << "2000\ttoo few fields\n"
                                        << "3000\tz\tbody\tOk\t0.wav\todd key\n"
                                        << "4000\tz\tbad escape \\q\tOk\t0.wav\n"
                                        << "5000\tAsia/Tehran\tstill good\tOk\t1.wav\n";
    auto scheduled = service.scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].alertBody, "good");
    EXPECT_EQ(scheduled[1].alertBody, "still good");
    EXPECT_EQ(scheduled[1].soundName, "1.wav");

    // The next change writes back only what could be read.
    service.schedule(reminder(6000, "new"));
    EXPECT_EQ(NotificationService(store).scheduled().size(), 3u);
    EXPECT_EQ(readStore().find("not a number"), std::string::npos);
}

TEST_F(NotificationServiceTest, AFileOfAnotherFormatReadsAsEmpty)
{
    std::filesystem::create_directories(store.parent_path());
    std::ofstream(store) << "1000\tAsia/Tehran\tbody\tOk\t0.wav\n";
    EXPECT_THAT(NotificationService(store).scheduled(), IsEmpty());
}

// Two services on one store, as the window and the background agent: while one keeps
// scheduling, both take what falls due; every notification is delivered exactly once.
TEST_F(NotificationServiceTest, TwoServicesOnOneStoreDeliverEachNotificationOnce)
{
    constexpr int count = 120;
    std::atomic<bool> scheduling { true };
    std::vector<std::string> takenByA;
    std::vector<std::string> takenByB;
    auto taker = [this, &scheduling](std::vector<std::string>& taken) {
        NotificationService service(store);
        while (true) {
            const bool last = !scheduling.load();
            for (auto& notification : service.takeDue(std::numeric_limits<std::int64_t>::max()))
                taken.push_back(notification.alertBody);
            if (last)
                break;
        }
    };
    std::thread a(taker, std::ref(takenByA));
    std::thread b(taker, std::ref(takenByB));
    {
        NotificationService scheduler(store);
        for (int i = 0; i < count; ++i)
            scheduler.schedule(reminder(i, std::to_string(i)));
    }
    scheduling = false;
    a.join();
    b.join();

    std::vector<std::string> all = takenByA;
    all.insert(all.end(), takenByB.begin(), takenByB.end());
    std::sort(all.begin(), all.end());
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    EXPECT_THAT(NotificationService(store).scheduled(), IsEmpty());
}

TEST_F(NotificationServiceTest, AnotherProcessTakingDueOnesLeavesNoneForThisOne)
{
    NotificationService service(store);
    for (int i = 0; i < 20; ++i)
        service.schedule(reminder(i, std::to_string(i)));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NotificationService agent(store);
        ::_exit(agent.takeDue(9).size() == 10 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto rest = service.takeDue(100);
    ASSERT_EQ(rest.size(), 10u);
    EXPECT_EQ(rest.front().alertBody, "10");
}

}
}
