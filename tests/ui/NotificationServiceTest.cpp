/*
 * Exercises a file-backed store of reminders: what it keeps, in which order it hands reminders
 * out, and what happens when services, threads or processes share it. Services opened on one path
 * share their state through the file, so a second service serves as a restart, a rival or a check
 * of what was really written. Changes go through a temporary file beside the store and are made
 * under a lock between processes, while reading needs no lock. Delivery calls back to show a due
 * reminder, and the callback's answer helps decide whether it stays. Some tests fork, stop a
 * process or make writes fail to reach the harder paths.
 */
#include "Reminder.h"
#include "app/TemporaryDirectory.h"

#include "ui/platform/NotificationService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamril::ui {
namespace {

using testing::reminder;
using ::testing::IsEmpty;

// Gives a test its own folder, with a store path inside a `data` folder that does not exist yet.
class NotificationServiceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // With an error code the removal reports failure instead of throwing, so a leftover folder
        // does not fail the test.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Reads the raw file past the service, for checks on the format itself; a missing file gives
    // an empty string.
    std::string readStore() const
    {
        std::ifstream in(store);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder = tamril::test::makeTemporaryFolder("tamril-notification-service");
    // Built from `folder`, which therefore has to be declared first.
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
    // `+=` joins text without a separator, giving `notifications.tmp`; a successful write leaves
    // no such file behind.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(store) += ".tmp"));
}

TEST_F(NotificationServiceTest, EveryFieldSurvivesARestartOfTheService)
{
    // Holds a newline, a tab and a backslash: the characters that end a line, separate fields and
    // start an escape in the store.
    LocalNotification awkward = reminder(1774094400000, "خط اول\nخط\tدوم \\ پایان");
    awkward.timeZone = "";
    // Empty strings count as values too: the pair of empty key and empty value has to come back as
    // a pair.
    awkward.userInfo = { { "some\tKey", "some\\Value\n" }, { "", "" } };
    {
        // Scheduled out of order, ending in 500000, 400000 and 450000. The inner block closes this
        // service before another one reads the file.
        NotificationService service(store);
        EXPECT_TRUE(service.schedule(reminder(1774094500000)));
        EXPECT_TRUE(service.schedule(awkward));
        EXPECT_TRUE(service.schedule(reminder(1774094450000, "وسط")));
    }
    NotificationService restarted(store);
    auto scheduled = restarted.scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0], awkward) << "by fire date";
    EXPECT_EQ(scheduled[1].alertBody, "وسط");
    EXPECT_EQ(scheduled[2], reminder(1774094500000));
    EXPECT_EQ(restarted.nextFireDate(), 1774094400000);
    // Three reminders and the header make 4 newlines. A newline written unescaped from the body or
    // the user info would raise the count.
    const std::string text = readStore();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "a header and one line each";
}

TEST_F(NotificationServiceTest, CancelAllEmptiesTheStore)
{
    NotificationService service(store);
    EXPECT_TRUE(service.schedule(reminder(1000)));
    EXPECT_TRUE(service.schedule(reminder(2000)));
    EXPECT_TRUE(service.cancelAll());
    // A fresh service reads the file, so this can't pass on what the first one might remember.
    EXPECT_THAT(NotificationService(store).scheduled(), IsEmpty());
}

TEST_F(NotificationServiceTest, TakeDueRemovesWhatIsDueAtItsInstantAndNothingLater)
{
    NotificationService service(store);
    EXPECT_TRUE(service.schedule(reminder(3000, "c")));
    EXPECT_TRUE(service.schedule(reminder(1000, "a")));
    EXPECT_TRUE(service.schedule(reminder(2000, "b")));
    // The earliest reminder is at 1000, so one millisecond before it nothing is due.
    EXPECT_THAT(service.takeDue(999), IsEmpty());
    // The bound is inclusive: 1000 and 2000 are taken, earliest first although "c" was scheduled
    // before them, and 3000 stays.
    auto due = service.takeDue(2000);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].alertBody, "a");
    EXPECT_EQ(due[1].alertBody, "b");
    // Taking also removes, so the same instant yields nothing the second time.
    EXPECT_THAT(service.takeDue(2000), IsEmpty());
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].alertBody, "c");
}

