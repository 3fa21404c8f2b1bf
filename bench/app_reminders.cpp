// One reschedule of the reminders on the shipped database: the reminder city's row, the
// settings, its centre and six days of times, then thirty notifications written to the store.
// With store:0 there is no notification service, which leaves the reading and computing alone.
// Goal: under 0.5 ms. Rescheduled again on the same moment, the store already holds the
// schedule and is left as it is; BM_UpdateRewritten writes it every time. BM_AgentReschedule
// is the background agent's whole reschedule (the same, and its midnight timer armed again);
// goal: under 2 ms.
#include "app/BackgroundAgent.h"
#include "app/MyNotification.h"
#include "calendar/Clock.h"
#include "calendar/IranTime.h"
#include "calendar/PersianCalendar.h"
#include "store/MyDB.h"
#include "store/OffsetRow.h"
#include "store/Paths.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tamril;

// A data folder with the shipped database as its working copy; `city` first in the list.
class Data {
public:
    explicit Data(bool createdCity)
    {
        std::string pattern = (fs::temp_directory_path() / "tamril-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        m_directory = pattern;
        Paths::setDataDirectory(m_directory);
        Paths::setResourcesDirectory(TAMRIL_TEST_RESOURCES_DIR);
        MyDB::reset();
        MyDB& db = MyDB::initialize();
        // Shiraz, a provincial centre; or a city of its province made with the new-city form.
        int city = 48;
        std::vector<std::string> statements;
        if (createdCity) {
            city = 63;
            statements.push_back("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) VALUES(63, 'مرودشت', 17, 0)");
            statements.push_back("INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES(63, "
                + std::string(tamril::OffsetRow::dateKey) + ", '-2', '-2', '-1', '-1', '-1', '-1')");
        }
        statements.push_back("INSERT INTO tSelectedStates(StateID, Ordering) VALUES(" + std::to_string(city) + ", 0)");
        statements.push_back("UPDATE tSetting SET Item0 = 1, Item1 = 1, Item2 = 1, Item3 = 30, Item4 = 15");
        for (const auto& statement : statements)
            if (auto done = db.ExecuteNonQuery(statement); !done)
                throw std::runtime_error(done.error().message);
        ui::Application::shared().setNotificationService(
            std::make_unique<ui::NotificationService>(m_directory / "notifications"));
        // Before the day's first reminder, so that all thirty are scheduled.
        Clock::fix(IranTime::instant(PersianCalendar::toGregorian({ 1405, 2, 10 }), 0, 30));
    }
    ~Data()
    {
        Clock::reset();
        ui::Application::shared().reset();
        MyDB::reset();
        Paths::setDataDirectory({});
        Paths::setResourcesDirectory({});
        std::error_code error;
        fs::remove_all(m_directory, error);
    }
    bool ready() const { return !m_directory.empty(); }

private:
    fs::path m_directory;
};

// The per-reminder log lines would measure the terminal.
void measure(benchmark::State& state, const std::function<Result<void>()>& reschedule)
{
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    for (auto _ : state) {
        if (!reschedule()) {
            state.SkipWithError("the reschedule failed");
            break;
        }
    }
    if (err)
        std::fclose(err);
    state.counters["scheduled"] = static_cast<double>(ui::Application::shared().scheduledLocalNotifications().size());
}

void BM_Update(benchmark::State& state)
{
    Data data(state.range(0) != 0);
    if (!data.ready()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    auto& scheduler = MyNotification::initialize();
    if (state.range(1) == 0)
        ui::Application::shared().setNotificationService(nullptr);
    measure(state, [&scheduler] { return scheduler.update(); });
}

// As BM_Update with the store, but every reschedule finds another day's schedule in the store,
// so that each one writes it.
void BM_UpdateRewritten(benchmark::State& state)
{
    Data data(state.range(0) != 0);
    if (!data.ready()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    auto& scheduler = MyNotification::initialize();
    int day = 10;
    measure(state, [&scheduler, &day] {
        day = day == 10 ? 11 : 10;
        Clock::fix(IranTime::instant(PersianCalendar::toGregorian({ 1405, 2, day }), 0, 30));
        return scheduler.update();
    });
}
BENCHMARK(BM_UpdateRewritten)->ArgNames({"createdCity"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AgentReschedule(benchmark::State& state)
{
    Data data(false);
    if (!data.ready()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    BackgroundAgent agent;
    measure(state, [&agent] {
        agent.reschedule();
        return Result<void> {};
    });
}
BENCHMARK(BM_AgentReschedule)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Update)->ArgNames({"createdCity", "store"})->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
