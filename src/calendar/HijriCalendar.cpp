/*
 * Converts a Gregorian date to the lunar Hijri one by passing an instant from one ICU calendar to
 * another. Both calendars are built on the first call, kept in a function-level static and used
 * under its mutex, because every conversion overwrites their fields. A failed build is remembered,
 * and later calls then return nothing.
 */
#include "calendar/HijriCalendar.h"

#include "calendar/ProlepticGregorian.h"

#include <cstdio>
#include <string_view>
#include <memory>
#include <mutex>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace tamril {

namespace {

struct Calendars {
    std::mutex mutex;
    // Both on GMT: a civil date is turned into its noon there, far from either day's edge.
    std::unique_ptr<icu::GregorianCalendar> gregorian;
    std::unique_ptr<icu::Calendar> islamic;
    bool failed { false };
};

// Call with the mutex held. Built once: making an ICU calendar costs far more than using one.
bool ready(Calendars& c)
{
    // Either outcome is final: a failed build is neither retried nor logged again.
    if (c.islamic || c.failed)
        return !c.failed;
    UErrorCode status = U_ZERO_ERROR;
    c.gregorian = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
    if (U_SUCCESS(status))
        makeProleptic(*c.gregorian);
    c.islamic.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(),
        icu::Locale("en@calendar=islamic"), status));
    // The type is compared as well, so a calendar of another kind than the one requested is
    // refused.
    if (U_FAILURE(status) || !c.islamic || std::string_view(c.islamic->getType()) != "islamic") {
        std::fprintf(stderr, "tamril: no Islamic calendar: %s\n", u_errorName(status));
        c.failed = true;
        c.islamic.reset();
    }
    return !c.failed;
}

}

std::optional<CivilDate> HijriCalendar::fromGregorian(const CivilDate& gregorian)
{
    static Calendars calendars;
    std::lock_guard lock(calendars.mutex);
    if (!ready(calendars))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The set() below leaves milliseconds untouched; clear() removes what an earlier call left.
    calendars.gregorian->clear();
    calendars.gregorian->set(gregorian.year, gregorian.month - 1, gregorian.day, 12, 0, 0);
    calendars.islamic->setTime(calendars.gregorian->getTime(status), status);
    CivilDate hijri { calendars.islamic->get(UCAL_EXTENDED_YEAR, status), calendars.islamic->get(UCAL_MONTH, status) + 1,
        calendars.islamic->get(UCAL_DATE, status) };
    // ICU calls pass over their work once status holds a failure, so one check covers the chain.
    if (U_FAILURE(status))
        return std::nullopt;
    return hijri;
}

}