TEST_F(NotificationServiceTest, ACorruptLineIsSkippedAndTheRestRead)
{
    NotificationService service(store);
    EXPECT_TRUE(service.schedule(reminder(1000, "good")));
    const std::string good = readStore();
    // Appended behind the service's back. The first four lines fail in different ways: a date that
    // is no number, too few fields, a user info key without its value, and an unknown escape. The
    // fifth is sound and must be read although it follows them.
    std::ofstream(store, std::ios::app) << "not a number\tx\tx\tx\tx\n"
                                        << "2000\ttoo few fields\n"
                                        << "3000\tz\tbody\tOk\t0.wav\todd key\n"
                                        << "4000\tz\tbad escape \\q\tOk\t0.wav\n"
                                        << "5000\tAsia/Tehran\tstill good\tOk\t1.wav\n";
    // The service that was already open sees the appended lines, so it reads the file again
    // instead of relying on an earlier read.
    auto scheduled = service.scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].alertBody, "good");
    EXPECT_EQ(scheduled[1].alertBody, "still good");
    EXPECT_EQ(scheduled[1].soundName, "1.wav");

    // The next change writes back only what could be read.
    EXPECT_TRUE(service.schedule(reminder(6000, "new")));
    // The three are "good", "still good" and "new".
    EXPECT_EQ(NotificationService(store).scheduled().size(), 3u);
    EXPECT_EQ(readStore().find("not a number"), std::string::npos);
}

TEST_F(NotificationServiceTest, AFileOfAnotherFormatReadsAsEmpty)
{
    // An output stream does not create folders, and no service has made this one yet.
    std::filesystem::create_directories(store.parent_path());
    // The line has the shape that is accepted elsewhere, but no header stands before it, and that
    // alone makes the file count as empty.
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
    // Each thread opens its own service, so the two are kept apart by the store and not by a
    // shared object.
    auto taker = [this, &scheduling](std::vector<std::string>& taken) {
        NotificationService service(store);
        while (true) {
            // The flag is read before taking. If it was already down, every reminder was in the
            // store before this take, so the take is complete. Read afterwards, it could miss a
            // reminder stored between the take and the check.
            const bool last = !scheduling.load();
            for (auto& notification : service.takeDue(std::numeric_limits<std::int64_t>::max()))
                taken.push_back(notification.alertBody);
            if (last)
                break;
        }
    };
    // std::thread copies its arguments, so std::ref is needed to fill the outer vectors. Each
    // thread writes to its own and they are read after the joins, so they need no lock.
    std::thread a(taker, std::ref(takenByA));
    std::thread b(taker, std::ref(takenByB));
    {
        NotificationService scheduler(store);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(scheduler.schedule(reminder(i, std::to_string(i))));
    }
    // Lowered only after the last schedule has returned; the takers rely on that order for their
    // final round.
    scheduling = false;
    a.join();
    b.join();

    std::vector<std::string> all = takenByA;
    all.insert(all.end(), takenByB.begin(), takenByB.end());
    // Both lists are sorted as text, where "10" comes before "2". A reminder lost or delivered
    // twice makes them differ.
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
        EXPECT_TRUE(service.schedule(reminder(i, std::to_string(i))));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit. Returning would carry on with the test run in a second
    // process and remove the folder the parent still uses. It reports by exit code, as a failed
    // expectation in the child would not reach the parent.
    if (child == 0) {
        NotificationService agent(store);
        ::_exit(agent.takeDue(9).size() == 10 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child exited normally, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child took 0 to 9, so 10 to 19 remain and "10" is the earliest.
    auto rest = service.takeDue(100);
    ASSERT_EQ(rest.size(), 10u);
    EXPECT_EQ(rest.front().alertBody, "10");
}

// What a delivery at `now` does with a due reminder, by how late it is and whether it could be
// shown: shown ones leave the store, stale ones are dropped unshown, the others stay for later.
TEST_F(NotificationServiceTest, DeliveryShowsFreshOnesDropsStaleOnesAndKeepsUnshownOnes)
{
    constexpr std::int64_t minute = 60'000;
    constexpr std::int64_t now = 1'000 * minute;
    // `late` is in milliseconds before `now`, negative for a reminder still to come; `canShow` is
    // what the callback answers. The limit is ten minutes inclusive: 600,000 late is still shown,
    // 600,001 is dropped.
    struct Case {
        const char* name;
        std::int64_t late;
        bool canShow;
        bool shown;
        bool stays;
    };
    const Case cases[] = {
        { "at its instant", 0, true, true, false },
        { "9 minutes late", 9 * minute, true, true, false },
        { "exactly 10 minutes late", 10 * minute, true, true, false },
        { "10 minutes and a moment late", 10 * minute + 1, true, false, false },
        { "11 minutes late", 11 * minute, true, false, false },
        { "a day late", 1'440 * minute, true, false, false },
        { "no server, fresh", 1 * minute, false, false, true },
        { "no server, stale", 11 * minute, false, false, false },
        { "not yet due", -1, true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationService service(store);
        // The cases share one store file, so what an earlier case left has to go first.
        ASSERT_TRUE(service.cancelAll());
        EXPECT_TRUE(service.schedule(reminder(now - c.late, c.name)));
        std::vector<std::string> shown;
        ::testing::internal::CaptureStderr();
        // The answer tells whether the reminder was shown. After false a fresh one stays for a
        // later try, but a stale one is dropped all the same.
        auto delivery = service.deliverDue(now, [&](const LocalNotification& notification) {
            if (c.canShow)
                shown.push_back(notification.alertBody);
            return c.canShow;
        });
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(delivery.result);
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(delivery.shown, c.shown ? 1 : 0);
        EXPECT_EQ(service.scheduled().size(), c.stays ? 1u : 0u);
        // Neither shown nor kept means dropped. The reminder not yet due is not shown either, but
        // it stays, so it does not count as missed.
        const bool dropped = !c.shown && !c.stays;
        EXPECT_EQ(delivery.missed, dropped ? 1 : 0);
        // The log must name the reminder when it was dropped and must not do so otherwise.
        EXPECT_EQ(log.find("late was dropped, not shown: " + std::string(c.name)) != std::string::npos, dropped) << log;
    }
}

// A reschedule keeps what is due and not yet shown (for the deliverer), drops what is stale,
// replaces the rest, and never brings back an instant already delivered.
TEST_F(NotificationServiceTest, RescheduleKeepsDueUnshownOnesAndNeverRestoresADeliveredInstant)
{
    constexpr std::int64_t minute = 60'000;
    NotificationService service(store);
    // Seen from minute 120, when the new schedule is made, this one is 20 minutes late and past
    // the limit, the next is 5 minutes late and kept, and the third lies ahead and is replaced.
    EXPECT_TRUE(service.schedule(reminder(100 * minute, "stale")));
    EXPECT_TRUE(service.schedule(reminder(115 * minute, "due, unshown")));
    EXPECT_TRUE(service.schedule(reminder(200 * minute, "old future")));
    ::testing::internal::CaptureStderr();
    // The schedule comes from a function, not as a ready value, and carries the time it was made
    // for along with its reminders.
    EXPECT_TRUE(service.reschedule([&] {
        return NotificationService::Schedule { 120 * minute, { reminder(120 * minute, "new now"), reminder(300 * minute, "new") } };
    }));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("dropped, not shown: stale"), std::string::npos);
    std::vector<std::string> bodies;
    for (const auto& notification : service.scheduled())
        bodies.push_back(notification.alertBody);
    // In order of fire date: 115, 120 and 300.
    EXPECT_EQ(bodies, (std::vector<std::string> { "due, unshown", "new now", "new" }));

    // Delivered at 120: a schedule made for that same millisecond leaves it out.
    service.deliverDue(120 * minute, [](const LocalNotification&) { return true; });
    EXPECT_TRUE(service.reschedule([&] {
        return NotificationService::Schedule { 120 * minute, { reminder(120 * minute, "new now"), reminder(300 * minute, "new") } };
    }));
    // The delivery took 115 and 120. The new schedule offers 120 again, which is not later than
    // the delivered instant, so only 300 gets in.
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].alertBody, "new");
    // The clock set back before the delivered instant: the schedule is taken whole.
    EXPECT_TRUE(service.reschedule([&] { return NotificationService::Schedule { 50 * minute, { reminder(110 * minute, "again") } }; }));
    // Minute 110 also lies before the delivered 120, yet it is accepted, because the schedule was
    // made for minute 50. The reminder at 300 is gone, as it was not in the new schedule.
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].alertBody, "again");
}

