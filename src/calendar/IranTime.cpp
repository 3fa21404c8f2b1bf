/*
 * Converts between instants and Gregorian dates and times on the clock of one process-wide zone.
 * The zone id and the ICU calendar built from it share one mutex-guarded state: changing the zone
 * stores only the id, and the next conversion that needs the calendar rebuilds it. The conversions
 * take the lock themselves, and the mutex is not recursive, so nextMidnight calls them without
 * holding it.
 */
#include "calendar/IranTime.h"

#include "calendar/PersianCalendar.h"
#include "calendar/ProlepticGregorian.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <unicode/gregocal.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace tamril {

namespace {

constexpr const char* defaultZone = "Asia/Tehran";
// Iran's standard time, for a zone id ICU does not know (stored times are always on this clock).
constexpr int32_t fallbackOffsetMs = (3 * 60 + 30) * 60 * 1000;

// An empty variable counts as unset. It is read once, when the shared state is first made, so
// later changes to the environment have no effect.
std::string zoneFromEnvironment()
{
    const char* fromEnvironment = std::getenv("TAMRIL_TIME_ZONE");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : defaultZone;
}

struct ZoneState {
    std::mutex mutex;
    std::string zoneId { zoneFromEnvironment() };
    // Built lazily for zoneId; a Calendar is not thread-safe, so it is used only under the mutex.
    std::unique_ptr<icu::Calendar> calendar;
    // The id the calendar was requested for, even if the fallback zone had to serve; an unknown id
    // is therefore reported once per build, not at every conversion.
    std::string zoneIdOfCalendar;
};

// Initialized on first use, exactly once even when several threads arrive together.
ZoneState& state()
{
    static ZoneState zoneState;
    return zoneState;
}

std::unique_ptr<icu::TimeZone> fallbackZone()
{
    return std::make_unique<icu::SimpleTimeZone>(fallbackOffsetMs, icu::UnicodeString(u"UTC+03:30"));
}

std::unique_ptr<icu::TimeZone> knownZone(const std::string& zoneId)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)));
    // For an id it does not know, ICU returns its "unknown" zone, which behaves like GMT, rather
    // than null.
    if (!zone || *zone == icu::TimeZone::getUnknown())
        return nullptr;
    return zone;
}

std::unique_ptr<icu::TimeZone> makeZone(const std::string& zoneId)
{
    auto zone = knownZone(zoneId);
    if (!zone) {
        std::fprintf(stderr, "tamril: unknown time zone %s, using UTC+03:30\n", zoneId.c_str());
        return fallbackZone();
    }
    return zone;
}

// Call with the state's mutex held.
icu::Calendar& calendar(ZoneState& s)
{
    if (!s.calendar || s.zoneIdOfCalendar != s.zoneId) {
        UErrorCode status = U_ZERO_ERROR;
        // The calendar adopts the zone, hence release().
        auto gregorian = std::make_unique<icu::GregorianCalendar>(makeZone(s.zoneId).release(), status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "tamril: no Gregorian calendar: %s\n", u_errorName(status));
            status = U_ZERO_ERROR;
            gregorian = std::make_unique<icu::GregorianCalendar>(fallbackZone().release(), status);
        }
        // Each new calendar starts with ICU's default change date, so this is repeated at every
        // rebuild.
        makeProleptic(*gregorian);
        s.calendar = std::move(gregorian);
        s.zoneIdOfCalendar = s.zoneId;
    }
    return *s.calendar;
}

}

bool IranTime::isKnownZone(const std::string& zoneId)
{
    return knownZone(zoneId) != nullptr;
}

// A copy: a reference would outlive the lock that guards it.
std::string IranTime::timeZone()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.zoneId;
}

void IranTime::setTimeZone(std::string zoneId)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // An empty id selects Asia/Tehran, not the environment's zone. An unknown id is kept as given:
    // timeZone() returns it while conversions run on the fallback.
    s.zoneId = zoneId.empty() ? defaultZone : std::move(zoneId);
}

CivilDateTime IranTime::civil(Instant instant)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto& cal = calendar(s);
    UErrorCode status = U_ZERO_ERROR;
    // The count goes in unscaled, so Instant has to tick in milliseconds, the unit of UDate.
    cal.setTime(static_cast<UDate>(instant.time_since_epoch().count()), status);
    CivilDateTime result;
    // The extended year needs no era: the year before 1 is 0, then -1. ICU months start at 0,
    // hence the +1 below.
    result.date.year = cal.get(UCAL_EXTENDED_YEAR, status);
    result.date.month = cal.get(UCAL_MONTH, status) + 1;
    result.date.day = cal.get(UCAL_DATE, status);
    result.hour = cal.get(UCAL_HOUR_OF_DAY, status);
    result.minute = cal.get(UCAL_MINUTE, status);
    result.second = cal.get(UCAL_SECOND, status);
    return result;
}

Instant IranTime::instant(const CivilDate& gregorian, int hour, int minute, int second)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto& cal = calendar(s);
    UErrorCode status = U_ZERO_ERROR;
    // Without this, milliseconds left by an earlier setTime() would end up in the result.
    cal.clear();
    cal.set(gregorian.year, gregorian.month - 1, gregorian.day, hour, minute, second);
    UDate millis = cal.getTime(status);
    return Instant(std::chrono::milliseconds(static_cast<long long>(millis)));
}

Instant IranTime::standardInstant(const CivilDate& gregorian, int hour, int minute, int second)
{
    // The wanted clock reading in milliseconds, counted as if it were UTC; the zone's offset is
    // taken off at the end.
    const double local = static_cast<double>(PersianCalendar::daysFromCivil(gregorian) * 86'400'000LL
        + ((hour * 60LL + minute) * 60 + second) * 1000);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = fallbackOffsetMs, summer = 0;
    // ICU reports the standard offset and the summer-time part separately, and only the first is
    // subtracted. In Tehran, 12:00 on a July day of 2021 gives 08:30 UTC, when the wall clock
    // showed 13:00.
    calendar(s).getTimeZone().getOffset(local, true, raw, summer, status);
    if (U_FAILURE(status))
        raw = fallbackOffsetMs;
    return Instant(std::chrono::milliseconds(static_cast<long long>(local) - raw));
}

Instant IranTime::nextMidnight(Instant after)
{
    auto today = civil(after).date;
    long long days = PersianCalendar::daysFromCivil(today);
    // A midnight skipped by a clock change resolves to the first valid time after it, which
    // is still later than `after`; the loop only steps past today's own midnight.
    for (;;) {
        auto midnight = instant(PersianCalendar::civilFromDays(days), 0, 0, 0);
        // Strictly later: asked at exactly 00:00, this returns the following day's midnight.
        if (midnight > after)
            return midnight;
        ++days;
    }
}

}
