/*
 * Takes a stored time and an offset in minutes from the fuzzer's bytes and checks that
 * DateTimePersian's adding and its two display forms agree with one another. The same time is
 * shown on a summer and a winter date, so the summer hour must be the only difference.
 */
#include "FuzzInput.h"
#include "calendar/DateTimePersian.h"

using tamril::CivilDate;
using tamril::DateTimePersian;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto pieces = fuzzPieces(data, size, '\0', 2);
    const std::string& time = pieces[0];
    const std::string interval = pieces.size() > 1 ? pieces[1] : std::string();

    // Whatever the stored text and the offset, a time that comes out lies within a day.
    auto moved = DateTimePersian::add(time, interval);
    // Text with a colon must come out as a time of day even when it did not go in as one.
    FUZZ_EXPECT(time.find(':') == std::string::npos ? moved == time : DateTimePersian::isTimeOfDay(moved));

    static const auto summer = DateTimePersian::fromPersian(CivilDate { 1400, 2, 1 });
    static const auto winter = DateTimePersian::fromPersian(CivilDate { 1400, 9, 1 });
    if (DateTimePersian::isTimeOfDay(time)) {
        for (const auto& shown : { DateTimePersian::twoDigitTime(time), summer.formatHour(time) }) {
            FUZZ_EXPECT(shown.size() == 5);
            FUZZ_EXPECT(DateTimePersian::isTimeOfDay(shown));
        }
        FUZZ_EXPECT(winter.formatHour(time) == time);
        // 1440 minutes is a whole day, so the sum comes back to the same time.
        FUZZ_EXPECT(DateTimePersian::twoDigitTime(DateTimePersian::add(time, "1440")) == DateTimePersian::twoDigitTime(time));
        // The summer hour wraps at midnight as add does: 23:30 shows as 00:30.
        FUZZ_EXPECT(summer.formatHour(time) == DateTimePersian::twoDigitTime(DateTimePersian::add(time, "60")));
    } else {
        // Not read as a time, but handled without harm.
        (void)DateTimePersian::twoDigitTime(time);
        (void)summer.formatHour(time);
    }

    if (auto year = DateTimePersian::parseLastSummerTimeYear(time)) {
        FUZZ_EXPECT(*year >= DateTimePersian::earliestSummerTimeYear);
        FUZZ_EXPECT(*year <= DateTimePersian::latestSummerTimeYear);
    }
    return 0;
}