// A reschedule to the schedule the store already holds leaves the file as it is; any other
// schedule is written.
TEST_F(NotificationServiceTest, ARescheduleToWhatTheStoreHoldsLeavesTheFileAsItIs)
{
    constexpr std::int64_t minute = 60'000;
    NotificationService service(store);
    const auto reschedule = [&](const char* body) {
        return service.reschedule([&] { return NotificationService::Schedule { 10 * minute, { reminder(20 * minute, body) } }; });
    };
    // A write puts a new file in the old one's place, so the inode number changes even if the text
    // is the same. Comparing the text alone would not show a needless write.
    const auto inode = [&] {
        struct stat status {};
        return ::stat(store.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    ASSERT_TRUE(reschedule("a"));
    const auto written = inode();
    const std::string text = readStore();
    EXPECT_TRUE(reschedule("a"));
    // An unchanged inode shows that the file was not even replaced by an equal one.
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(readStore(), text);
    EXPECT_TRUE(reschedule("b"));
    // The old file still exists while the new one is written, so the two can't have the same
    // number.
    EXPECT_NE(inode(), written);
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].alertBody, "b");
}

// A store that can't be written says why, keeps what it held and shows nothing: shown but not
// taken out, a reminder would come again at every try.
TEST_F(NotificationServiceTest, AStoreThatCannotBeWrittenSaysWhyAndShowsNothing)
{
    NotificationService service(store);
    ASSERT_TRUE(service.schedule(reminder(1000, "kept")));
    std::filesystem::path temporary = store;
    temporary += ".tmp";
    // Writing to /dev/full fails as on a full disk. With the link at the temporary file's path,
    // the service's next write runs into that error without the disk being filled.
    std::filesystem::create_symlink("/dev/full", temporary);

    auto result = service.schedule(reminder(2000));
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("cannot write the reminder store"), std::string::npos) << result.error().message;
    EXPECT_NE(result.error().message.find("No space left on device"), std::string::npos) << result.error().message;
    std::filesystem::create_symlink("/dev/full", temporary); // a failed write clears its temporary file
    int shown = 0;
    // The callback would report success, so a count of 0 means it was not called: the store has to
    // be written before anything is shown.
    auto delivery = service.deliverDue(1000, [&](const LocalNotification&) { return ++shown > 0; });
    EXPECT_FALSE(delivery.result);
    EXPECT_EQ(shown, 0);
    // The failed writes went to the temporary file, so the store still holds its first reminder.
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].alertBody, "kept");
}

// A process stopped while it holds the store keeps the others waiting a few seconds, not for
// ever; readers never wait.
TEST_F(NotificationServiceTest, AStoppedHolderOfTheStoreIsWaitedForAFewSecondsOnly)
{
    NotificationService service(store);
    ASSERT_TRUE(service.schedule(reminder(1000, "before")));
    // The pipe is made before the fork so that both processes have it; the child uses it to say
    // that it holds the store.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The function given to reschedule runs while the store's lock is held. The child writes
        // its byte there and then stops itself, so the lock stays taken.
        const bool rescheduled = static_cast<bool>(NotificationService(store).reschedule([&] {
            char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            ::raise(SIGSTOP);
            return NotificationService::Schedule {};
        }));
        ::_exit(rescheduled ? 0 : 1);
    }
    char byte = 0;
    // Waits for the byte. Without it the parent could schedule before the child has the lock, and
    // the call below would succeed.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Reading goes through although the lock is held.
    EXPECT_EQ(service.scheduled().size(), 1u);
    // This needs the lock, so it waits and then gives up with an error that names the cause.
    auto result = service.schedule(reminder(2000));
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("held by another process"), std::string::npos) << result.error().message;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // A killed process loses its lock even when it was stopped, so the same call now succeeds.
    EXPECT_TRUE(service.schedule(reminder(2000))) << "free again once it is gone";
}

// Showing a reminder may wait seconds for the desktop; the store is free meanwhile, so that a
// reschedule (here another service on the same file, which waits for the store's lock) goes
// through at once. Another deliverer leaves alone what is being shown, and whatever the
// reschedule put in again of it leaves with it.
TEST_F(NotificationServiceTest, WhileAReminderIsShownTheStoreIsFreeAndNoOtherDelivererShowsIt)
{
    NotificationService service(store);
    ASSERT_TRUE(service.schedule(reminder(1000, "due")));
    ASSERT_TRUE(service.schedule(reminder(9000, "later")));
    NotificationService other(store);
    // Stays empty if the callback never runs, which tells that apart from a reschedule that
    // failed.
    std::optional<Result<void>> rescheduled;
    NotificationService::Delivery second;
    int shownBySecond = 0;
    // The rivals run inside the callback, in the middle of showing. If the lock were held here,
    // the reschedule would wait and fail as it does with a stopped holder.
    auto delivery = service.deliverDue(2000, [&](const LocalNotification& notification) {
        EXPECT_EQ(notification.alertBody, "due");
        // Offers the reminder being shown once more, at the same instant of 1000, and replaces the
        // one at 9000 by one at 5000.
        rescheduled = other.reschedule([] {
            return NotificationService::Schedule { 1000, { reminder(1000, "due"), reminder(5000, "new") } };
        });
        // The reminder at 1000 is due at 2000, but as it is being shown this delivery must pass it
        // over.
        second = other.deliverDue(2000, [&](const LocalNotification&) { return ++shownBySecond > 0; });
        return true;
    });
    // Asserted before the optional is dereferenced.
    ASSERT_TRUE(rescheduled.has_value());
    EXPECT_TRUE(*rescheduled) << rescheduled->error().message;
    EXPECT_TRUE(second.result) << second.result.error().message;
    EXPECT_EQ(shownBySecond, 0);
    EXPECT_EQ(delivery.shown, 1);
    EXPECT_TRUE(delivery.result) << delivery.result.error().message;
    std::vector<std::string> bodies;
    for (const auto& notification : service.scheduled())
        bodies.push_back(notification.alertBody);
    EXPECT_EQ(bodies, (std::vector<std::string> { "new" })) << "the reschedule replaced the later ones";
    // No copy of the shown reminder is left to come up again.
    EXPECT_THAT(service.takeDue(2000), IsEmpty());
}

}
}
